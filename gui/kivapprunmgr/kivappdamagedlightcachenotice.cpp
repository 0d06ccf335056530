#include "kivappdamagedlightcachenotice.h"

#include "database/damagedcopyname.h"
#include "database/damagedfilekeeper.h"
#include "kivappcommon/kivappdamagedfilenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "utility/savefilecommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace TavrimelApp {

namespace {

using KivQtCommonLib::DamagedCopyName;
using KivQtCommonLib::DamagedFileKeeper;

const QString CacheFileName = QStringLiteral("kivlocalcache.db3");
// Kept beside the copies, and in the folder above where that one cannot be written.
const QString MarkerFileName = QStringLiteral("kivlocalcache.db3.told");
// The first line of a marker that lists every copy told; the one name alone of an older marker is
// no such line.
const QByteArray ListHeader = QByteArrayLiteral("# copies of kivlocalcache.db3 told");
// A marker lists the copies of its folder, newest first, within this size; a larger one is not ours.
constexpr qint64 MarkerMaxBytes = 16384;

struct KeptCopy
{
    DamagedCopyName name;
    QString fileName;
};

// Newest first. A folder or a link in the cache's place is kept aside as it is.
std::vector<KeptCopy> keptCopiesIn(const QString &folder)
{
    std::vector<KeptCopy> copies;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (const std::optional<DamagedCopyName> copy = DamagedCopyName::read(name, CacheFileName))
            copies.push_back({*copy, name});
    }
    std::sort(copies.begin(), copies.end(), [](const KeptCopy &a, const KeptCopy &b) { return b.name < a.name; });
    return copies;
}

// One file that remembers the copies told, read once, through the reader that never waits.
class ToldMarker
{
public:
    explicit ToldMarker(const QString &path)
        : filePath(path)
        , found(DamagedFileKeeper::readWhole(path, MarkerMaxBytes, data, readError))
    {
    }

    const QString &path() const { return filePath; }

    // The names of copies it holds as told; an older marker's one name stands for the copies of
    // `copies` no newer than it too.
    QSet<QString> toldAmong(const std::vector<KeptCopy> &copies) const
    {
        QSet<QString> told;
        if (found != DamagedFileKeeper::Found::Opened)
            return told;
        QList<QByteArray> lines = data.split('\n');
        if (lines.takeFirst().trimmed() == ListHeader) {
            for (const QByteArray &line : qAsConst(lines))
                told.insert(QString::fromUtf8(line.trimmed()));
            return told;
        }
        // An older program wrote the name of the newest copy it told, the older ones told with it; a
        // time yet to come is no such name (a clock gone wrong, or a marker not ours), and would
        // silence every copy kept until then.
        const QString name = QString::fromUtf8(data).trimmed();
        const std::optional<DamagedCopyName> newestTold = DamagedCopyName::read(name, CacheFileName);
        if (!newestTold)
            return told;
        told.insert(name);
        if (newestTold->time <= QDateTime::currentDateTime()) {
            for (const KeptCopy &copy : copies) {
                if (!(*newestTold < copy.name))
                    told.insert(copy.fileName);
            }
        }
        return told;
    }

    // False, with `error`, when the entry there is none of ours to save over (a folder, a pipe, a
    // file that cannot be read) or the save failed.
    bool remember(const std::vector<KeptCopy> &copies, QString &error) const
    {
        if (found == DamagedFileKeeper::Found::Unreadable) {
            error = readError;
            return false;
        }
        QByteArray text = ListHeader + '\n';
        for (const KeptCopy &copy : copies) {
            const QByteArray line = copy.fileName.toUtf8() + '\n';
            if (text.size() + line.size() > MarkerMaxBytes)
                break;
            text += line;
        }
        QSaveFile file(filePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            error = file.errorString();
            return KivQtCommonLib::dropSaveFile(file, error);
        }
        return KivQtCommonLib::commitSaveFile(file, error);
    }

private:
    const QString filePath;
    QByteArray data;
    QString readError;
    const DamagedFileKeeper::Found found;
};

