/*
 * Keeps a copy of Qt's screen list that other threads can read. The single snapshot object is
 * created on first use; Qt's signals then make refresh() rebuild the list, and current() returns a
 * copy of it under the mutex.
 */
#include "desktop/platform/qtscreensnapshot.h"

#include <QGuiApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace KivDesktopCapturer {

// Null when there is no primary screen (index -1).
QRect QtScreenList::primaryGeometry() const
{
    return primaryIndex >= 0 && primaryIndex < screens.size() ? screens.at(primaryIndex).geometry : QRect();
}

// Needs an existing QGuiApplication, which instance() checks first. Signals are connected before
// the first refresh().
QtScreenSnapshot::QtScreenSnapshot()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        refresh();
    });
    // Queued: the removed screen is gone from Qt's list once the signal has been handled.
    connect(application, &QGuiApplication::screenRemoved, this, &QtScreenSnapshot::refresh, Qt::QueuedConnection);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &QtScreenSnapshot::refresh);
    const QList<QScreen *> all = QGuiApplication::screens();
    for (QScreen *screen : all)
        watchScreen(screen);
    refresh();
}

// The mutex keeps two threads from creating two snapshots. The QPointer turns null when the
// application deletes its child, so no dangling pointer is handed out.
QtScreenSnapshot *QtScreenSnapshot::instance()
{
    static QMutex instanceMutex;
    static QPointer<QtScreenSnapshot> snapshot;
    QMutexLocker locker(&instanceMutex);
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    if (!snapshot) {
        snapshot = new QtScreenSnapshot();
        // It lives as long as the application and follows Qt's signals on the GUI thread.
        if (QThread::currentThread() == application->thread()) {
            snapshot->setParent(application);
        } else {
            snapshot->moveToThread(application->thread());
            QtScreenSnapshot *created = snapshot;
            // A parent must live in the same thread as its child, so it is set by an event that
            // runs in the application's thread after the move.
            QMetaObject::invokeMethod(created, [created, application] { created->setParent(application); },
                                      Qt::QueuedConnection);
        }
    }
    return snapshot;
}

QtScreenList QtScreenSnapshot::current()
{
    QtScreenSnapshot *snapshot = instance();
    return snapshot ? snapshot->read() : QtScreenList();
}

QtScreenList QtScreenSnapshot::read() const
{
    QMutexLocker locker(&mutex);
    return screens;
}

void QtScreenSnapshot::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &QtScreenSnapshot::refresh);
}

void QtScreenSnapshot::refresh()
{
    QtScreenList fresh;
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QList<QScreen *> all = QGuiApplication::screens();
    for (const QScreen *screen : all) {
        if (screen == primary)
            fresh.primaryIndex = fresh.screens.size();
        // The index was taken before this append: a primary screen listed second gets index 1.
        fresh.screens.append(NamedScreen{screen->name(), screen->geometry()});
    }
    // Locked for the assignment only, so readers never wait for the list to be built or see half
    // of it.
    QMutexLocker locker(&mutex);
    screens = fresh;
}

} // namespace KivDesktopCapturer
