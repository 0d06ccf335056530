#pragma once

// A drag with the real pointer through xdotool, for windows under Xvfb. Qt runs a drag in a loop
// of its own and a loaded machine folds moves together, so nothing waits on fixed pauses: once the
// pointer is over the target it is nudged until the target shows the drag, then released. A drag
// that never gets there is released after a while, so the test fails instead of hanging. A drag
// that is to be cancelled gets Escape before the release.
//
//   KivTest::PointerDrag drag(from, to, [area] { return area->isHighlighted(); });
//   QTRY_VERIFY_WITH_TIMEOUT(drag.done(), 30000);

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace KivTest {

class PointerDrag : public QObject
{
public:
    // `showsDrag` tells when the target has taken the drag (its hover look).
    PointerDrag(const QPoint &from, const QPoint &to, std::function<bool()> showsDrag, bool cancel = false)
        : showsDrag(std::move(showsDrag))
        , to(to)
        , cancel(cancel)
    {
        QStringList args{QStringLiteral("mousemove"), QString::number(from.x() - 5), QString::number(from.y()),
                         QStringLiteral("sleep"),     QStringLiteral("0.3"),         QStringLiteral("mousemove"),
                         QString::number(from.x()),   QString::number(from.y()),     QStringLiteral("sleep"),
                         QStringLiteral("0.3"),       QStringLiteral("mousedown"),   QStringLiteral("1")};
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            args << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mousemove")
                 << QString::number(at.x()) << QString::number(at.y());
        }
        run(args);
        poll.setInterval(200);
        connect(&poll, &QTimer::timeout, this, &PointerDrag::step);
        poll.start();
        QTimer::singleShot(20000, this, &PointerDrag::release);
    }

    bool done() const { return released && running == 0; }

private:
    void run(const QStringList &args)
    {
        auto *xdotool = new QProcess(this);
        ++running;
        connect(xdotool, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, [this, xdotool] {
            --running;
            xdotool->deleteLater();
        });
        xdotool->start(QStringLiteral("xdotool"), args);
        // An X client can hang on a display that does not answer: the drag still comes to an end.
        QTimer::singleShot(ClientBoundMs, xdotool, [xdotool] { xdotool->kill(); });
    }

    void step()
    {
        if (released || running > 0)
            return;
        if (showsDrag()) {
            release();
            return;
        }
        nudged = !nudged;
        const QPoint at = to + (nudged ? QPoint(3, 3) : QPoint());
        run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    void release()
    {
        if (released)
            return;
        released = true;
        poll.stop();
        QStringList args;
        if (cancel)
            args << QStringLiteral("key") << QStringLiteral("Escape") << QStringLiteral("sleep") << QStringLiteral("0.3");
        run(args << QStringLiteral("mouseup") << QStringLiteral("1"));
    }

    static constexpr int ClientBoundMs = 20000;

    std::function<bool()> showsDrag;
    QPoint to;
    const bool cancel;
    QTimer poll;
    int running = 0;
    bool released = false;
    bool nudged = false;
};

} // namespace KivTest
