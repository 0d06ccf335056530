#pragma once

// What the device layer's network tests share: three simulated lights and the daemon host in the
// test LAN, a device host that records what the layer asks of the program, and small readers.

#include "daemonhost.h"
#include "tavrimeldevice/ikivdeviceapphost.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace KivTest {

// A file of this test folder, found through the source folder the test runner names.
inline QString deviceTestFile(const QString &name)
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/gui/tavrimeldevice/") + name;
}

// Records every call; a restart of the daemon service runs `restartAction` on the test's thread.
class RecordingDeviceHost : public TavrimelApp::IKivDeviceAppHost
{
public:
    std::function<void()> restartAction;

    void noticeCrashRpt(int code) override { record(QStringLiteral("notice:%1").arg(code)); }
    void restartDaemonService() override
    {
        record(QStringLiteral("restart"));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this]() {
                if (restartAction)
                    restartAction();
                QMutexLocker locker(&mutex);
                ++restartsDone;
            },
            Qt::QueuedConnection);
    }
    void removeDeviceFromScenes(const QString &id) override { record(QStringLiteral("scenes:") + id); }
    void removeDeviceFromDesktopCapture(const QString &id) override { record(QStringLiteral("desktop:") + id); }
    void removeDeviceFromAudioCapture(const QString &id) override { record(QStringLiteral("audio:") + id); }
    void removeDeviceFromChromaGroups(const QString &id) override { record(QStringLiteral("chroma:") + id); }
    // "toast:text:type", with ":seconds" when they are not the default.
    void showAppToast(const QString &text, int type, int seconds = TavrimelApp::AppToastSeconds) override
    {
        const QString call = QStringLiteral("toast:%1:%2").arg(text).arg(type);
        record(seconds == TavrimelApp::AppToastSeconds ? call : call + QStringLiteral(":%1").arg(seconds));
    }

    QStringList calls() const
    {
        QMutexLocker locker(&mutex);
        return recorded;
    }
    int count(const QString &call) const { return calls().count(call); }
    bool restartsFinished() const
    {
        QMutexLocker locker(&mutex);
        return restartsDone == recorded.count(QStringLiteral("restart"));
    }
    void clear()
    {
        QMutexLocker locker(&mutex);
        recorded.clear();
        restartsDone = 0;
    }

private:
    void record(const QString &call)
    {
        QMutexLocker locker(&mutex);
        recorded << call;
    }

    mutable QMutex mutex;
    QStringList recorded;
    int restartsDone = 0;
};

// Three lights (a strip, a bulb with a background light, a Vormex2 strip), the daemon host and
// the recording device host installed.
class DeviceTestRig
{
public:
    enum Light { Strip = 0, Bulb = 1, Vormex = 2 };

    bool start(QString &error) { return start(deviceTestFile(QStringLiteral("bridge_lights.json")), error); }

    bool start(const QString &lightsFile, QString &error)
    {
        if (!logs.start() || !home.isValid()) {
            error = QStringLiteral("no logger or no home folder");
            return false;
        }
        if (!lights.start({QStringLiteral("--config"), lightsFile})) {
            error = lights.lastError();
            return false;
        }
        for (int i = 0; i < lights.lights(); ++i)
            dids << lights.describe(i).value(QStringLiteral("did")).toString();
        if (!host.start(home.path())) {
            error = host.lastError();
            return false;
        }
        deviceHost.restartAction = [this]() { restartHost(); };
        return true;
    }

    bool stop()
    {
        TavrimelApp::DisposeTavrimelConnectRunMgr();
        const bool hostEnded = host.stop();
        return lights.stop() && hostEnded;
    }

    bool restartHost()
    {
        host.stop();
        return host.start(home.path());
    }

    // The light's node in the published topology.
    QJsonObject node(Light light) const { return DaemonHost::publishedTopology().value(dids.at(light)); }

    TavrimelApp::TavrimelDeviceAppInfo *model(Light light) const
    {
        TavrimelApp::KivAppDaemonConnectRunMgr *bridge = TavrimelApp::GetTavrimelConnectRunMgr();
        return bridge ? bridge->findDeviceAppInfo(dids.at(light)) : nullptr;
    }

    // Light ids of the listed models, in list order.
    static QStringList listedIds(bool onlyRegistered)
    {
        QList<TavrimelApp::TavrimelDeviceAppInfo *> models;
        TavrimelApp::GetTavrimelDeviceAppInfoList(models, onlyRegistered);
        QStringList ids;
        for (const TavrimelApp::TavrimelDeviceAppInfo *model : qAsConst(models))
            ids << model->getDeviceId();
        return ids;
    }

    bool allRegisteredAndConnected() const
    {
        for (int i = 0; i < dids.size(); ++i) {
            const TavrimelApp::TavrimelDeviceAppInfo *light = model(Light(i));
            if (!light || !light->isRegistered() || !light->isConnected())
                return false;
        }
        return true;
    }

    // Lines logged from `from` on that are exactly `text`.
    int linesSince(int from, const QString &text) const { return logs.lines().mid(from).count(text); }

    LogCapture logs;
    QTemporaryDir home;
    LightSimulator lights;
    DaemonHost host;
    RecordingDeviceHost deviceHost;
    QStringList dids;
};

// Qt names System V blocks after key files in the temporary folder, which every IPC namespace on
// the machine shares: a folder of the run's own keeps other runs' blocks apart. The host inherits it.
template<class TestObject, class Application = QCoreApplication>
int execInPrivateTempFolder(int argc, char **argv)
{
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    // A dead host is noticed only after the library gives up its connection object (minutes).
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "600000");
    Application app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace KivTest
