#pragma once

// A drag with the real pointer (xdotool), for drag and drop that only a window system delivers:
// QDrag runs a loop of its own that synthetic QTest events never reach. Needs a display.

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>

namespace KivTest {

// Rests on `from`, presses, moves in steps to `to` and a little inside it, and releases; runs in
// the background (the drag's own loop must keep running in this thread) and takes about two
// seconds. False when xdotool could not be started.
inline bool pointerDrag(const QPoint &from, const QPoint &to)
{
    QStringList args{"mousemove", QString::number(from.x() - 5), QString::number(from.y()), "sleep", "0.3",
                     "mousemove", QString::number(from.x()),     QString::number(from.y()), "sleep", "0.3",
                     "mousedown", "1"};
    for (int step = 1; step <= 6; ++step) {
        const QPoint at = from + (to - from) * step / 6;
        args << "sleep" << "0.1" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    for (const QPoint &nudge : {QPoint(3, 0), QPoint(3, 3), QPoint(0, 3)})
        args << "sleep" << "0.15" << "mousemove" << QString::number(to.x() + nudge.x()) << QString::number(to.y() + nudge.y());
    args << "sleep" << "0.3" << "mouseup" << "1";
    auto *xdotool = new QProcess();
    QObject::connect(xdotool, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), xdotool, &QObject::deleteLater);
    xdotool->start(QStringLiteral("xdotool"), args);
    if (xdotool->waitForStarted(5000))
        return true;
    delete xdotool;
    return false;
}

} // namespace KivTest
