// The connection run manager's operations, taken with the signatures its callers write, and a
// transport written against the connector's hook: this program stops compiling when one of them
// changes its name, arguments or result.

#include "kivdaemonconnectrunmgr.h"
#include "kivdaemonconnector.h"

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

// A transport takes each finished request as its own copy.
class OwnTransport : public KivDaemonConnector
{
public:
    // The parameter is taken by value, as the base hook declares it; override makes the compiler
    // reject this method once the hook's name or argument changes.
    void sendJsonObject(QJsonObject request) override { requests.append(request); }

    // Requests in the order of the calls, so index 0 is the first setter called.
    QList<QJsonObject> requests;
};

// The caller spells out T in full, so the argument must convert to exactly that member pointer
// type. For an overloaded name such as setSegmentRgbColorEX, T also picks the overload; if none
// fits, the call does not compile.
template <typename T>
bool isSet(T address)
{
    return address != nullptr;
}

} // namespace

// Qt Test runs each private slot as a test. Q_OBJECT in a .cpp file needs the .moc include at the
// end, or the class does not link.
class TestConnectSurface : public QObject
{
    Q_OBJECT

private slots:
    void runMgrOperations();
    void runMgrIsMadeWithItsFlag();
    void transportTakesEveryRequest();
};

void TestConnectSurface::runMgrOperations()
{
    // The first two addresses go through RunMgrSteps for access only: a using-declaration still
    // names the inherited member, so T is a RunMgr pointer there too. The const on isConnecting
    // belongs to its type and cannot be left out.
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
    // The address of a member function is never null, so the signatures are already proven once
    // this line compiles; the run only makes use of the list.
    QVERIFY(!set.contains(false));
}

void TestConnectSurface::runMgrIsMadeWithItsFlag()
{
    // Made and not started: no thread, no block is touched.
    RunMgr writing(true);
    // Declared after writing and so destroyed before it, which keeps the object passed here alive
    // for the whole life of reading.
    RunMgr reading(false, &writing);
    QVERIFY(!writing.isConnecting());
    QVERIFY(!reading.isConnecting());
}

// Calls the setters through a base reference, so the requests arrive only if the connector hands
// them to the virtual hook.
void TestConnectSurface::transportTakesEveryRequest()
{
    OwnTransport transport;
    KivDaemonConnector &connector = transport;
    connector.setPower(QStringLiteral("0x01"), ETAVRIMEL_LIGHTTYPE_MAIN, true, ETAVRIMEL_EFFECT_SMOOTH, 30);
    connector.setName(QStringLiteral("0x01"), QStringLiteral("Desk"));
    // QCOMPARE leaves the function on failure, so the at(0) and at(1) below run only when both
    // requests exist.
    QCOMPARE(transport.requests.size(), 2);
    // ETAVRIMEL_LIGHTTYPE_MAIN gives the method name without a prefix.
    QCOMPARE(transport.requests.at(0).value("method").toString(), QStringLiteral("set_power"));
    QCOMPARE(transport.requests.at(1).value("method").toString(), QStringLiteral("set_name"));
}

QTEST_GUILESS_MAIN(TestConnectSurface)
#include "tst_connectsurface.moc"
