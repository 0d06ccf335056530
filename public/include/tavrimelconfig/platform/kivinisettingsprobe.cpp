#include "kivinisettingsprobe.h"

#include "database/damagedfilekeeper.h"

#include <QFile>

namespace KivQtCommonLib {

namespace {

bool isReadable(const QString &path, QString &error)
{
    // The reader follows a link, as Qt reads and writes through one.
    QFile file;
    QString reason;
    if (DamagedFileKeeper::openForReading(path, file, reason) != DamagedFileKeeper::Found::Unreadable)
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
