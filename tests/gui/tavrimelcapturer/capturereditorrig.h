#pragma once

// What the capture editors' tests share: rectangle templates in a settings folder of the run,
// caches in a temporary application-data folder, a ready bridge carrying a 10-segment strip and a
// single light, and the application run manager with its real caches started over them.

#include "capturetestsupport.h"
#include "devicepagerig.h"
#include "shelltestsupport.h"

#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelcapturer/desktoprectdiagram.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace CaptureEditorTest {

constexpr int StripId = 1;
constexpr int BulbId = 2;

// Template "1" (default): thirds; "2": halves; then `extra` more templates of four quarters.
inline QString templates(int extra = 0)
{
    QString xml = CaptureTest::standardTemplates();
    for (int i = 0; i < extra; ++i)
        xml += CaptureTest::rectTemplate(QString::number(3 + i), false,
                                         {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 50, 50, 50}, {50, 50, 50, 50}});
    return xml;
}

// A registered strip of 10 segments.
inline Tavrimel::TavrimelInfo stripLight()
{
    Tavrimel::TavrimelInfo info = KivTest::pageLight(StripId, true, false, QStringLiteral("Desk strip"));
    info.setModel("kivstrip");
    info.setDeviceType(Tavrimel::DEVICE_TYPE_SEGMENT_RGB);
    info.setStripLength(10);
    return info;
}

class EditorRig
{
public:
    ~EditorRig() { stop(); }

    bool start(const QString &templatesXml = templates())
    {
        if (!logsStarted && !(logsStarted = bridge.logs.start()))
            return false;
        if (!dataHome.isValid() || !qputenv("XDG_DATA_HOME", dataHome.path().toUtf8()) || !config.useTemplates(templatesXml))
            return false;
        doubles = std::make_unique<ShellTest::ShellDoubles>();
        doubles->clock.freeze();
        if (!bridge.startBridge())
            return false;
        bridge.publish({stripLight(), KivTest::pageLight(BulbId, true, false, QStringLiteral("Lamp"))});
        runMgr = std::make_unique<TavrimelApp::TavrimelAppRunMgr>(0, TavrimelApp::appRunMgrShell());
        runMgr->start();
        return editCache() != nullptr && bridge.model(StripId) && bridge.model(BulbId);
    }

    void stop()
    {
        if (runMgr)
            runMgr->stop();
        runMgr.reset();
        bridge.stopBridge();
        doubles.reset();
        KivQtCommonLib::TavrimelConfig::releaseInstance();
    }

    TavrimelApp::KivAppDesktopCaptureRectEditCache *editCache() const
    {
        return runMgr ? runMgr->runOptionCache()->getDesktopCaptureEditCache() : nullptr;
    }
    static QString stripId() { return KivTest::pageLightId(StripId); }
    static QString bulbId() { return KivTest::pageLightId(BulbId); }

    // Feeds the capture program's screen list and waits until the run cache has rebuilt.
    bool setScreens(const QList<QRect> &screens)
    {
        editCache()->onReciveScreenInfoSocketData(CaptureTest::screenListMessage(screens));
        QTest::qWait(20);
        return editCache()->getScreenRects() == screens;
    }

    bool logsStarted = false;
    QTemporaryDir dataHome;
    CaptureTest::ConfigFolder config;
    KivTest::PageBridgeRig bridge;
    std::unique_ptr<ShellTest::ShellDoubles> doubles;
    std::unique_ptr<TavrimelApp::TavrimelAppRunMgr> runMgr;
};

} // namespace CaptureEditorTest
