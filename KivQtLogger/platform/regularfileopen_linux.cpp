#include "platform/regularfileopen.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QtLog {
namespace Platform {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString refusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

bool isLink(const QByteArray &name)
{
    struct stat status = {};
    return ::lstat(name.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

int openFlags(QIODevice::OpenMode mode)
{
    constexpr int always = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (!(mode & (QIODevice::WriteOnly | QIODevice::Append)))
        return O_RDONLY | always;
    return O_WRONLY | O_CREAT | always | (mode & QIODevice::Append ? O_APPEND : 0)
           | (mode & QIODevice::Truncate ? O_TRUNC : 0);
}

RegularFileOpen refuse(int descriptor, const QString &reason, QString &error)
{
    ::close(descriptor);
    error = reason;
    return RegularFileOpen::Refused;
}

} // namespace

RegularFileOpen openRegularFile(const QString &path, QFile &file, QString &error, QIODevice::OpenMode mode)
{
    const QByteArray name = QFile::encodeName(path);
    // Checking the entry first and opening it after would leave a moment to put a pipe in its
    // place, whose open waits for a writer: the open itself must not wait, and decides.
    int descriptor;
    do {
        descriptor = ::open(name.constData(), openFlags(mode), 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0)
        return adoptRegularFile(descriptor, file, error, mode);
    const int openError = errno;
    // A pipe no one reads refuses a writer at once: it is named for what it is.
    struct stat status = {};
    if (openError == ENXIO && ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = refusal(status.st_mode);
        return RegularFileOpen::Refused;
    }
    if (openError == ENOENT && isLink(name)) {
        error = QStringLiteral("a link to nothing");
        return RegularFileOpen::Refused;
    }
    if (openError == ENOENT || openError == ENOTDIR)
        return RegularFileOpen::Missing;
    error = systemError(openError);
    return RegularFileOpen::Refused;
}

RegularFileOpen adoptRegularFile(int descriptor, QFile &file, QString &error, QIODevice::OpenMode mode)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return refuse(descriptor, systemError(errno), error);
    if (!S_ISREG(status.st_mode))
        return refuse(descriptor, refusal(status.st_mode), error);
    // A regular file's reads wait for the disk as any file's do.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(descriptor, systemError(errno), error);
    if (!file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return refuse(descriptor, file.errorString(), error);
    return RegularFileOpen::Opened;
}

} // namespace Platform
} // namespace QtLog