QString olderCopiesText(const QStringList &older)
{
    QStringList shown;
    for (const QString &copy : older)
        shown << getLeftToRightText(copy);
    return QCoreApplication::translate("TavrimelApp::KivAppDamagedLightCacheNotice",
                                       "Earlier damaged files were kept as %1.")
        .arg(shown.join(QStringLiteral(", ")));
}

QString rememberedElsewhereText(const QString &marker, const QString &spare)
{
    return QCoreApplication::translate("TavrimelApp::KivAppDamagedLightCacheNotice",
                                       "The program could not note in %1 that it told you this, so it "
                                       "noted it in %2.")
        .arg(getLeftToRightText(marker), getLeftToRightText(spare));
}

QString notRememberedText(const QString &marker, const QString &spare)
{
    return QCoreApplication::translate("TavrimelApp::KivAppDamagedLightCacheNotice",
                                       "The program could not note in %1 or in %2 that it told you this, "
                                       "so it will tell you again at the next start.")
        .arg(getLeftToRightText(marker), getLeftToRightText(spare));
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
                                       "Your lights could not be read. The damaged file was kept as %1: add "
                                                "your lights again.")
        .arg(getLeftToRightText(keptCopy));
}

KivAppDamagedLightCacheNotice::Untold KivAppDamagedLightCacheNotice::take()
{
    const std::vector<KeptCopy> copies = keptCopiesIn(folder);
    const ToldMarker marker(QDir(folder).filePath(MarkerFileName));
    const ToldMarker spare(QFileInfo(QDir::cleanPath(folder)).dir().filePath(MarkerFileName));
    const QSet<QString> told = marker.toldAmong(copies) + spare.toldAmong(copies);
    const auto newest = std::find_if(copies.cbegin(), copies.cend(),
                                     [&told](const KeptCopy &copy) { return !told.contains(copy.fileName); });
    if (newest == copies.cend())
        return Untold();
    Untold untold{QDir(folder).filePath(newest->fileName), QStringList(), QString()};
    // Each copy is told once: the older ones not told come with the newest, as they are remembered with it.
    for (auto it = std::next(newest); it != copies.cend(); ++it) {
        if (!told.contains(it->fileName))
            untold.older << QDir(folder).filePath(it->fileName);
    }
    QString markerError;
    if (marker.remember(copies, markerError))
        return untold;
    QString spareError;
    if (spare.remember(copies, spareError)) {
        KIV_LOG_WARN(QStringLiteral("damaged light cache [%1]: the marker [%2] could not be written (%3), it is "
                                    "remembered in [%4]")
                         .arg(untold.copy, marker.path(), markerError, spare.path()));
        untold.notRemembered = rememberedElsewhereText(marker.path(), spare.path());
    } else {
        KIV_LOG_WARN(QStringLiteral("damaged light cache [%1]: neither [%2] (%3) nor [%4] (%5) could be written, it "
                                    "will be told again")
                         .arg(untold.copy, marker.path(), markerError, spare.path(), spareError));
        untold.notRemembered = notRememberedText(marker.path(), spare.path());
    }
    return untold;
}

QString KivAppDamagedLightCacheNotice::noticeOf(const Untold &untold)
{
    if (untold.copy.isEmpty())
        return QString();
    QStringList parts{message(untold.copy)};
    if (!untold.older.isEmpty())
        parts << olderCopiesText(untold.older);
    if (!untold.notRemembered.isEmpty())
        parts << untold.notRemembered;
    return parts.join(QLatin1Char(' '));
}

QString KivAppDamagedLightCacheNotice::takeUntold()
{
    return take().copy;
}

QString KivAppDamagedLightCacheNotice::takeNotice()
{
    return noticeOf(take());
}

bool KivAppDamagedLightCacheNotice::tell()
{
    const Untold untold = take();
    if (untold.copy.isEmpty())
        return false;
    KivAppDamagedFileNotice::tell(noticeOf(untold));
    KIV_LOG_WARN(QStringLiteral("damaged light cache told to the user: [%1]").arg(untold.copy));
    for (const QString &copy : untold.older)
        KIV_LOG_WARN(QStringLiteral("damaged light cache told to the user: [%1]").arg(copy));
    return true;
}

} // namespace TavrimelApp
