// The parts of the UDP light session that need no network: reading the discovery reply,
// the support rules, the refusals of a session that is not running, and the end of a process
// whose session can bind no port.

#include "kivudplight.h"
#include "logcapture.h"
#include "tavrimeldiscovermsg.h"

#include <QProcess>
#include <QtTest>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

using KivDaemonLib::KivUdpLight;
using KivDaemonLib::TavrimelDiscoverMsg;

namespace {

QByteArray reply(const QStringList &headers)
{
    return ("HTTP/1.1 200 OK\r\n" + headers.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}

constexpr char kBindNowhereArg[] = "--bind-nowhere";
constexpr char kLoopEndedText[] = "event loop ended";

// From here on every bind of this process, on any thread started later, fails as if the port
// were taken. A test fixture, not a sandbox: only the native system call is matched.
bool refuseEveryBind()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_bind, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EADDRINUSE & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A host that starts one session and connects nothing to it: the session's own exit request is
// all that can end the event loop.
int runSessionThatBindsNowhere()
{
    if (!refuseEveryBind()) {
        QTextStream(stderr) << "cannot refuse binds: " << qt_error_string(errno) << Qt::endl;
        return 2;
    }
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply({"id: 0x1d", "support: chroma udp_sess_new", "model: color4",
                                  "Location: tavrimel://127.0.0.1:55443"}));
    KivUdpLight light;
    QString error;
    if (!light.parseFromDiscoverMsg(msg, error) || !light.isSupportUdp(error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 2;
    }
    // 38000 + 27536 is 0 modulo 65536: the session starts on any free port, where its third
    // failure gives up, so the test waits for three tries, not ten.
    light.setId(27536);
    light.startLight();
    const int code = QCoreApplication::exec();
    QTextStream(stdout) << kLoopEndedText << ' ' << code << Qt::endl;
    return code;
}

} // namespace

class TestKivUdpLight : public QObject
{
    Q_OBJECT

private slots:
    void fillsFromDiscoveryReply();
    void missingAttributes();
    void udpSupport_data();
    void udpSupport();
    void notRunningRefusesCommands();
    void switchStatusOfTheMethodsLightType();
    void switchStatusOfAGivenRecord();
    void bindingNowhereEndsTheEventLoop();
};

void TestKivUdpLight::fillsFromDiscoveryReply()
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply({"id: 0x00000000beef ", "support: get_prop set_power bg_set_power chroma udp_sess_new",
                                  "model: norv1", "Location: tavrimel://10.77.0.12:55443"}));
    KivUdpLight light;
    QString error;
    QVERIFY(light.parseFromDiscoverMsg(msg, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(light.getDid(), QStringLiteral("0x00000000beef"));
    QCOMPARE(light.getName(), QString());
    QCOMPARE(light.getIp(), QStringLiteral("10.77.0.12"));
    QCOMPARE(light.getPort(), quint16(55443));
    QVERIFY(light.isSupportUdp(error));
    const Tavrimel::TavrimelInfo info = light.getInfo();
    QCOMPARE(info.getModel(), std::string("norv1"));
    QCOMPARE(info.getDeviceType(), 2);
    QCOMPARE(info.getLightType(), 2);
    QCOMPARE(info.getActionInfoCount(), 2u);

    Tavrimel::TavrimelInfo user;
    user.setId(12);
    user.setName("desk");
    user.setAllowCtrl(3);
    user.setRegistered(true);
    light.updateUserInfo(user);
    QCOMPARE(light.getId(), quint16(12));
    QVERIFY(light.isRegistered());
    QCOMPARE(light.getInfo().getName(), std::string("desk"));
    QCOMPARE(light.getName(), QString());
}

void TestKivUdpLight::missingAttributes()
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply({"id: 7", "name: lamp", "support: chroma"}));
    KivUdpLight light;
    QString error;
    QVERIFY(!light.parseFromDiscoverMsg(msg, error));
    QVERIFY2(error.startsWith(QStringLiteral("parseFromDiscoverMsg [failed] [HTTP/1.1 200 OK\r\nid:7")), qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("] lack attributes: model, Location")), qPrintable(error));
    QCOMPARE(light.getDid(), QStringLiteral("7"));
    QCOMPARE(light.getName(), QStringLiteral("lamp"));
}

void TestKivUdpLight::udpSupport_data()
{
    QTest::addColumn<QString>("support");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<int>("udpType");
    QTest::newRow("session names") << "udp_chroma_sess_new udp_sess_new" << true << 2;
    QTest::newRow("plain names") << "udp_chroma_sess_new udp_new" << true << 1;
    QTest::newRow("chroma only") << "chroma" << true << 2;
    QTest::newRow("no chroma") << "udp_sess_new set_power" << false << 2;
    QTest::newRow("case matters") << "Chroma udp_new" << false << 2;
}

