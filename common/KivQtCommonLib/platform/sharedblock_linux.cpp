#include "sharedblock.h"

#include "userruntimefolder.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {

// Byte ranges of the two locks; a lock may lie past the end of the file.
constexpr off_t ValueLockByte = 0;
constexpr off_t HolderLockByte = 1;
// Tries at a held file: a reader passing by lets go within microseconds, a holder stays.
constexpr int CreateAttempts = 20;

void sleepAMillisecond() { ::usleep(1000); }

std::function<void()> &retryPause()
{
    static std::function<void()> pause = sleepAMillisecond;
    return pause;
}

// Any name makes a safe file name of its own: its letters and digits, then a hash of all of it.
QString blockFileName(const QString &name)
{
    QString readable;
    for (const QChar c : name) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'))
            readable += c;
    }
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("kivshm_%1_%2").arg(readable.left(64), QString::fromLatin1(hash));
}

// Locks of the open file itself, not of the process: two handles in one process exclude each
// other as two processes do.
bool setLock(int fd, off_t byte, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result = 0;
    do {
        result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool isHeldElsewhere() { return errno == EAGAIN || errno == EACCES; }

// Whether another open file holds the byte: our own lock on it does not count.
bool isHeldByOthers(int fd, off_t byte)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace

SharedBlock::SharedBlock(const QString &name) : name(name) {}

SharedBlock::~SharedBlock()
{
    unlock();
    detach();
    closeFile();
}

bool SharedBlock::fail(Error error, const QString &text)
{
    lastError = error;
    lastErrorText = text;
    return false;
}

bool SharedBlock::failWithErrno(const QString &what)
{
    return fail(SystemError, QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno))));
}

QString SharedBlock::filePath(const QString &name, QString *error) { return userRuntimePath(blockFileName(name), error); }

bool SharedBlock::openFile(bool create)
{
    QString error;
    path = filePath(name, &error);
    if (path.isEmpty())
        return fail(NoRuntimeFolder, error);
    // Non-blocking, so that a FIFO put in its place cannot hold the open; the check refuses it.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0);
    do {
        file = ::open(QFile::encodeName(path).constData(), flags, S_IRUSR | S_IWUSR);
    } while (file < 0 && errno == EINTR);
    if (file < 0) {
        if (errno == ENOENT)
            return fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist"));
        if (errno == ELOOP || errno == EISDIR) {
            const bool link = errno == ELOOP;
            const QString what = link ? QStringLiteral("a symbolic link") : QStringLiteral("a folder");
            return refuse(link ? Refusal::SymbolicLink : Refusal::NotAPlainFile,
                          QStringLiteral("shared memory block [%1]: %2 is %3: refused").arg(name, path, what));
        }
        return failWithErrno(QStringLiteral("SharedBlock file %1").arg(path));
    }
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        const bool failed = failWithErrno(QStringLiteral("SharedBlock file %1").arg(path));
        closeFile();
        return failed;
    }
    if (!checkOwner(info)) {
        closeFile();
        return false;
    }
    return true;
}

void SharedBlock::closeFile()
{
    if (file >= 0)
        ::close(file);
    file = -1;
    locked = false;
}

