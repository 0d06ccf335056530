/*
 * Exercises the library's exported free functions end to end, against a fake daemon that the tests
 * hold in their own process. A test publishes the daemon's address, and for some tests a topology,
 * in shared memory blocks with fixed names, calls Init_KivDaemonConnect, and then compares return
 * values, log lines and the exact requests that reached the daemon. The exports share one
 * process-wide state, so cleanup disposes it after each test, before the blocks go. main must set
 * up the private IPC namespace and temporary folder before any of this runs.
 */
#include "fakedaemon.h"
#include "kivdaemonconnectlib.h"
#include "kivdaemonconnectrunmgr.h"
#include "logcapture.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <sched.h>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;
using KivQtCommonLib::QtSharedMemoryHelper;

namespace {

// The dids count from light0, so a topology of 3 ends with light2; topologyIsAppended relies on
// that to recognise the last entry.
QString topologyText(int lights)
{
    QJsonArray nodes;
    for (int i = 0; i < lights; ++i)
        nodes.append(QJsonObject{{"did", QStringLiteral("light%1").arg(i)}, {"power", "on"}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"method", "get.topology"}, {"nodes", nodes}}).toJson(QJsonDocument::Compact));
}

// A failed read gives an empty string, which equals neither "0" nor "1", so the waits on the
// discovery block simply go on until the worker has written it.
QString readBlock(const QString &name)
{
    QtSharedMemoryHelper block(name);
    QString text;
    QString error;
    return block.getSharedMemory(text, error, true) ? text : QString();
}

// Sends a control request of its own from inside each reply callback.
class EchoClient : public IKivDaemonRequestClient
{
public:
    // Calling an export from here checks re-entrancy: if the library held a non-recursive lock
    // that SetPower also takes while it ran the callback, this would hang. The count goes up
    // before the send, so a test that sees the new count must still wait for the request itself.
    void onRequestResult(const char *, const char *, const char *) override
    {
        ++replies;
        SetPower("from-callback", ETAVRIMEL_LIGHTTYPE_MAIN, true, ETAVRIMEL_EFFECT_SUDDEN, 0);
    }
    // Atomic because the callback need not run on the thread that reads the count; in the race
    // test the lifecycle thread polls it too.
    std::atomic<int> replies{0};
};

using AnyFunction = void (*)();

} // namespace

// QtTest runs the slots in the order declared here, with init and cleanup around each one. Nothing
// may stay initialised from one test to the next, since the exports take no instance argument and
// would act on what the previous test left.
class TestConnectExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportsHaveTheirSignatures();
    void nothingHappensBeforeInit();
    void firstInitStaysAndDisposeTwiceOnlyLogs();
    void exportsReachTheDaemon();
    void topologyIsAppended();
    void initAndDisposeRaceWithCommands();

private:
    void publishEndpoint(const FakeDaemon &daemon);
    void publishTopology(int lights);

    LogCapture logs;
    // Holding the helper keeps its block published. Resetting the pointer is how a test makes the
    // daemon's endpoint disappear.
    std::unique_ptr<QtSharedMemoryHelper> endpointBlock;
    std::unique_ptr<QtSharedMemoryHelper> topologyBlock;
};

// Short passes and rests: connections come within a few tens of milliseconds.
void TestConnectExports::initTestCase()
{
    QVERIFY(logs.start());
    KivDaemonConnectSettings settings;
    settings.passMs = 5;
    settings.connectorRetryPauseMs = 50;
    // Set once and before the first Init_KivDaemonConnect, so that the instances the tests create
    // start with the short times.
    setInitSettings(settings);
}

void TestConnectExports::init() { logs.clear(); }

void TestConnectExports::cleanup()
{
    // QtTest calls cleanup even when a test function returned early on a failed check, so a
    // failure does not leak a running instance into the next test. It also runs after tests that
    // never initialised or already disposed, so the export has to accept a call with nothing to
    // dispose.
    Dispose_KivDaemonConnect();
    endpointBlock.reset();
    topologyBlock.reset();
}

void TestConnectExports::publishEndpoint(const FakeDaemon &daemon)
{
    endpointBlock = std::make_unique<QtSharedMemoryHelper>("KIVDAEMON_TCP_PORT");
    QString error;
    // A failing QVERIFY2 leaves only this helper; the calling test is marked as failed but carries
    // on with its next line.
    QVERIFY2(endpointBlock->setSharedMemory(daemon.endpointText(), error), qPrintable(error));
}