void TestKivUdpLight::udpSupport()
{
    QFETCH(QString, support);
    QFETCH(bool, supported);
    QFETCH(int, udpType);
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(reply({"id: 9", "name: hall", "support: " + support, "model: color4",
                                  "Location: tavrimel://10.77.0.13:55443"}));
    KivUdpLight light;
    QString error;
    QVERIFY(light.parseFromDiscoverMsg(msg, error));
    QCOMPARE(light.isSupportUdp(error), supported);
    QCOMPARE(light.getUdpType(), udpType);
    if (!supported)
        QCOMPARE(error, QStringLiteral("[9][hall] is not supportUDP"));
}

void TestKivUdpLight::notRunningRefusesCommands()
{
    LogCapture logs;
    QVERIFY(logs.start());
    KivUdpLight light;
    light.setRegistered(true);
    QCOMPARE(light.sendMsg_command(QStringLiteral("set_power"), QJsonArray{QStringLiteral("on")}), -1);
    QSignalSpy sent(&light, &KivUdpLight::on_sendMsg_command_set);
    light.ctrlMsg_command_set(QStringLiteral("set_power"), QJsonArray{QStringLiteral("on")});
    QCOMPARE(sent.count(), 0);
    QCOMPARE(logs.count(QStringLiteral("sendMsg_command_set faild : is not allowed send cmd msg"), QtLog::LevelError), 1);
    QVERIFY(!light.isAllowSendCmd());
    QVERIFY(!light.isUdpConnected());
    Tavrimel::TavrimelInfo out;
    QVERIFY(light.getLightInfo(out));
}

// A command is recorded for the light type its method names, its colour temperature brought
// within the limits of that light type's record.
void TestKivUdpLight::switchStatusOfTheMethodsLightType()
{
    KivUdpLight light;
    light.updateInfo([](Tavrimel::TavrimelInfo &info) {
        info.setLightType(Tavrimel::LIGHT_TYPE_BG);
        info.getActionInfo(0)->setMaxCt(6500);
        info.getActionInfo(1)->setMaxCt(4000);
    });
    QJsonArray params{9000};
    light.updateSwitchStatus(QStringLiteral("bg_set_ct_abx"), params);
    QCOMPARE(params, QJsonArray{4000});
    KivUdpLight::SwitchStatus status;
    QVERIFY(light.getSwitchStatus(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG, status));
    QCOMPARE(status.ct, 4000);
    QCOMPARE(status.power, -1);
    QVERIFY(!light.getSwitchStatus(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, status));
}

// A record the caller holds follows the same rules, clamped by the light's limits, and the
// session's own records stay as they were.
void TestKivUdpLight::switchStatusOfAGivenRecord()
{
    KivUdpLight light;
    light.updateInfo([](Tavrimel::TavrimelInfo &info) {
        info.setLightType(Tavrimel::LIGHT_TYPE_BG);
        info.getActionInfo(1)->setMaxCt(4000);
    });
    KivUdpLight::SwitchStatus status;
    status.power = 1;
    status.checkCount = 3;
    QJsonArray bright{50};
    light.updateSwitchStatus(QStringLiteral("set_bright"), bright, &status);
    QCOMPARE(status.bright, 50);
    QCOMPARE(status.power, -1);
    QCOMPARE(status.checkCount, 0);
    QJsonArray ct{9000};
    light.updateSwitchStatus(QStringLiteral("bg_set_ct_abx"), ct, &status);
    QCOMPARE(ct, QJsonArray{4000});
    QCOMPARE(status.ct, 4000);
    QCOMPARE(status.bright, 50);
    light.updateSwitchStatus(QStringLiteral("set_bright"), bright, nullptr);
    KivUdpLight::SwitchStatus own;
    QVERIFY(!light.getSwitchStatus(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG, own));
    QVERIFY(!light.getSwitchStatus(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, own));
}

// Whoever hosts the library, a session that can bind no port ends the process's event loop with
// code 0, from the application's thread.
void TestKivUdpLight::bindingNowhereEndsTheEventLoop()
{
    QProcess host;
    host.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBindNowhereArg)});
    QVERIFY2(host.waitForStarted(10000), "the host process's start");
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished(10000);
        QFAIL("the host's event loop did not end after the session's bind failures");
    }
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
    const QByteArray output = host.readAllStandardOutput().trimmed();
    QVERIFY2(output.endsWith(QByteArray(kLoopEndedText) + " 0"), output.constData());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kBindNowhereArg) == 0)
        return runSessionThatBindsNowhere();
    TestKivUdpLight test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kivudplight.moc"