// Whoever owns a file may change its mode, and whoever may write it may change the value: both
// must be us alone. The check looks at the open file, not at what the name points to later.
bool SharedBlock::checkOwner(const struct stat &info)
{
    const qint64 self = currentUserId();
    const mode_t mode = info.st_mode & 07777;
    if (!S_ISREG(info.st_mode))
        return refuse(Refusal::NotAPlainFile,
                      QStringLiteral("shared memory block [%1]: %2 is not a plain file: refused").arg(name, path));
    const bool otherOwner = qint64(info.st_uid) != self;
    if (!otherOwner && (mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return refuse(otherOwner ? Refusal::OtherOwner : Refusal::OpenToOthers,
                  QStringLiteral("shared memory block [%1] belongs to uid %2 (file %3, mode %4), not to uid %5 alone: "
                                 "refused")
                      .arg(name)
                      .arg(info.st_uid)
                      .arg(path)
                      .arg(mode, 4, 8, QLatin1Char('0'))
                      .arg(self),
                  qint64(info.st_uid), int(mode));
}

bool SharedBlock::refuse(Refusal::Cause cause, const QString &text, qint64 owner, int mode)
{
    reportRefusal(Refusal(path, cause, text, owner, mode));
    return fail(Foreign, text);
}

bool SharedBlock::isStillNamed() const
{
    struct stat named {};
    struct stat opened {};
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(file, &opened) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool SharedBlock::mapFile(bool writable, int size)
{
    void *address = ::mmap(nullptr, size_t(size), PROT_READ | (writable ? PROT_WRITE : 0), MAP_SHARED, file, 0);
    if (address == MAP_FAILED)
        return failWithErrno(QStringLiteral("SharedBlock::attach"));
    memory = address;
    blockSize = size;
    lastError = NoError;
    lastErrorText.clear();
    return true;
}

void SharedBlock::setRetryPause(std::function<void()> pause)
{
    retryPause() = pause ? std::move(pause) : sleepAMillisecond;
}

bool SharedBlock::create(int size)
{
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("SharedBlock::create: already attached"));
    if (size <= 0)
        return fail(InvalidSize, QStringLiteral("SharedBlock::create: invalid size"));
    closeFile();
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        if (attempt > 0)
            retryPause()();
        if (!openFile(true))
            return false;
        if (!setLock(file, HolderLockByte, F_WRLCK, false)) {
            if (!isHeldElsewhere()) {
                const bool failed = failWithErrno(QStringLiteral("SharedBlock::create"));
                closeFile();
                return failed;
            }
            closeFile();
            continue;
        }
        // Its last holder removed the file between our open and our lock: make it again.
        if (!isStillNamed()) {
            closeFile();
            continue;
        }
        // Nobody holds the file: it is new, or left by a killed writer. Cut to nothing first, so
        // that all of the new block reads as zero.
        if (::ftruncate(file, 0) != 0 || ::ftruncate(file, off_t(size)) != 0) {
            const bool failed = failWithErrno(QStringLiteral("SharedBlock::create"));
            closeFile();
            return failed;
        }
        if (!mapFile(true, size)) {
            closeFile();
            return false;
        }
        // Others may map it from now on; turning our own lock into a shared one cannot fail.
        setLock(file, HolderLockByte, F_RDLCK, false);
        return true;
    }
    return fail(AlreadyExists, QStringLiteral("SharedBlock::create: already exists"));
}

bool SharedBlock::attach(bool writable)
{
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("SharedBlock::attach: already attached"));
    closeFile();
    if (!openFile(false))
        return false;
    // Held alone by someone who is making or removing the block: for now there is none.
    if (!setLock(file, HolderLockByte, F_RDLCK, false)) {
        const bool failed = isHeldElsewhere() ? fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist"))
                                              : failWithErrno(QStringLiteral("SharedBlock::attach"));
        closeFile();
        return failed;
    }
    // A block that no process holds was left by a killed writer: what it says is no longer true.
    if (!isHeldByOthers(file, HolderLockByte)) {
        removeUnheldFile();
        return fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist (left by a process that ended)"));
    }
    struct stat info {};
    if (!isStillNamed() || ::fstat(file, &info) != 0 || info.st_size <= 0 || info.st_size > INT_MAX) {
        closeFile();
        return fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist"));
    }
    if (!mapFile(writable, int(info.st_size))) {
        closeFile();
        return false;
    }
    return true;
}

bool SharedBlock::detach()
{
    if (!isAttached())
        return false;
    if (::munmap(memory, size_t(blockSize)) != 0)
        return failWithErrno(QStringLiteral("SharedBlock::detach"));
    memory = nullptr;
    blockSize = 0;
    removeUnheldFile();
    return true;
}

// Holding the file alone means nobody else has it mapped: the block ends with us.
void SharedBlock::removeUnheldFile()
{
    if (setLock(file, HolderLockByte, F_WRLCK, false) && isStillNamed())
        ::unlink(QFile::encodeName(path).constData());
    closeFile();
}

bool SharedBlock::lock()
{
    if (file < 0)
        return fail(NotFound, QStringLiteral("SharedBlock::lock: not attached"));
    if (locked)
        return true;
    if (!setLock(file, ValueLockByte, F_WRLCK, true))
        return failWithErrno(QStringLiteral("SharedBlock::lock"));
    locked = true;
    return true;
}

bool SharedBlock::unlock()
{
    if (!locked || file < 0)
        return false;
    locked = false;
    return setLock(file, ValueLockByte, F_UNLCK, false);
}

} // namespace Platform
} // namespace KivQtCommonLib
