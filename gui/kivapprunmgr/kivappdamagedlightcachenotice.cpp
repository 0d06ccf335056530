#include "kivappdamagedlightcachenotice.h"

#include "kivappcommon/kivapptoastwidget.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <tuple>

namespace TavrimelApp {

namespace {

const QString CacheFileName = QStringLiteral("kivlocalcache.db3");
const QString MarkerFileName = QStringLiteral("kivlocalcache.db3.told");
// A marker holds one file name; anything longer is not ours.
constexpr qint64 MarkerMaxBytes = 4096;

// When a kept copy was made, from its name: the time, then the number that sets apart copies
// of the same second (none is 0). Journals kept beside a copy and other names are no copies.
struct KeptCopyKey
{
    QString stamp;
    int number = 0;

    bool isValid() const { return !stamp.isEmpty(); }
    bool operator<(const KeptCopyKey &other) const
    {
        return std::tie(stamp, number) < std::tie(other.stamp, other.number);
    }
};

KeptCopyKey keyOf(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^%1\\.damaged-(\\d{8}-\\d{6})(?:-(\\d{1,9}))?$").arg(QRegularExpression::escape(CacheFileName)));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {};
    return {match.captured(1), match.captured(2).isEmpty() ? 0 : match.captured(2).toInt()};
}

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
                                       "Your lights could not be read. The damaged file was kept as %1 and a new one "
                                       "was started: add your lights again.")
        .arg(keptCopy);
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
    const KeptCopyKey told = keyOf(readMarker());
    QString newest;
    KeptCopyKey newestKey;
    const QStringList names = QDir(folder).entryList({CacheFileName + QStringLiteral(".damaged-*")}, QDir::Files);
    for (const QString &name : names) {
        const KeptCopyKey key = keyOf(name);
        if (key.isValid() && (!told.isValid() || told < key) && (newest.isEmpty() || newestKey < key)) {
            newest = name;
            newestKey = key;
        }
    }
    if (newest.isEmpty())
        return QString();
    QSaveFile marker(markerPath());
    if (!marker.open(QIODevice::WriteOnly) || marker.write(newest.toUtf8()) < 0 || !marker.commit())
        KIV_LOG_WARN(QStringLiteral("damaged light cache [%1]: the marker [%2] could not be written, it may be told again")
                         .arg(newest, markerPath()));
    return QDir(folder).filePath(newest);
}

bool KivAppDamagedLightCacheNotice::tell()
{
    const QString copy = takeUntold();
    if (copy.isEmpty())
        return false;
    QString text = message(copy);
    // Another damaged file told a moment ago (the scene store's) stays readable beside this one.
    if (const KivAppToastWidget *shown = getAppToast(); shown && shown->isVisible())
        text = shown->text() + QLatin1Char('\n') + text;
    showAppToast(text, ToastSeconds);
    KIV_LOG_WARN(QStringLiteral("damaged light cache told to the user: [%1]").arg(copy));
    return true;
}

} // namespace TavrimelApp
