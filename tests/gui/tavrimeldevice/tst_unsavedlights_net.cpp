// The daemon host's data home on a small private tmpfs that fills up: a rename the host answered
// "ok" to but could not save reaches the program's toast once, and is saved once space returns.

#include "devicetestrig.h"
#include "kivdaemonconnectlib.h"
#include "testfiles.h"
#include "testlan.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlDatabase>
#include <QSqlQuery>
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

QString findFile(const QString &folder, const QString &name)
{
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// A column of the light's row in the cache file; an invalid value while there is none.
QVariant cachedColumn(const QString &cache, const QString &did, const QString &column)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(cache);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT %1 FROM dbtavrimeltopology WHERE did = ?").arg(column));
            query.addBindValue(did);
            if (query.exec() && query.next())
                value = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return value;
}

int cachedRegistered(const QString &cache, const QString &did)
{
    const QVariant value = cachedColumn(cache, did, QStringLiteral("registered"));
    return value.isValid() ? value.toInt() : -1;
}

QString cachedName(const QString &cache, const QString &did)
{
    return cachedColumn(cache, did, QStringLiteral("name")).toString();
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
    // Only a registered light has a session and a row in the cache that a rename changes.
    const QString did = rig.dids.at(DeviceTestRig::Strip);
    TavrimelDeviceAppInfo *strip = rig.model(DeviceTestRig::Strip);
    QVERIFY(strip);
    strip->setRegistered(true);
    QTRY_VERIFY_WITH_TIMEOUT(strip->isConnected(), kLongWaitMs);
    const QString cache = findFile(dataHome(), QStringLiteral("kivlocalcache.db3"));
    QVERIFY2(!cache.isEmpty(), "the host's light cache");
    QTRY_COMPARE_WITH_TIMEOUT(cachedRegistered(cache, did), 1, kLongWaitMs);
    const int toastsBefore = rig.deviceHost.calls().filter(QStringLiteral("toast:")).size();
    const auto toasts = [this, toastsBefore]() {
        return rig.deviceHost.calls().filter(QStringLiteral("toast:")).mid(toastsBefore);
    };

    QVERIFY2(KivTest::fillUp(filler()), "filling the host's data home");
    QString message;
    QVERIFY2(bridge->setLightName(did, QStringLiteral("Kept nowhere"), message), qPrintable(message));
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Strip).value("name").toString(), QStringLiteral("Kept nowhere"),
                              kLongWaitMs);
    const QString told = QStringLiteral("toast:%1:%2:%3")
                             .arg(KivAppDaemonConnectRunMgr::unsavedLightsMessage(cache))
                             .arg(AppToastWarning)
                             .arg(KivAppDaemonConnectRunMgr::UnsavedLightsToastSeconds);
    QTRY_COMPARE_WITH_TIMEOUT(toasts(), QStringList{told}, kLongWaitMs);

    // Space again: the retry saves the name, the bridge logs it and tells no more.
    QVERIFY(QFile::remove(filler()));
    const QString savedAgain = QStringLiteral("the daemon saved its light cache again");
    QTRY_VERIFY_WITH_TIMEOUT(rig.logs.countExact(savedAgain) == 1, kLongWaitMs);
    QCOMPARE(toasts(), QStringList{told});
    DisposeTavrimelConnectRunMgr();
    // What the next start reads.
    QVERIFY2(rig.host.stop(), qPrintable(rig.host.lastError()));
    QCOMPARE(cachedName(cache, did), QStringLiteral("Kept nowhere"));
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
