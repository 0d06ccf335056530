#pragma once

#include <QPixmap>
#include <QString>

namespace TavrimelApp {

// Loads the pictures whose paths come from stored data (a scene's logo, a plug-in's artwork in the
// settings). A compiled-in resource (":/...") loads as Qt loads it; any other path is read through
// the reader that never waits on what lies there, so a pipe at a stored path cannot hold the GUI
// thread. A path that cannot be read gives a null picture, told once in the log and not read
// again. GUI thread only, as pictures are.
class KivAppPicture
{
public:
    // Largest picture file read.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    static QPixmap load(const QString &path);
};

} // namespace TavrimelApp
