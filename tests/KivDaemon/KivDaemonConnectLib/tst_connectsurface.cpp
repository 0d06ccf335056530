// The connection run manager's operations, taken with the signatures its callers write: this
// program stops compiling when one of them changes its name, arguments or result.

#include "kivdaemonconnectrunmgr.h"

#include <QtTest>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;

namespace {

using RunMgr = KivDaemonConnectRunMgr;

// Reaches the loop's steps, which the thread runner calls.
class RunMgrSteps : public RunMgr
{
public:
    using RunMgr::onRunningElapsed;
    using RunMgr::onRunningEnd;
};

template <typename T>
bool isSet(T address)
{
    return address != nullptr;
}

} // namespace

class TestConnectSurface : public QObject
{
    Q_OBJECT

private slots:
    void runMgrOperations();
    void runMgrIsMadeWithItsFlag();
};

void TestConnectSurface::runMgrOperations()
{
    const QList<bool> set{
        isSet<void (RunMgr::*)(int *)>(&RunMgrSteps::onRunningElapsed),
        isSet<void (RunMgr::*)()>(&RunMgrSteps::onRunningEnd),
        isSet<bool (RunMgr::*)()>(&RunMgr::checkLightToplogy),
        isSet<bool (RunMgr::*)(QList<TavrimelInfo> &)>(&RunMgr::getTavrimelTopology),
        isSet<bool (RunMgr::*)(int)>(&RunMgr::openDiscoverWindow),
        isSet<bool (RunMgr::*)() const>(&RunMgr::isConnecting),
        // One forwarder per request of the connector, with the connector's arguments.
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, bool, ETAVRIMEL_EFFECT, int)>(&RunMgr::setPower),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, quint8, ETAVRIMEL_EFFECT, int)>(&RunMgr::setBright),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, unsigned int, ETAVRIMEL_EFFECT, int)>(
            &RunMgr::setColorTemprature),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, unsigned int, ETAVRIMEL_EFFECT, int)>(
            &RunMgr::setRgbColor),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, unsigned int, quint8, ETAVRIMEL_EFFECT, int)>(
            &RunMgr::setSceneRgbColor),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, unsigned int, quint8, ETAVRIMEL_EFFECT, int)>(
            &RunMgr::setSceneColorTemprature),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, const TavrimelCfInfo &)>(&RunMgr::setSceneColorFlow),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE, const TavrimelCfInfo &)>(&RunMgr::startColorFlow),
        isSet<void (RunMgr::*)(const QString &, ETAVRIMEL_LIGHTTYPE)>(&RunMgr::stopColorFlow),
        isSet<void (RunMgr::*)(const QString &, const QString &)>(&RunMgr::setName),
        isSet<void (RunMgr::*)(const QString &, const QString &)>(&RunMgr::setIP),
        isSet<void (RunMgr::*)(const QString &, int)>(&RunMgr::setAllowCtrlFlag),
        isSet<void (RunMgr::*)(const QString &, bool)>(&RunMgr::setRegisteredFlag),
        isSet<void (RunMgr::*)(const QString &)>(&RunMgr::discoverDeviceByIP),
        isSet<void (RunMgr::*)(const QString &, const QList<unsigned int> &)>(&RunMgr::setSegmentRgbColor),
        isSet<void (RunMgr::*)(const QString &, const QList<LedRun> &)>(&RunMgr::setSegmentRgbColorEX),
        isSet<void (RunMgr::*)(const QString &, const QList<unsigned int> &, int)>(&RunMgr::setSegmentRgbColorEX),
        isSet<void (RunMgr::*)(const QStringList &, int, int, const QList<unsigned char> &)>(&RunMgr::setMusicData),
        isSet<void (RunMgr::*)(const QMap<QString, QList<st_kivFxModeParam>> &)>(&RunMgr::activeFxMode),
        isSet<void (RunMgr::*)(const QStringList &)>(&RunMgr::deactiveFxMode),
        isSet<bool (RunMgr::*)(IKivDaemonRequestClient *, const char *, char (&)[32])>(&RunMgr::sendKivRequest_JsonValue),
    };
    QVERIFY(!set.contains(false));
}

void TestConnectSurface::runMgrIsMadeWithItsFlag()
{
    // Made and not started: no thread, no block is touched.
    RunMgr writing(true);
    RunMgr reading(false, &writing);
    QVERIFY(!writing.isConnecting());
    QVERIFY(!reading.isConnecting());
}

QTEST_GUILESS_MAIN(TestConnectSurface)
#include "tst_connectsurface.moc"
