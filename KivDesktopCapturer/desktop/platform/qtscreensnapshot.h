#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>

class QScreen;

namespace KivDesktopCapturer {

struct NamedScreen
{
    QString name;
    QRect geometry;

    bool operator==(const NamedScreen &other) const { return name == other.name && geometry == other.geometry; }
};

// Qt's screens in Qt's order, with the index of the primary one (-1 when there is none).
struct QtScreenList
{
    QList<NamedScreen> screens;
    int primaryIndex = -1;

    QRect primaryGeometry() const;
};

// Qt's screens as the GUI thread last saw them. Qt's own list may only be read on the GUI
// thread; the screen watcher and the grabber read this copy from theirs.
class QtScreenSnapshot : public QObject
{
    Q_OBJECT

public:
    // Empty without a GUI application. The first call belongs on the GUI thread: it reads the
    // screens there and then follows Qt's changes.
    static QtScreenList current();

private:
    QtScreenSnapshot();
    static QtScreenSnapshot *instance();

    void refresh();
    void watchScreen(QScreen *screen);
    QtScreenList read() const;

    mutable QMutex mutex;
    QtScreenList screens;
};

} // namespace KivDesktopCapturer
