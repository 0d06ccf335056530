// Figures of the capture editors: one paint of a capture card at its home-page size, frame by
// frame through the hover animation (16 ms a frame), and a switch of the edited screen in the
// rect diagram with twelve templates (shortcuts, areas and picture rebuilt).

#include "benchfigures.h"
#include "capturereditorrig.h"

#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimelcapturer/desktoprectdiagram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <vector>

using namespace TavrimelApp;

namespace {

QTextStream out(stdout);

void report(const QString &what, const std::vector<double> &values, const QString &target)
{
    KivBench::report(out, what, values, target);
}

// Times renderCard() alone; setting the frame comes before the clock starts. Each sweep adds
// FrameCount samples, so the figure covers all frames of the animation and not just the resting
// card.
void cardPaint(CapturerShortcutCtrl &card, int sweeps)
{
    // Showing the card and handling its events first keeps that one-time work out of the first
    // sample.
    card.show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        for (int frame = 1; frame <= CapturerShortcutCtrl::FrameCount; ++frame) {
            card.setLogoIndex(frame);
            QElapsedTimer clock;
            clock.start();
            const QPixmap pixmap = card.renderCard();
            times.push_back(clock.nsecsElapsed() / 1e6);
            if (pixmap.isNull())
                out << "  (empty paint)" << Qt::endl;
        }
    }
    report(QStringLiteral("%1 card %2 x %3, one frame").arg(card.cardName()).arg(card.width()).arg(card.height()),
           times, QStringLiteral("<= 4 ms"));
}

// Uses two screens of different size, the second beginning at x = 1920 where the first ends, so
// each change of screen also changes the geometry shown.
void screenSwitch(int rounds)
{
    CaptureEditorTest::EditorRig rig;
    if (!rig.start(CaptureEditorTest::templates(10))
        || !rig.setScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)})) {
        out << "  screen switch: the run manager did not start" << Qt::endl;
        return;
    }
    // The frame works on the rig's edit cache, so the rig is declared first and is destroyed after
    // it.
    DesktopRectDiagramFrame frame(nullptr, rig.editCache());
    frame.resize(1400, 1000);
    frame.show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Even rounds select screen 0 and odd rounds screen 1. The round counts in use are even,
        // so 6 rounds give three samples of each.
        frame.onSelectedScreenChanged(round % 2);
        // The sample ends before the events are processed. It covers what the switch does within
        // the call, while repaints left in the queue run untimed between rounds.
        times.push_back(clock.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    // The counts are read from the frame itself, so the line names what was really shown and not
    // the number passed to templates().
    report(QStringLiteral("screen switch, %1 templates, %2 areas shown")
               .arg(frame.getShortcutFrames().size())
               .arg(frame.getDiagramView()->getItems().size()),
           times, QStringLiteral("<= 30 ms"));
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tempDir;
    // Qt takes its temporary path from TMPDIR, so files made there go into this folder. It is
    // declared before the application and removed after it.
    qputenv("TMPDIR", tempDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    out << "bench_capturereditors " << (small ? "small" : "full") << " size; hardware threads "
        << QThread::idealThreadCount() << "; painting uses the GUI thread only" << Qt::endl;
    out << "Capture card paint (artwork, pill, icon, texts) into an off-screen pixmap" << Qt::endl;
    DesktopCapturerShortcutCtrl desktop;
    cardPaint(desktop, small ? 2 : 20);
    AudioCapturerShortcutCtrl music;
    cardPaint(music, small ? 2 : 20);
    out << "Rect diagram screen switch" << Qt::endl;
    screenSwitch(small ? 6 : 60);
    return 0;
}
