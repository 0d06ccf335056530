#include "sharedblock.h"

#include "kivqtlogger.h"
#include "userruntimefolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace KivQtCommonLib {
namespace Platform {

namespace {

constexpr int KeyProject = 'K';

// Any name makes a safe file name of its own: its letters and digits, then a hash of all of it.
QString keyFileName(const QString &name)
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

void logForeignOnce(const QString &text)
{
    static QMutex lock;
    static QSet<QString> logged;
    QMutexLocker locker(&lock);
    if (logged.contains(text))
        return;
    logged.insert(text);
    KIV_LOG_ERROR(text);
}

int openKeyFileAt(const QString &path, bool create)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

SharedBlock::SharedBlock(const QString &name) : name(name) {}

SharedBlock::~SharedBlock()
{
    unlock();
    detach();
    closeKeyFile();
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

qint64 SharedBlock::systemKey(const QString &name, QString *error)
{
    const QString path = userRuntimePath(keyFileName(name), error);
    if (path.isEmpty())
        return -1;
    const int fd = openKeyFileAt(path, true);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("key file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    ::close(fd);
    return qint64(::ftok(QFile::encodeName(path).constData(), KeyProject));
}

// The key file stays: a reader or a writer of the same name must find the same key.
bool SharedBlock::openKeyFile(bool create)
{
    if (keyFile >= 0)
        return true;
    QString error;
    const QString path = userRuntimePath(keyFileName(name), &error);
    if (path.isEmpty())
        return fail(NoRuntimeFolder, error);
    keyFile = openKeyFileAt(path, create);
    if (keyFile < 0) {
        if (errno == ENOENT)
            return fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist"));
        return failWithErrno(QStringLiteral("SharedBlock key file %1").arg(path));
    }
    key = ::ftok(QFile::encodeName(path).constData(), KeyProject);
    if (key == -1) {
        const bool failed = failWithErrno(QStringLiteral("SharedBlock ftok %1").arg(path));
        closeKeyFile();
        return failed;
    }
    return true;
}

void SharedBlock::closeKeyFile()
{
    if (keyFile >= 0)
        ::close(keyFile);
    keyFile = -1;
    key = -1;
    locked = false;
}

// Whoever owns or created a segment may read and write it, and change its mode: both must be us.
// The status read for the check is handed back, so mapping the segment needs no second one.
bool SharedBlock::checkOwner(int id, shmid_ds *status)
{
    shmid_ds &info = *status;
    if (::shmctl(id, IPC_STAT, &info) != 0)
        return failWithErrno(QStringLiteral("SharedBlock::stat"));
    const qint64 self = currentUserId();
    const mode_t mode = info.shm_perm.mode & 0777;
    if (qint64(info.shm_perm.uid) == self && qint64(info.shm_perm.cuid) == self && (mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    const QString text = QStringLiteral("shared memory block [%1] belongs to uid %2 (made by uid %3, mode %4), "
                                        "not to uid %5 alone: refused")
                             .arg(name)
                             .arg(info.shm_perm.uid)
                             .arg(info.shm_perm.cuid)
                             .arg(mode, 4, 8, QLatin1Char('0'))
                             .arg(self);
    logForeignOnce(text);
    return fail(Foreign, text);
}

bool SharedBlock::mapSegment(int id, bool writable, int size)
{
    void *address = ::shmat(id, nullptr, writable ? 0 : SHM_RDONLY);
    if (address == reinterpret_cast<void *>(-1))
        return failWithErrno(QStringLiteral("SharedBlock::attach"));
    memory = address;
    segmentId = id;
    segmentSize = size;
    lastError = NoError;
    lastErrorText.clear();
    return true;
}

bool SharedBlock::create(int size)
{
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("SharedBlock::create: already attached"));
    if (size <= 0)
        return fail(InvalidSize, QStringLiteral("SharedBlock::create: invalid size"));
    if (!openKeyFile(true))
        return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int id = ::shmget(key, size_t(size), IPC_CREAT | IPC_EXCL | S_IRUSR | S_IWUSR);
        // A segment just made has the size asked for.
        if (id >= 0)
            return mapSegment(id, true, size);
        if (errno != EEXIST)
            return failWithErrno(QStringLiteral("SharedBlock::create"));
        const int existing = ::shmget(key, 0, 0);
        if (existing < 0) {
            if (errno == ENOENT)
                continue;
            return failWithErrno(QStringLiteral("SharedBlock::create"));
        }
        shmid_ds info {};
        if (!checkOwner(existing, &info))
            return false;
        if (info.shm_nattch != 0)
            return fail(AlreadyExists, QStringLiteral("SharedBlock::create: already exists"));
        // Left by a killed writer: nobody holds it.
        ::shmctl(existing, IPC_RMID, nullptr);
    }
    return fail(AlreadyExists, QStringLiteral("SharedBlock::create: already exists"));
}

bool SharedBlock::attach(bool writable)
{
    if (isAttached())
        return fail(AlreadyExists, QStringLiteral("SharedBlock::attach: already attached"));
    if (!openKeyFile(false))
        return false;
    const int id = ::shmget(key, 0, 0);
    if (id < 0) {
        if (errno == ENOENT)
            return fail(NotFound, QStringLiteral("SharedBlock::attach: doesn't exist"));
        return failWithErrno(QStringLiteral("SharedBlock::attach"));
    }
    shmid_ds info {};
    return checkOwner(id, &info) && mapSegment(id, writable, int(info.shm_segsz));
}

bool SharedBlock::detach()
{
    if (!isAttached())
        return false;
    if (::shmdt(memory) != 0)
        return failWithErrno(QStringLiteral("SharedBlock::detach"));
    memory = nullptr;
    segmentSize = 0;
    const int id = std::exchange(segmentId, -1);
    shmid_ds info {};
    if (::shmctl(id, IPC_STAT, &info) == 0 && info.shm_nattch == 0
        && qint64(info.shm_perm.uid) == currentUserId())
        ::shmctl(id, IPC_RMID, nullptr);
    return true;
}

bool SharedBlock::lock()
{
    if (keyFile < 0)
        return fail(NotFound, QStringLiteral("SharedBlock::lock: not attached"));
    if (locked)
        return true;
    int result = 0;
    do {
        result = ::flock(keyFile, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return failWithErrno(QStringLiteral("SharedBlock::lock"));
    locked = true;
    return true;
}

bool SharedBlock::unlock()
{
    if (!locked || keyFile < 0)
        return false;
    locked = false;
    return ::flock(keyFile, LOCK_UN) == 0;
}

} // namespace Platform
} // namespace KivQtCommonLib
