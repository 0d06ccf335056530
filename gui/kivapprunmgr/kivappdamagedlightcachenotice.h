#pragma once

#include <QString>

namespace TavrimelApp {

// The daemon host keeps a light cache that it finds damaged aside ("<cache>.damaged-<time>") and
// starts a fresh one, but it has no way to tell the user. The program looks for those copies
// beside the cache and tells of the newest one once, remembering it in a marker file there.
class KivAppDamagedLightCacheNotice
{
public:
    // `folder` holds the daemon's light cache; by default the suite's "localcache" folder.
    explicit KivAppDamagedLightCacheNotice(const QString &folder = defaultFolder());

    static QString defaultFolder();
    static QString message(const QString &keptCopy);

    // The path of the newest kept copy not told of yet, now remembered as told; empty when none.
    QString takeUntold();
    // Tells the user of takeUntold()'s copy with the program's toast; false when there was none.
    bool tell();

private:
    QString markerPath() const;
    QString readMarker() const;

    const QString folder;
};

} // namespace TavrimelApp
