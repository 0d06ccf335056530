/*
 * Tells what kind of entry a path names and opens regular files for reading, both without
 * following a link in the last part of the path.
 */
#include "kivappregularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TavrimelApp {

KivAppEntryKind entryKind(const QString &path)
{
    struct stat status = {};
    // Any lstat failure reads as Missing, also a folder on the way that may not be searched.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return KivAppEntryKind::Missing;
    if (S_ISREG(status.st_mode))
        return KivAppEntryKind::RegularFile;
    if (S_ISDIR(status.st_mode))
        return KivAppEntryKind::Folder;
    if (S_ISLNK(status.st_mode))
        return KivAppEntryKind::SymbolicLink;
    return KivAppEntryKind::Other;
}

bool openRegularFileForReading(const QString &path, QFile &file, QString &error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? QStringLiteral("a symbolic link") : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status = {};
    // Asks the open descriptor, not the path, so the check holds for the very file that will be
    // read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("not a regular file");
        return false;
    }
    // O_NONBLOCK was only there so that opening a FIFO would not wait for a writer; reads get the
    // normal mode back.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TavrimelApp
