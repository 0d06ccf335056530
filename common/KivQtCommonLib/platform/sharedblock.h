#pragma once

#include "kivcommonlib_export.h"
#include "userruntimefolder.h"

#include <QString>

#include <functional>

struct stat;

// A named shared-memory block of the current user: a file in the user's private runtime folder,
// mapped shared. A file found under the name is used only when it is a plain file of ours that
// nobody else may write. Every process that has the block mapped holds a shared lock on the
// file's holder byte, so the last one to let go knows it and removes the file; the system drops
// the lock of a killed holder, and the next writer takes its file over. The value lock is a lock
// on the file's first byte.
namespace KivQtCommonLib {
namespace Platform {

class KIVCOMMONLIB_EXPORT SharedBlock
{
public:
    enum Error { NoError, NotFound, AlreadyExists, Foreign, InvalidSize, NoRuntimeFolder, SystemError };

    explicit SharedBlock(const QString &name);
    ~SharedBlock();
    SharedBlock(const SharedBlock &) = delete;
    SharedBlock &operator=(const SharedBlock &) = delete;

    // A new block of size bytes, all zero, mapped read-write. A file of ours that nobody holds
    // any more (its writer was killed) is taken over; one that a process holds stays. A reader
    // looking at the file holds it for a moment too, so a held file is asked again a few times.
    bool create(int size);
    // A file that no process holds (its writer was killed) counts as no block, and goes.
    bool attach(bool writable);
    // The last process to detach removes the file.
    bool detach();
    bool lock();
    bool unlock();

    bool isAttached() const { return memory != nullptr; }
    void *data() { return memory; }
    const void *constData() const { return memory; }
    int size() const { return blockSize; }
    Error error() const { return lastError; }
    QString errorString() const { return lastErrorText; }

    // The file that holds the named block; empty, with the reason, when the runtime folder
    // cannot be used.
    static QString filePath(const QString &name, QString *error = nullptr);
    // What create does between two tries at a held file; an empty one restores the default, a
    // millisecond's sleep.
    static void setRetryPause(std::function<void()> pause);

private:
    bool openFile(bool create);
    void closeFile();
    bool checkOwner(const struct stat &info);
    // Reports a file that is not ours alone and fails with Foreign.
    bool refuse(Refusal::Cause cause, const QString &text, qint64 owner = -1, int mode = 0);
    // Whether the path still names the open file (its last holder may have removed it).
    bool isStillNamed() const;
    // Removes the file when nobody else holds it, and closes it.
    void removeUnheldFile();
    bool mapFile(bool writable, int size);
    bool fail(Error error, const QString &text);
    bool failWithErrno(const QString &what);

    const QString name;
    QString path;
    int file = -1;
    void *memory = nullptr;
    int blockSize = 0;
    bool locked = false;
    Error lastError = NoError;
    QString lastErrorText;
};

} // namespace Platform
} // namespace KivQtCommonLib