void TestConnectExports::publishTopology(int lights)
{
    // The helper is kept, so a second call overwrites the text in the same block. The name's odd
    // mix of upper and lower case is part of the key and has to match what the library opens.
    if (!topologyBlock)
        topologyBlock = std::make_unique<QtSharedMemoryHelper>("KIV_GETTOPOlOGY");
    QString error;
    QVERIFY2(topologyBlock->setSharedMemory(topologyText(lights), error), qPrintable(error));
}

// The real check happens at compile time: each static_cast picks one exact overload, so a changed
// parameter or return type stops the build. The reinterpret_cast only brings the different pointer
// types into one array and must stay outside the static_cast, as it would accept a wrong signature
// silently.
void TestConnectExports::exportsHaveTheirSignatures()
{
    using Runs = std::list<std::pair<unsigned int, int>>;
    const AnyFunction exports[] = {
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(bool)>(&Init_KivDaemonConnect)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)()>(&Dispose_KivDaemonConnect)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)()>(&Check_DaemonConnectState)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)()>(&isKivDaemonConnecting)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(int)>(&BeginTavrimelDiscover)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(std::list<TavrimelInfo> &)>(&GetTavrimelTopology)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, bool, ETAVRIMEL_EFFECT, int)>(&SetPower)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, unsigned char, ETAVRIMEL_EFFECT, int)>(&SetBright)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, unsigned int, ETAVRIMEL_EFFECT, int)>(&SetColorTemprature)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, unsigned int, ETAVRIMEL_EFFECT, int)>(&SetRgbColor)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, unsigned int, unsigned char, ETAVRIMEL_EFFECT, int)>(&SetSceneRgbColor)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, unsigned int, unsigned char, ETAVRIMEL_EFFECT, int)>(&SetSceneColorTemprature)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, TavrimelCfInfo)>(&SetSceneColorFlow)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE, TavrimelCfInfo)>(&StartColorFlow)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, ETAVRIMEL_LIGHTTYPE)>(&StopColorFlow)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, const char *)>(&SetName)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, const char *)>(&SetIP)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, int)>(&SetAllowCtrlFlag)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, bool)>(&SetRegisteredFlag)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const char *)>(&DiscoverDeviceByIP)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, unsigned int *, int)>(&setSegmentRgbColor)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, const Runs &)>(&setSegmentRgbColorEX)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::string &, unsigned int *, int, int)>(&setSegmentRgbColorEX)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::list<std::string> &, int, int, unsigned char *, int)>(&setMusicData)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::map<std::string, std::list<st_kivFxModeParam>> &)>(&activeFxMode)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const std::list<std::string> &)>(&deactiveFxMode)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(IKivDaemonRequestClient *, const char *, char (&)[32])>(&SendKivRequest_JsonValue)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(IKivDaemonRequestClient *, const char *)>(&SendKivRequest_JsonValue)),
        reinterpret_cast<AnyFunction>(static_cast<QString (*)(const QString &, ETAVRIMEL_LIGHTTYPE)>(&ParseLightTypeJsonKey)),
        reinterpret_cast<AnyFunction>(static_cast<void (*)(const QJsonObject &, TavrimelActionInfo *, ETAVRIMEL_LIGHTTYPE)>(&ParseTavrimelActionInfoFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QByteArray &, TavrimelInfo &)>(&ParseTavrimelInfoFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QJsonObject &, TavrimelInfo &)>(&ParseTavrimelInfoFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QJsonValue &, TavrimelInfo &)>(&ParseTavrimelInfoFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QByteArray &, QList<TavrimelInfo> &)>(&ParseTavrimelToplogyFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QJsonObject &, QList<TavrimelInfo> &)>(&ParseTavrimelToplogyFromJson)),
        reinterpret_cast<AnyFunction>(static_cast<bool (*)(const QJsonValue &, QList<TavrimelInfo> &)>(&ParseTavrimelToplogyFromJson)),
    };
    // Makes adding or dropping a row a deliberate act: the number has to be changed along with the
    // table.
    QCOMPARE(int(std::size(exports)), 36);
    for (const AnyFunction function : exports)
        QVERIFY(function);
}

