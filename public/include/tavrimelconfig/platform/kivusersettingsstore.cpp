/*
 * Keeps user settings as text in one INI file under a base folder. Reading and writing both probe
 * the file first and leave it alone when the probe fails.
 */
#include "kivusersettingsstore.h"

#include "kivinisettingsprobe.h"
#include "kivqtlogger.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

namespace KivQtCommonLib {

namespace {

// Guards s_baseFolder; baseFolder() copies it out under the lock.
QMutex s_folderMutex;
QString s_baseFolder;

QString baseFolder()
{
    QMutexLocker locker(&s_folderMutex);
    // An empty folder stands for the platform's generic configuration location, so setting an
    // empty one returns to that.
    if (!s_baseFolder.isEmpty())
        return s_baseFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

QString KivUserSettingsStore::value(const QString &name)
{
    QString error;
    if (!KivIniSettingsProbe::canRead(filePath(), error)) {
        KIV_LOG_WARN(QStringLiteral("user setting [%1] not read: %2").arg(name, error));
        return QString();
    }
    const QSettings settings(filePath(), QSettings::IniFormat);
    // A name that is not in the file gives an empty string, the same result as an unreadable file.
    return settings.value(name).toString();
}

bool KivUserSettingsStore::setValue(const QString &name, const QString &text)
{
    QString error;
    if (!KivIniSettingsProbe::canWrite(filePath(), error)) {
        KIV_LOG_ERROR(QStringLiteral("user setting [%1] not saved: %2").arg(name, error));
        return false;
    }
    QSettings settings(filePath(), QSettings::IniFormat);
    settings.setValue(name, text);
    // Writes now, so that the status checked next covers the write; otherwise it could happen only
    // after the result is fixed.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString KivUserSettingsStore::filePath()
{
    return QDir(baseFolder()).filePath(QStringLiteral("Tavrimel/TavrimelHub.ini"));
}

void KivUserSettingsStore::setBaseFolder(const QString &folder)
{
    QMutexLocker locker(&s_folderMutex);
    s_baseFolder = folder;
}

} // namespace KivQtCommonLib
