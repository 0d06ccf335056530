// Desktop capture from the screen to the lights, in the test LAN on a private X display: the
// capture program, the daemon host and simulated lights, the desktop program's side played by its
// own classes. Twelve rectangles need two screens (six per screen); Qt sees no second screen on
// Xvfb, so two 1920x1080 monitors are one 3840x1080 X screen that the desktop side knows as two.
// Prints
//  - the time from a repaint of the screen to the first datagram of the new colour at a light
//    (a bulb's scene, a strip's LEDs), p50 and p95, at capture speeds 1, 2 and 3 with the shipped
//    rates;
//  - the capture program's CPU from /proc while 10 lights follow 12 rectangles at speed 2;
//  - the commands each light gets per second then.
// --small runs a size CI finishes in a minute.

#include "capturebench.h"
#include "capturetestsupport.h"
#include "daemonhost.h"
#include "desktopcaptureside.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "onxvfb.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using KivBench::AtExit;
using KivBench::cpuSeconds;
using KivBench::percentiles;
using KivBench::recordTimeMs;

namespace {

const QRect Display(0, 0, 3840, 1080);
const QList<QRect> Monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
constexpr int LightCount = 10;
constexpr int StripCount = 5;
constexpr int StripLeds = 60;
constexpr int RectsPerMonitor = 6;
constexpr int RectCount = 2 * RectsPerMonitor;
// The rectangles form a grid of 6 columns and 2 rows over the display.
constexpr int GridColumns = 6;
// The lights whose datagrams are timed: the first strip and the first bulb.
constexpr int TimedStrip = 0;
constexpr int TimedBulb = StripCount;
const QList<QColor> Colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

int fail(const QString &why)
{
    std::fprintf(stderr, "bench_capturer_desktop_net: %s\n", qPrintable(why));
    return 1;
}

// Five strips of 60 LEDs and five bulbs.
bool writeLights(const QString &path)
{
    QJsonArray lights;
    for (int i = 0; i < LightCount; ++i) {
        QJsonObject light{{"address", KivTest::lightIp(i)}, {"model", i < StripCount ? "kivstrip" : "kivbulb"}};
        if (i < StripCount)
            light.insert("stripLength", StripLeds);
        lights.append(light);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(lights).toJson()) > 0;
}

// Three columns and two rows of each screen, in percent.
QList<QRect> monitorTemplate()
{
    return {QRect(0, 0, 33, 50), QRect(33, 0, 34, 50), QRect(67, 0, 33, 50),
            QRect(0, 50, 33, 50), QRect(33, 50, 34, 50), QRect(67, 50, 33, 50)};
}

// Rectangle i drives light i % 10: a strip's first ten segments (the next ten for a second
// rectangle of the same strip), or a bulb.
void assignRects(KivTest::DesktopCaptureSide &desktop, const std::vector<std::string> &dids)
{
    for (int i = 0; i < RectCount; ++i) {
        const int light = i % LightCount;
        QList<int> segments{0};
        if (light < StripCount) {
            segments.clear();
            for (int s = 0; s < 10; ++s)
                segments.append(10 * (i / LightCount) + s);
        }
        desktop.assign(dids[size_t(light)], segments, QString(QLatin1Char(char('A' + i))), i / RectsPerMonitor);
    }
}

// ms from the repaint to the datagram that first carries the colour; -1 when none came.
qint64 timeToColour(KivTest::LightSimulator &lights, int light, int from, qint64 paintedMs,
                    const std::function<bool(const KivTest::LightRecord &)> &showsColour)
{
    const int index = KivTest::waitForLightRecord(
        lights, light, from, [&](const QJsonObject &r) { return showsColour(KivTest::LightRecord(r)); }, 10000);
    if (index < 0)
        return -1;
    return recordTimeMs(lights.records(light, index).at(0).toObject()) - paintedMs;
}

bool benchLatency(KivTest::LightSimulator &lights, KivTest::PaintedScreen &screen, int samples,
                  std::vector<double> &bulbMs, std::vector<double> &stripMs)
{
    for (int i = 0; i < samples; ++i) {
        const QColor colour = Colours.at(i % Colours.size());
        const uint rgb = colour.rgb() & 0xFFFFFF;
        const int stripFrom = lights.recordCount(TimedStrip);
        const int bulbFrom = lights.recordCount(TimedBulb);
        screen.paintCells({colour}, 1);
        const qint64 painted = QDateTime::currentMSecsSinceEpoch();
        const qint64 bulb = timeToColour(lights, TimedBulb, bulbFrom, painted,
                                         [rgb](const KivTest::LightRecord &r) { return r.sceneColour() == rgb; });
        const qint64 strip = timeToColour(lights, TimedStrip, stripFrom, painted, [rgb](const KivTest::LightRecord &r) {
            const QList<uint> leds = r.leds();
            return !leds.isEmpty() && leds.first() == rgb;
        });
        if (bulb < 0 || strip < 0)
            return false;
        bulbMs.push_back(double(bulb));
        stripMs.push_back(double(strip));
        // Repaints fall anywhere in the capture period.
        QTest::qWait(100 + int(QRandomGenerator::global()->bounded(200)));
    }
    return true;
}

bool isColourCommand(const QJsonObject &record)
{
    const QString method = KivTest::LightRecord(record).method();
    return method == QLatin1String("update_leds") || method == QLatin1String("set_scene");
}

void benchCpu(KivTest::LightSimulator &lights, KivTest::PaintedScreen &screen, qint64 pid, int seconds)
{
    std::vector<int> from;
    for (int light = 0; light < LightCount; ++light)
        from.push_back(lights.recordCount(light));
    const double cpuStart = cpuSeconds(pid);
    QElapsedTimer clock;
    clock.start();
    // Colours change four times a second, cell by cell.
    while (clock.elapsed() < seconds * 1000) {
        QList<QColor> cells;
        for (int i = 0; i < RectCount; ++i)
            cells.append(QColor::fromHsv(int(QRandomGenerator::global()->bounded(360)), 255, 255));
        screen.paintCells(cells, GridColumns);
        QTest::qWait(250);
    }
    const double wall = double(clock.elapsed()) / 1000.0;
    const double cpu = cpuSeconds(pid) - cpuStart;
    std::vector<double> rates;
    for (int light = 0; light < LightCount; ++light) {
        const QJsonArray records = lights.records(light, from[size_t(light)]);
        const auto commands = std::count_if(records.begin(), records.end(),
                                            [](const QJsonValue &r) { return isColourCommand(r.toObject()); });
        rates.push_back(double(commands) / wall);
    }
    std::sort(rates.begin(), rates.end());
    std::printf("capture program CPU at speed 2, %d lights on %d rectangles, %.1f s: %.1f %% of a core "
                "(target <= 15 %%)\n",
                LightCount, RectCount, wall, 100.0 * cpu / wall);
    std::printf("colour commands per light per second: min %.1f, median %.1f, max %.1f "
                "(one per pass that reached the light; the passes follow the grabbed frames)\n",
                rates.front(), rates[rates.size() / 2], rates.back());
}

int run(QApplication &app)
{
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int samples = small ? 5 : 40;
    std::printf("bench_capturer_desktop_net: display %dx%dx24 (Xvfb) as two 1920x1080 screens, hardware threads %d "
                "(the capture program's rectangle pool uses them all)\n",
                Display.width(), Display.height(), QThread::idealThreadCount());

    QTemporaryDir home;
    const QString lightsFile = home.filePath(QStringLiteral("lights.json"));
    if (!home.isValid() || !writeLights(lightsFile))
        return fail(QStringLiteral("no lights file"));
    KivTest::LightSimulator lights;
    if (!lights.start({"--config", lightsFile}))
        return fail(lights.lastError());
    std::vector<std::string> dids;
    for (int i = 0; i < LightCount; ++i)
        dids.push_back(lights.describe(i).value("did").toString().toStdString());
    KivTest::DaemonHost host;
    if (!host.start(home.path()))
        return fail(host.lastError());
    KivDaemonConnectLib::Init_KivDaemonConnect(true);
    const AtExit disposeConnection([] { KivDaemonConnectLib::Dispose_KivDaemonConnect(); });
    if (!KivTest::registerCaptureLights(dids, 2, 120000))
        return fail(QStringLiteral("the lights were not registered in time"));

    KivTest::PaintedScreen screen(Display);
    screen.paintCells({Qt::black}, 1);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return fail(QStringLiteral("the window was not shown"));

    KivTest::DesktopCaptureSide desktop;
    if (!desktop.start(monitorTemplate()))
        return fail(QStringLiteral("the desktop side did not start"));
    desktop.editCache()->onReciveScreenInfoSocketData(CaptureTest::screenListMessage(Monitors));
    assignRects(desktop, dids);
    desktop.commit(2);
    if (!desktop.waitForLayout(Monitors, RectCount, 10000))
        return fail(QStringLiteral("the rectangles were not laid out"));
    QProcess program;
    const AtExit endProgram([&program] {
        program.terminate();
        program.waitForFinished(30000);
    });
    if (!KivTest::DesktopCaptureSide::startProgram(program))
        return fail(QStringLiteral("the capture program did not start"));
    desktop.setAppMode(2);
    if (KivTest::waitForLightRecord(lights, TimedStrip, 0,
                                    [](const QJsonObject &r) { return KivTest::LightRecord(r).isDirectMode(); }, 60000)
        < 0)
        return fail(QStringLiteral("desktop capture did not start"));

    std::printf("repaint to the first datagram of the new colour at the light (1 ms steps), shipped rates:\n");
    for (const int speed : {1, 2, 3}) {
        desktop.commit(speed);
        QTest::qWait(1500);
        std::vector<double> bulb;
        std::vector<double> strip;
        if (!benchLatency(lights, screen, samples, bulb, strip))
            return fail(QStringLiteral("a colour did not reach its light at speed %1").arg(speed));
        std::printf("  speed %d: bulb scene  %s%s\n", speed, qPrintable(percentiles(bulb, "ms")),
                    speed == 2 ? " (target p50 <= 150 ms)" : "");
        std::printf("  speed %d: strip LEDs  %s\n", speed, qPrintable(percentiles(strip, "ms")));
    }

    desktop.commit(2);
    QTest::qWait(1500);
    benchCpu(lights, screen, program.processId(), small ? 5 : 30);

    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!KivBench::runOnXvfb(argc, argv, "-screen 0 3840x1080x24"))
        return 2;
    // The suite's folders and Qt's System V key files belong to this run.
    QTemporaryDir tempDir;
    QTemporaryDir dataHome;
    if (!tempDir.isValid() || !dataHome.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return fail(QStringLiteral("no temporary folder"));
    if (!KivTest::useFoldersBelow(dataHome.path(), {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
                                                     QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME"),
                                                     QStringLiteral("XDG_RUNTIME_DIR")}))
        return fail(QStringLiteral("no folders of this run"));
    QApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    return run(app);
}