// Before initialisation the commands must do nothing at all: no log line, no change to a buffer
// passed in. The queries must answer false.
void TestConnectExports::nothingHappensBeforeInit()
{
    unsigned int colors[] = {0xFF0000, 0x00FF00};
    unsigned char spectrum[] = {1, 2};
    SetPower("a", ETAVRIMEL_LIGHTTYPE_MAIN, true, ETAVRIMEL_EFFECT_SMOOTH, 100);
    SetBright("a", ETAVRIMEL_LIGHTTYPE_MAIN, 50, ETAVRIMEL_EFFECT_SMOOTH, 100);
    SetSceneColorFlow("a", ETAVRIMEL_LIGHTTYPE_MAIN, TavrimelCfInfo());
    SetName("a", "name");
    DiscoverDeviceByIP("10.0.0.1");
    setSegmentRgbColorEX("a", colors, 2, 3);
    setMusicData({"a"}, 1, 2, spectrum, 2);
    activeFxMode({{"a", {st_kivFxModeParam()}}});
    char key[32];
    // The key is 32 raw bytes without a terminator, hence the explicit length in the comparison
    // below. The fill pattern shows up even a single byte written by the refused request.
    std::memset(key, 'x', sizeof key);
    EchoClient client;
    SendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop"})", key);
    QCOMPARE(QByteArray(key, 32), QByteArray(32, 'x'));
    // Checked before the queries below, so it covers the commands and the relayed request only.
    QVERIFY(logs.lines().isEmpty());

    // Starting with one element makes both a cleared list and an appended one visible: either
    // would change the size from 1.
    std::list<TavrimelInfo> lights(1);
    QVERIFY(!GetTavrimelTopology(lights));
    QCOMPARE(lights.size(), size_t(1));
    QVERIFY(!BeginTavrimelDiscover(10));
    QVERIFY(!Check_DaemonConnectState());
    QVERIFY(!isKivDaemonConnecting());
}

// The second Init_KivDaemonConnect passes false and still answers true, but the first one's true
// stays in force. The proof is the discovery block, which goes on being written; an instance made
// with false leaves it alone.
void TestConnectExports::firstInitStaysAndDisposeTwiceOnlyLogs()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publishEndpoint(daemon);
    publishTopology(1);
    QVERIFY(Init_KivDaemonConnect(true));
    QVERIFY(Init_KivDaemonConnect(false));
    QCOMPARE(logs.count("Init_KivDaemonConnect", QtLog::LevelInfo), 2);
    QVERIFY(Check_DaemonConnectState());
    // Waiting for the idle value first makes sure that the worker is writing the block, so the
    // later "1" is a change caused by opening the window.
    QTRY_COMPARE(readBlock("KIV_DISCOVER_STATE"), QStringLiteral("0"));
    QVERIFY(!BeginTavrimelDiscover(0));
    QVERIFY(BeginTavrimelDiscover(1));
    QTRY_COMPARE(readBlock("KIV_DISCOVER_STATE"), QStringLiteral("1"));
    // The real clock runs here: the window lasts one second, and the long timeout only allows for
    // a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(readBlock("KIV_DISCOVER_STATE"), QStringLiteral("0"), 10000);
    // One connection after two calls shows that the second call did not start another instance
    // beside the first.
    QCOMPARE(daemon.connections, 1);

    Dispose_KivDaemonConnect();
    Dispose_KivDaemonConnect();
    // Each call logs, including the one that finds nothing to dispose. The call made by cleanup
    // comes after this count.
    QCOMPARE(logs.count("Dispose_KivDaemonConnect", QtLog::LevelInfo), 2);
    QVERIFY(!Check_DaemonConnectState());
    QTRY_COMPARE(daemon.disconnections, 1);
}

