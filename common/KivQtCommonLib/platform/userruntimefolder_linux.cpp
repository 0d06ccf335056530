#include "userruntimefolder.h"

#include "kivqtlogger.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Someone who can write into the folder, or whose folder it is, could put a name there first.
bool isPrivateFolder(const QString &folder, QString *error)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        *error = QStringLiteral("runtime folder %1: %2").arg(folder, systemError());
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = QStringLiteral("runtime folder %1 is not a folder").arg(folder);
        return false;
    }
    if (qint64(info.st_uid) != currentUserId()) {
        *error = QStringLiteral("runtime folder %1 belongs to uid %2, not to uid %3")
                     .arg(folder)
                     .arg(info.st_uid)
                     .arg(currentUserId());
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = QStringLiteral("runtime folder %1 has mode %2: group and others must have no access")
                     .arg(folder)
                     .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return false;
    }
    return true;
}

// The reason is logged once per folder and reason; callers retry often.
void logRefusalOnce(const QString &error)
{
    static QMutex lock;
    static QSet<QString> logged;
    QMutexLocker locker(&lock);
    if (logged.contains(error))
        return;
    logged.insert(error);
    KIV_LOG_ERROR(QStringLiteral("private runtime folder refused: %1").arg(error));
}

} // namespace

qint64 currentUserId() { return qint64(::geteuid()); }

bool userRuntimeFolder(QString *folder, QString *error)
{
    QString path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (path.isEmpty()) {
        path = QDir(QDir::tempPath()).filePath(QStringLiteral("kiv-runtime-%1").arg(currentUserId()));
        // Made with our mode or found: the check below tells whose it is.
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            *error = QStringLiteral("runtime folder %1 cannot be made: %2").arg(path, systemError());
            logRefusalOnce(*error);
            return false;
        }
    }
    if (!isPrivateFolder(path, error)) {
        logRefusalOnce(*error);
        return false;
    }
    *folder = path;
    return true;
}

QString userRuntimePath(const QString &fileName, QString *error)
{
    QString folder;
    QString reason;
    if (!userRuntimeFolder(&folder, &reason)) {
        if (error)
            *error = reason;
        return QString();
    }
    return QDir(folder).filePath(fileName);
}

} // namespace Platform
} // namespace KivQtCommonLib
