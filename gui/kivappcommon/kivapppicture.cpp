#include "kivapppicture.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"

#include <QPixmapCache>
#include <QSet>

namespace TavrimelApp {

namespace {

using KivQtCommonLib::DamagedFileKeeper;

// Paths that could not be read, each told once: a logo is drawn at every paint.
QSet<QString> &unreadablePaths()
{
    static QSet<QString> paths;
    return paths;
}

QString cacheKey(const QString &path)
{
    return QStringLiteral("KivAppPicture:") + path;
}

} // namespace

QPixmap KivAppPicture::load(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    // Qt's resource engine answers every ":" path from memory, never from the disk.
    if (path.startsWith(QLatin1Char(':')))
        return QPixmap(path);
    QPixmap picture;
    if (QPixmapCache::find(cacheKey(path), &picture) || unreadablePaths().contains(path))
        return picture;
    QByteArray data;
    QString error;
    const DamagedFileKeeper::Found found = DamagedFileKeeper::readWhole(path, MaxFileBytes, data, error);
    if (found == DamagedFileKeeper::Found::Opened && picture.loadFromData(data)) {
        QPixmapCache::insert(cacheKey(path), picture);
        return picture;
    }
    if (found == DamagedFileKeeper::Found::Nothing)
        error = QStringLiteral("no such file, or an empty one");
    else if (found == DamagedFileKeeper::Found::Opened)
        error = QStringLiteral("not a picture");
    unreadablePaths().insert(path);
    KIV_LOG_WARN(QStringLiteral("KivAppPicture load[%1] failed: %2").arg(path, error));
    return QPixmap();
}

} // namespace TavrimelApp
