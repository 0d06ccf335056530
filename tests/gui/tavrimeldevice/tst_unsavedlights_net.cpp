// The daemon host's home on a small private tmpfs that fills up: a rename the host answered
// "ok" for but could not save reaches the program's toast once, and is saved once space returns.

#include "devicetestrig.h"
#include "kivdaemonconnectlib.h"
#include "testlan.h"

#include <QDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

constexpr int kLongWaitMs = 60000;

// Fills the file system that holds `path` until a write fails for want of space.
bool fillUp(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'f');
    while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace

class TestUnsavedLightsNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failedRenameSaveIsToldOnce();

private:
    QString dataHome() const { return rig.home.path() + QStringLiteral("/data"); }
    QString filler() const { return dataHome() + QStringLiteral("/filler"); }

    DeviceTestRig rig;
    bool mounted = false;
};

void TestUnsavedLightsNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(QDir().mkpath(dataHome()));
    mounted = ::mount("tmpfs", QFile::encodeName(dataHome()).constData(), "tmpfs", 0, "size=512k,mode=0700") == 0;
    QVERIFY2(mounted, "a private tmpfs for the host's data home");
    QString error;
    QVERIFY2(rig.start(error), qPrintable(error));
}

void TestUnsavedLightsNet::cleanupTestCase()
{
    QVERIFY(rig.stop());
    if (mounted)
        ::umount2(QFile::encodeName(dataHome()).constData(), MNT_DETACH);
}

void TestUnsavedLightsNet::failedRenameSaveIsToldOnce()
{
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    QVERIFY(bridge);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(bridge->beginDiscover(60));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), 3, kLongWaitMs);
    const QString did = rig.dids.at(DeviceTestRig::Strip);
    const auto toasts = [this]() { return rig.deviceHost.calls().filter(QStringLiteral("toast:")); };
    QVERIFY(toasts().isEmpty());

    QVERIFY2(fillUp(filler()), "filling the host's data home");
    QString message;
    QVERIFY2(bridge->setLightName(did, QStringLiteral("Kept nowhere"), message), qPrintable(message));
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Strip).value("name").toString(), QStringLiteral("Kept nowhere"),
                              kLongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(toasts().size(), 1, kLongWaitMs);
    QVERIFY2(toasts().first().contains(dataHome()), qPrintable(toasts().first()));

    // Space again: the retry saves the name and the toast is not repeated.
    QVERIFY(QFile::remove(filler()));
    const QString savedAgain = QStringLiteral("the daemon saved its light cache again");
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(savedAgain) == 1, kLongWaitMs);
    QCOMPARE(toasts().size(), 1);
    DisposeTavrimelConnectRunMgr();
}

int main(int argc, char **argv)
{
    // A mount namespace of the test's own, taken while it is one thread: the tmpfs and the
    // host it starts see it, the machine does not.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::perror("a private mount namespace needs root");
        return 2;
    }
    return KivTest::execInPrivateTempFolder<TestUnsavedLightsNet>(argc, argv);
}
#include "tst_unsavedlights_net.moc"
