#include "kivappdamagedlightcachenotice.h"

#include "database/damagedcopyname.h"
#include "kivappcommon/kivappdamagedfilenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "utility/savefilecommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

namespace TavrimelApp {

namespace {

const QString CacheFileName = QStringLiteral("kivlocalcache.db3");
const QString MarkerFileName = QStringLiteral("kivlocalcache.db3.told");
// A marker holds one file name; anything longer is not ours.
constexpr qint64 MarkerMaxBytes = 4096;

} // namespace

KivAppDamagedLightCacheNotice::KivAppDamagedLightCacheNotice(const QString &folder)
    : folder(folder)
{
}

QString KivAppDamagedLightCacheNotice::defaultFolder()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache"));
}

QString KivAppDamagedLightCacheNotice::message(const QString &keptCopy)
{
    return QCoreApplication::translate("TavrimelApp::KivAppDamagedLightCacheNotice",
                                       "Your lights could not be read. The damaged file was kept as %1: add your "
                                       "lights again.")
        .arg(getLeftToRightText(keptCopy));
}

QString KivAppDamagedLightCacheNotice::markerPath() const
{
    return QDir(folder).filePath(MarkerFileName);
}

QString KivAppDamagedLightCacheNotice::readMarker() const
{
    QFile marker(markerPath());
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(marker.read(MarkerMaxBytes)).trimmed();
}

QString KivAppDamagedLightCacheNotice::takeUntold()
{
    using KivQtCommonLib::DamagedCopyName;
    const std::optional<DamagedCopyName> told = DamagedCopyName::read(readMarker(), CacheFileName);
    QString newest;
    std::optional<DamagedCopyName> newestCopy;
    // A folder or a link in the cache's place is kept aside as it is.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const std::optional<DamagedCopyName> copy = DamagedCopyName::read(name, CacheFileName);
        if (copy && (!told || *told < *copy) && (!newestCopy || *newestCopy < *copy)) {
            newest = name;
            newestCopy = copy;
        }
    }
    if (newest.isEmpty())
        return QString();
    QSaveFile marker(markerPath());
    QString error;
    if (!marker.open(QIODevice::WriteOnly) || marker.write(newest.toUtf8()) < 0
        || !KivQtCommonLib::commitSaveFile(marker, error))
        KIV_LOG_WARN(QStringLiteral("damaged light cache [%1]: the marker [%2] could not be written, it may be told again")
                         .arg(newest, markerPath()));
    return QDir(folder).filePath(newest);
}

bool KivAppDamagedLightCacheNotice::tell()
{
    const QString copy = takeUntold();
    if (copy.isEmpty())
        return false;
    KivAppDamagedFileNotice::tell(message(copy));
    KIV_LOG_WARN(QStringLiteral("damaged light cache told to the user: [%1]").arg(copy));
    return true;
}

} // namespace TavrimelApp
