/*
 * Walks folders by descriptor instead of by path, so a lookup stays tied to the folder that was
 * really opened. An instance gets its folder from open, or from openFolder on another instance;
 * openFolder, openFile and list then work relative to that descriptor and leave it open. An
 * instance owns one descriptor, -1 meaning none, and moving hands it on so that it is closed once.
 * Failures return false with a reason, which for a name that does not open comes from refusal.
 */
#include "kivappfolderdescriptor.h"

#include "platform/regularfileopen.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TavrimelApp {

namespace {

// O_NOFOLLOW refuses a link only in the last part of a path, which is why folders are opened one
// name at a time.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

KivAppEntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return KivAppEntryKind::RegularFile;
    if (S_ISDIR(mode))
        return KivAppEntryKind::Folder;
    if (S_ISLNK(mode))
        return KivAppEntryKind::SymbolicLink;
    return KivAppEntryKind::Other;
}

bool adopt(int fd, QFile &file, QIODevice::OpenMode mode, QString &error)
{
    // With AutoCloseHandle the QFile closes the descriptor later; after a failed open it is still
    // ours to close.
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    error = file.errorString();
    ::close(fd);
    return false;
}

} // namespace

KivAppFolderDescriptor::~KivAppFolderDescriptor()
{
    if (fd >= 0)
        ::close(fd);
}

KivAppFolderDescriptor::KivAppFolderDescriptor(KivAppFolderDescriptor &&other) noexcept : fd(other.fd)
{
    other.fd = -1;
}

KivAppFolderDescriptor &KivAppFolderDescriptor::operator=(KivAppFolderDescriptor &&other) noexcept
{
    // The old descriptor ends up in other and is closed by its destructor; for a temporary that is
    // at the end of the statement.
    std::swap(fd, other.fd);
    return *this;
}

bool KivAppFolderDescriptor::open(const QString &path, QString &error)
{
    // Unlike FolderFlags this has no O_NOFOLLOW. A failure leaves the folder held before still
    // open.
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        error = systemError(errno);
        return false;
    }
    *this = KivAppFolderDescriptor(opened);
    return true;
}

// Why a name below this folder did not open as `expected`: a link in its place is named as such.
QString KivAppFolderDescriptor::refusal(const QString &name, int openError, const QString &expected) const
{
    // The errno of the open is not enough: with O_DIRECTORY and O_NOFOLLOW, Linux can report
    // ENOTDIR for a link as well as for a plain file. So the name is looked at again, and one
    // removed in between gives goneError().
    struct stat status = {};
    if (::fstatat(fd, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? goneError() : systemError(errno);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a symbolic link");
    // A regular file opened as a folder gives ENOTDIR and so "not a folder"; a folder without read
    // permission keeps its EACCES text.
    return openError == ENOTDIR ? expected : systemError(openError);
}

bool KivAppFolderDescriptor::openChild(const QString &name, KivAppFolderDescriptor &child, QString &error) const
{
    const int opened = ::openat(fd, QFile::encodeName(name).constData(), FolderFlags);
    if (opened < 0) {
        error = refusal(name, errno, QStringLiteral("not a folder"));
        return false;
    }
    child = KivAppFolderDescriptor(opened);
    return true;
}

bool KivAppFolderDescriptor::openFolder(const QStringList &names, KivAppFolderDescriptor &folder, QString &error) const
{
    if (fd < 0) {
        error = QStringLiteral("folder not open");
        return false;
    }
    // Walks down from a copy, since each step closes the folder above it and this one must stay
    // open. With no names the copy itself is the result.
    KivAppFolderDescriptor current(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (current.fd < 0) {
        error = systemError(errno);
        return false;
    }
    for (const QString &name : names) {
        KivAppFolderDescriptor next;
        if (!current.openChild(name, next, error))
            return false;
        // The swap leaves the parent's descriptor in next, which closes it at the end of this
        // pass.
        current = std::move(next);
    }
    folder = std::move(current);
    return true;
}

bool KivAppFolderDescriptor::openFile(const QStringList &names, QFile &file, QString &error) const
{
    if (names.isEmpty()) {
        error = QStringLiteral("no name");
        return false;
    }
    KivAppFolderDescriptor folder;
    // For the names a, b, c.log this opens a, then b, and leaves c.log to the openat below.
    if (!openFolder(names.mid(0, names.size() - 1), folder, error))
        return false;
    const QString &name = names.last();
    const int opened = ::openat(folder.fd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) {
        error = folder.refusal(name, errno, QStringLiteral("not a regular file"));
        return false;
    }
    return QtLog::Platform::adoptRegularFile(opened, file, error) == QtLog::Platform::RegularFileOpen::Opened;
}

bool KivAppFolderDescriptor::list(QList<Entry> &entries, QString &error) const
{
    entries.clear();
    // closedir also closes the descriptor given to fdopendir, so it gets a copy.
    const int listed = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        // The text is taken before close, which may change errno.
        error = fd < 0 ? QStringLiteral("folder not open") : systemError(errno);
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    // The copy shares its read position with this descriptor.
    ::rewinddir(dir);
    while (const dirent *item = ::readdir(dir)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        Entry entry;
        entry.name = QFile::decodeName(item->d_name);
        struct stat status = {};
        // Asks with the raw bytes of d_name, so a name that does not decode cleanly is still
        // found. An entry removed since readdir stays in the list as Missing with size 0.
        if (::fstatat(fd, item->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.kind = kindOf(status.st_mode);
            entry.size = status.st_size;
        }
        entries << entry;
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.name < b.name; });
    return true;
}

bool openPrivateFileForWriting(const QString &path, QFile &file, QString &error)
{
    // The 0600 here counts only for a new file: an existing one with 0644 is emptied now and set
    // to 0600 below, before anything is written.
    const int opened = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened < 0) {
        error = errno == ELOOP ? QStringLiteral("a symbolic link") : systemError(errno);
        return false;
    }
    // A file that was there keeps its mode on open.
    if (::fchmod(opened, 0600) != 0) {
        error = systemError(errno);
        ::close(opened);
        return false;
    }
    return adopt(opened, file, QIODevice::WriteOnly, error);
}

} // namespace TavrimelApp
