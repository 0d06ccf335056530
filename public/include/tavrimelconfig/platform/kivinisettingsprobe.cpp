#include "kivinisettingsprobe.h"

#include "database/damagedfilekeeper.h"

#include <QFile>
#include <QFileInfo>

namespace KivQtCommonLib {

namespace {

bool isReadable(const QString &path, QString &error)
{
    // Qt reads and writes through a link, as people keep such files in a folder of their own:
    // what counts is what the link leads to.
    const QFileInfo entry(path);
    const QString target = entry.isSymLink() && entry.exists() ? entry.canonicalFilePath() : path;
    QFile file;
    QString reason;
    if (DamagedFileKeeper::openForReading(target, file, reason) != DamagedFileKeeper::Found::Unreadable)
        return true;
    error = QStringLiteral("[%1] %2").arg(path, reason);
    return false;
}

} // namespace

bool KivIniSettingsProbe::canRead(const QString &path, QString &error)
{
    return isReadable(path, error);
}

bool KivIniSettingsProbe::canWrite(const QString &path, QString &error)
{
    // The lock file Qt takes beside the file while it writes.
    return isReadable(path, error) && isReadable(path + QStringLiteral(".lock"), error);
}

} // namespace KivQtCommonLib