// The ids in the expected lines run from 1 to 10 without a gap, so the calls that must send
// nothing are checked too: setMusicData, activeFxMode and deactiveFxMode with empty containers may
// not use up an id. A call added in the middle shifts each id after it.
void TestConnectExports::exportsReachTheDaemon()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publishEndpoint(daemon);
    QVERIFY(Init_KivDaemonConnect(false));
    // Commands given while there is no connector are dropped, so sending has to wait for this.
    QTRY_VERIFY(isKivDaemonConnecting());

    // The duration of 30 goes out as 50, the least that is sent for this effect, and the
    // background light type turns the method into bg_set_power.
    SetPower("a", ETAVRIMEL_LIGHTTYPE_BG, true, ETAVRIMEL_EFFECT_SMOOTH, 30);
    // A null name is sent as an empty string, and the request still goes out.
    SetName("a", nullptr);
    unsigned char spectrum[] = {9, 8};
    setMusicData({}, 1, 2, spectrum, 2);
    // The repeated "a" is sent once: the dids become "a,b", joined into a single node.
    setMusicData({"a", "b", "a"}, 5, 100, spectrum, 2);
    // With a null pointer the length of 4 is ignored and the spectrum is an empty array.
    setMusicData({"a"}, 5, 100, nullptr, 4);
    activeFxMode({});
    deactiveFxMode({});
    deactiveFxMode({"a", "b", "a"});
    setSegmentRgbColor("a", nullptr, 3);
    unsigned int colors[] = {0x0000FF, 0};
    setSegmentRgbColor("a", colors, 0);
    // This array form and the list form below must give the same payload. The array's second
    // entry, 0, adds nothing to it: the result equals the single run of 0x0000FF with length 3.
    setSegmentRgbColorEX("a", colors, 2, 3);
    setSegmentRgbColorEX("a", std::list<std::pair<unsigned int, int>>{{0x0000FF, 3}});
    EchoClient client;
    char key[32];
    // The caller's id 70 does not reach the daemon. The library puts its own next id, 10, in its
    // place.
    SendKivRequest_JsonValue(&client, R"({"id":70,"method":"get_prop","did":"a"})", key);

    // Compared byte for byte. The keys stand in alphabetical order because QJsonObject keeps them
    // sorted.
    const QByteArrayList expected{
        R"({"id":1,"method":"bg_set_power","nodes":[{"did":"a","params":["on","smooth",50]}]})",
        R"({"id":2,"method":"set_name","nodes":[{"did":"a","params":[""]}]})",
        R"({"id":3,"method":"update_music_data","nodes":[{"did":"a,b","params":[{"level":100,"spectrum":[9,8],"sync_tick":5}]}]})",
        R"({"id":4,"method":"update_music_data","nodes":[{"did":"a","params":[{"level":100,"spectrum":[],"sync_tick":5}]}]})",
        R"({"id":5,"method":"deactivate_fx_mode","nodes":[{"did":"a,b","params":[]}]})",
        R"({"id":6,"method":"set_segment_rgb","nodes":[{"did":"a","params":[]}]})",
        R"({"id":7,"method":"set_segment_rgb","nodes":[{"did":"a","params":[]}]})",
        R"({"id":8,"method":"update_leds","nodes":[{"did":"a","params":["AAD/AAD/AAD/"]}]})",
        R"({"id":9,"method":"update_leds","nodes":[{"did":"a","params":["AAD/AAD/AAD/"]}]})",
        R"({"did":"a","id":10,"method":"get_prop"})",
    };
    QTRY_COMPARE(daemon.lines.size(), expected.size());
    QCOMPARE(daemon.lines, expected);

    // The reply comes back to the client, whose callback sends a request through the exports.
    daemon.reply(daemon.request(9), QJsonObject{{"result", QJsonArray{"on"}}});
    // Index 9 is the tenth line, the relayed request. Two waits follow, since the callback counts
    // the reply before it sends its own request.
    QTRY_COMPARE(client.replies.load(), 1);
    QTRY_COMPARE(daemon.lines.size(), expected.size() + 1);
    QVERIFY(daemon.lines.last().contains("from-callback"));
}

void TestConnectExports::topologyIsAppended()
{
    FakeDaemon daemon;
    QVERIFY(daemon.listen());
    publishEndpoint(daemon);
    publishTopology(3);
    QVERIFY(Init_KivDaemonConnect(false));
    // Each successful call appends, and QTRY_VERIFY may evaluate its expression more than once, so
    // the wait uses a list whose size is not checked.
    std::list<TavrimelInfo> scratch;
    QTRY_VERIFY(GetTavrimelTopology(scratch));
    // Two entries already there plus three lights give 5: the export adds to the list and does not
    // clear it.
    std::list<TavrimelInfo> lights(2);
    QVERIFY(GetTavrimelTopology(lights));
    QCOMPARE(lights.size(), size_t(5));
    QCOMPARE(lights.back().getDid(), std::string("light2"));

    // After the daemon's endpoint goes, the last copy stays readable.
    endpointBlock.reset();
    lights.clear();
    QVERIFY(GetTavrimelTopology(lights));
    QCOMPARE(lights.size(), size_t(3));
}

