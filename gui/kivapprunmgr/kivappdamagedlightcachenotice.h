#pragma once

#include <QString>
#include <QStringList>

namespace TavrimelApp {

// The daemon host keeps a light cache that it finds damaged aside ("<cache>.damaged-<time>") and
// starts a fresh one, but it has no way to tell the user. The program looks for those copies
// beside the cache and tells of the newest one not told yet, naming the older ones not told with
// it, and remembers every copy there as told in a marker file beside them, or in one in the folder
// above where that one cannot be written.
class KivAppDamagedLightCacheNotice
{
public:
    // `folder` holds the daemon's light cache; by default the suite's "localcache" folder.
    explicit KivAppDamagedLightCacheNotice(const QString &folder = defaultFolder());

    static QString defaultFolder();
    static QString message(const QString &keptCopy);

    // The path of the newest kept copy not told of yet, every copy there now remembered as told;
    // empty when none.
    QString takeUntold();
    // The notice of takeUntold()'s copy and of the older ones not told either, saying so where they
    // could not be remembered; empty when none.
    QString takeNotice();
    // Tells the user of takeNotice()'s copy with the program's toast; false when there was none.
    bool tell();

private:
    struct Untold
    {
        QString copy;
        QStringList older; // kept before `copy` and not told either, newest first
        QString notRemembered; // the notice's word on where the copy could not be remembered
    };

    Untold take();
    static QString noticeOf(const Untold &untold);

    const QString folder;
};

} // namespace TavrimelApp
