#pragma once

#include "kivcommonlib_export.h"

#include <QString>

struct shmid_ds;

// A named System V shared-memory segment of the current user. Its key comes from a key file in
// the user's private runtime folder, so another user cannot find it by its name; a segment found
// under the key is used only when it is ours and nobody else may write it. The lock is a lock on
// the key file, which the system releases when its holder dies.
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

    // A new segment of size bytes, attached read-write. A segment of ours that nobody holds
    // any more (its writer was killed) is removed first; one that a process holds stays.
    bool create(int size);
    bool attach(bool writable);
    // The last process to detach removes the segment.
    bool detach();
    bool lock();
    bool unlock();

    bool isAttached() const { return memory != nullptr; }
    void *data() { return memory; }
    const void *constData() const { return memory; }
    int size() const { return segmentSize; }
    Error error() const { return lastError; }
    QString errorString() const { return lastErrorText; }

    // The System V key that the name has for this user; -1 when the key file cannot be made.
    static qint64 systemKey(const QString &name, QString *error = nullptr);

private:
    bool openKeyFile(bool create);
    void closeKeyFile();
    bool checkOwner(int id, shmid_ds *status);
    bool mapSegment(int id, bool writable, int size);
    bool fail(Error error, const QString &text);
    bool failWithErrno(const QString &what);

    const QString name;
    int keyFile = -1;
    int key = -1;
    int segmentId = -1;
    void *memory = nullptr;
    int segmentSize = 0;
    bool locked = false;
    Error lastError = NoError;
    QString lastErrorText;
};

} // namespace Platform
} // namespace KivQtCommonLib
