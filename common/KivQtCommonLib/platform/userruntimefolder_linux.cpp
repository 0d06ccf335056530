#include "userruntimefolder.h"

#include "kivqtlogger.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The system's refusal, with errno's text.
Refusal systemRefusal(const QString &folder, const QString &what)
{
    Refusal refusal(folder, Refusal::Unusable, QString());
    refusal.systemError = systemError();
    refusal.text = QStringLiteral("runtime folder %1%2: %3").arg(folder, what, refusal.systemError);
    return refusal;
}

// Someone who can write into the folder, or whose folder it is, could put a name there first.
bool isPrivateFolder(const QString &folder, Refusal *refusal)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        *refusal = systemRefusal(folder, QString());
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        *refusal = Refusal(folder, Refusal::SymbolicLink,
                           QStringLiteral("runtime folder %1 is a symbolic link, not a folder").arg(folder));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *refusal = Refusal(folder, Refusal::NotAFolder, QStringLiteral("runtime folder %1 is not a folder").arg(folder));
        return false;
    }
    const qint64 owner = qint64(info.st_uid);
    if (owner != currentUserId()) {
        *refusal = Refusal(folder, Refusal::OtherOwner,
                           QStringLiteral("runtime folder %1 belongs to uid %2, not to uid %3")
                               .arg(folder)
                               .arg(owner)
                               .arg(currentUserId()),
                           owner);
        return false;
    }
    const int mode = int(info.st_mode & 07777);
    if ((mode & (S_IRWXG | S_IRWXO)) != 0) {
        *refusal = Refusal(folder, Refusal::OpenToOthers,
                           QStringLiteral("runtime folder %1 has mode %2: group and others must have no access")
                               .arg(folder)
                               .arg(mode, 4, 8, QLatin1Char('0')),
                           owner, mode);
        return false;
    }
    return true;
}

// The user's own cache folder: nobody else can make a name in it first. The host is in the
// name, as a home folder may be shared by several machines.
QString fallbackFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || QDir::isRelativePath(cache))
        cache = QDir::home().filePath(QStringLiteral(".cache"));
    return QDir(cache).filePath(QStringLiteral("kiv-runtime-%1").arg(QSysInfo::machineHostName()));
}

QMutex refusalMutex;
RefusalListener refusalListener;

} // namespace

qint64 currentUserId() { return qint64(::geteuid()); }

void setRefusalListener(RefusalListener listener)
{
    QMutexLocker locker(&refusalMutex);
    refusalListener = std::move(listener);
}

void reportRefusal(const Refusal &refusal)
{
    static QSet<QString> told;
    RefusalListener listener;
    {
        QMutexLocker locker(&refusalMutex);
        if (told.contains(refusal.text))
            return;
        told.insert(refusal.text);
        listener = refusalListener;
    }
    KIV_LOG_ERROR(refusal.text);
    // Outside the lock: the listener may well look at the folder again.
    if (listener)
        listener(refusal);
}

bool userRuntimeFolder(QString *folder, QString *error, Refusal *refusal)
{
    QString &path = *folder;
    path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    Refusal found;
    bool usable = true;
    if (path.isEmpty()) {
        path = fallbackFolder();
        // Made with our mode or found: the check below tells whose it is.
        QDir().mkpath(QFileInfo(path).path());
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            found = systemRefusal(path, QStringLiteral(" cannot be made"));
            usable = false;
        }
    }
    if (usable && isPrivateFolder(path, &found))
        return true;
    *error = found.text;
    if (refusal)
        *refusal = found;
    reportRefusal(found);
    return false;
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