// Two threads keep calling exports while a third initialises and disposes ten times. A crash or a
// hang is the main thing this would show; the checks at the end make sure that connections really
// were made and answered meanwhile.
void TestConnectExports::initAndDisposeRaceWithCommands()
{
    FakeDaemon daemon;
    // Without answers the cycles that wait for a reply would run into their deadline.
    daemon.answerEveryRequest = true;
    QVERIFY(daemon.listen());
    publishEndpoint(daemon);
    publishTopology(2);

    std::atomic<bool> done{false};
    EchoClient client;
    const auto sender = [&done, &client]() {
        unsigned int colors[64];
        // The factor gives each colour its own value without a carry between bytes: the last one
        // is 63 * 0x030201 = 0xBD7E3F.
        for (unsigned int i = 0; i < 64; ++i)
            colors[i] = i * 0x030201;
        while (!done.load()) {
            SetPower("a", ETAVRIMEL_LIGHTTYPE_MAIN, true, ETAVRIMEL_EFFECT_SMOOTH, 100);
            setSegmentRgbColorEX("a", colors, 64, 5);
            SendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop","did":"a"})");
            // A fresh list for each round, because the export appends. Results are ignored here,
            // as the library may be in any state at this moment.
            std::list<TavrimelInfo> lights;
            GetTavrimelTopology(lights);
            Check_DaemonConnectState();
            isKivDaemonConnecting();
            BeginTavrimelDiscover(1);
            QThread::msleep(1);
        }
    };
    std::thread first(sender);
    std::thread second(sender);
    std::atomic<int> answeredCycles{0};
    std::thread lifecycle([&done, &client, &answeredCycles]() {
        for (int i = 0; i < 10; ++i) {
            Init_KivDaemonConnect(i % 2 == 0);
            // True for i = 0, 3, 6 and 9, which gives the 4 answered cycles expected at the end.
            if (i % 3 == 0) {
                // This cycle lasts until a reply came back over its own connection.
                const int before = client.replies.load();
                const QDeadlineTimer deadline(20000);
                while (client.replies.load() == before && !deadline.hasExpired())
                    QThread::msleep(1);
                answeredCycles += client.replies.load() > before ? 1 : 0;
            } else {
                // The others end at any moment of the start: before, during or after connecting.
                QThread::msleep(QRandomGenerator::global()->bounded(0, 150));
            }
            Dispose_KivDaemonConnect();
        }
        // Set after the last Dispose_KivDaemonConnect, so the senders also call into a library
        // that has been disposed for good.
        done = true;
    });
    // Waits before joining on purpose: QTRY keeps this thread's events going, and the fake daemon
    // made on this thread needs them to accept and answer. Joining first would leave the lifecycle
    // thread waiting for replies.
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 60000);
    lifecycle.join();
    first.join();
    second.join();
    QCOMPARE(answeredCycles.load(), 4);
    // Only a lower bound: the six short cycles may end before or after they connect.
    QVERIFY(daemon.connections >= 4);
    QVERIFY(!Check_DaemonConnectState());
}

// The exports use the fixed block names: a System V IPC namespace and a temporary folder of
// the test's own keep them apart from everything else running on the machine.
int main(int argc, char **argv)
{
    // unshare acts on the calling thread, and threads started later inherit the namespace, so this
    // has to come before anything that could start one.
    if (unshare(CLONE_NEWIPC) != 0) {
        std::perror("tst_connectexports: unshare(CLONE_NEWIPC) needs root");
        return 1;
    }
    // Declared before the application so that the folder is removed only after the application and
    // the test object are gone.
    QTemporaryDir tempDir;
    if (!tempDir.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    QCoreApplication app(argc, argv);
    TestConnectExports test;
    // The exit code is the number of failed tests, or 0 when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connectexports.moc"
