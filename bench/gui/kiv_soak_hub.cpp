// The soak program: TavrimelHub's own entry, with a driver inside its event loop that sets up the
// live modes as the capture editors do and then plays the mode that bench_soak_net asks for.
// bench_soak_net runs it from a copy of the program folder under the program's name; the driver
// adds no switch to the program, it only uses what the editors and the home page's cards use.
//
// From the environment (set by the benchmark):
//   KIV_SOAK_DESKTOP   device ids for desktop capture, comma-separated; rectangle i of the two
//                      screens' "Surround" templates drives light i % count
//   KIV_SOAK_MUSIC     device ids for music, comma-separated
//   KIV_SOAK_MODE_FILE a file holding the mode to play ("2" desktop capture, "4" music), read
//                      four times a second
// On standard output, one line each: "soak: ready", "soak: playing N", "soak: failed WHY".

#include "appshell/tavrimelappbootstrap.h"
#include "appshell/tavrimelappentry.h"
#include "appshell/tavrimelappmainwindow.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "tavrimeldevice/kivdevicelookup.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

using namespace TavrimelApp;

namespace {

constexpr int DesktopFlag = TavrimelApp::CtrlFlagDesktopCapture;
constexpr int AudioFlag = TavrimelApp::CtrlFlagAudioCapture;
constexpr int PollMs = 250;
constexpr int SetupLimitMs = 10 * 60 * 1000;
constexpr int ScreenCount = 2;
constexpr int StripSegmentsPerRect = 10;
const QString RectTemplate = QStringLiteral("Surround");

void say(const QString &line)
{
    std::printf("soak: %s\n", qPrintable(line));
    std::fflush(stdout);
}

QStringList idsFrom(const char *name)
{
    return qEnvironmentVariable(name).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

class SoakDriver : public QObject
{
public:
    SoakDriver(TavrimelAppMainWindow *window, TavrimelAppRunMgr *runMgr)
        : QObject(window), runMgr(runMgr), desktopIds(idsFrom("KIV_SOAK_DESKTOP")), musicIds(idsFrom("KIV_SOAK_MUSIC")),
          modeFile(qEnvironmentVariable("KIV_SOAK_MODE_FILE"))
    {
        connect(runMgr, &TavrimelAppRunMgr::onAppReadyed, this, [this] { ready = true; });
        connect(&poll, &QTimer::timeout, this, &SoakDriver::step);
        setupClock.start();
        poll.start(PollMs);
    }

private:
    void step()
    {
        if (!configured) {
            const QString missing = whatIsMissing();
            if (missing.isEmpty()) {
                configure();
                configured = true;
                say(QStringLiteral("ready"));
            } else if (setupClock.elapsed() > SetupLimitMs) {
                poll.stop();
                say(QStringLiteral("failed %1").arg(missing));
            }
            return;
        }
        followModeFile();
    }

    // Empty once the program is ready, knows every light on line and both screens.
    QString whatIsMissing() const
    {
        if (!ready)
            return QStringLiteral("no readiness");
        for (const QString &id : desktopIds + musicIds) {
            TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
            if (!light || !light->isConnected())
                return QStringLiteral("light %1 not on line in the program").arg(id);
        }
        const int screens = editCache()->getScreenRects().size();
        if (screens != ScreenCount)
            return QStringLiteral("%1 screens reported by the capture program, not %2").arg(screens).arg(ScreenCount);
        return QString();
    }

    KivAppDesktopCaptureRectEditCache *editCache() const { return runMgr->runOptionCache()->getDesktopCaptureEditCache(); }

    // As the desktop capture editor commits: both screens on the six-rectangle template, each
    // rectangle given a bulb or ten segments of a strip, the lights checked, speed 2, saved.
    void configure()
    {
        KivAppDesktopCaptureRectEditCache *edit = editCache();
        const int perScreen = KivAppDesktopCapturerScreenData::RectsPerScreen;
        for (int screen = 0; screen < ScreenCount; ++screen) {
            edit->ensureScreenData(screen);
            edit->screenData(screen)->setSelectedTemplate(RectTemplate);
        }
        QMap<QString, KivAppDesktopCaptureRectEditCache::StripMap> refs;
        for (int i = 0; i < ScreenCount * perScreen && !desktopIds.isEmpty(); ++i) {
            const QString id = desktopIds.at(i % desktopIds.size());
            TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
            QList<int> segments{0};
            // A strip's second rectangle takes its next segments.
            if (light && light->getSegmentCount() > 1) {
                segments.clear();
                const int first = StripSegmentsPerRect * (i / desktopIds.size());
                for (int s = first; s < qMin(first + StripSegmentsPerRect, light->getSegmentCount()); ++s)
                    segments.append(s);
            }
            QString name;
            KivAppDesktopCapturerScreenData::rectName(i / perScreen, i % perScreen, name);
            edit->setCurrentScreenIndex(i / perScreen);
            edit->setDeviceRefRectValue(id, segments, name);
        }
        edit->setCurrentScreenIndex(0);
        for (const QString &id : desktopIds)
            edit->setDeviceEnabled(id, true);
        edit->setCaptureSpeed(2);
        emit edit->saveCache();

        // As the music editor's rows do when checked.
        KivAppAudioCapturerEditCache *audio = runMgr->runOptionCache()->getAudioCapturerEditCache();
        for (const QString &id : musicIds) {
            audio->ensureDeviceCapturerData(id);
            TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
            if (!light->hasAllowCtrlFlag(AudioFlag))
                light->setAllowCtrlFlag(AudioFlag, true);
        }
        emit audio->saveCache();
    }

    // Plays the asked mode as the home page's cards start it.
    void followModeFile()
    {
        QFile file(modeFile);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bool number = false;
        const int mode = file.readAll().trimmed().toInt(&number);
        if (!number || mode == playing || (mode != DesktopFlag && mode != AudioFlag))
            return;
        if (runMgr->startPlaying(mode, false) && runMgr->runOptionCache()->getAppMode() == mode) {
            playing = mode;
            say(QStringLiteral("playing %1").arg(mode));
        } else if (mode != refused) {
            // The lights may not carry the flag yet: asked again on the next poll.
            refused = mode;
            say(QStringLiteral("mode %1 refused, trying again").arg(mode));
        }
    }

    TavrimelAppRunMgr *const runMgr;
    const QStringList desktopIds;
    const QStringList musicIds;
    const QString modeFile;
    QTimer poll;
    QElapsedTimer setupClock;
    bool ready = false;
    bool configured = false;
    int playing = 0;
    int refused = 0;
};

} // namespace

int main(int argc, char **argv)
{
    return runTavrimelApp(argc, argv, [](TavrimelAppBootstrap *app, int pass) {
        if (pass == 0)
            new SoakDriver(app->mainWindow(), app->runManager());
    });
}
