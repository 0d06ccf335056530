// Copies of the light cache that the daemon host kept aside are told of once, the newest first,
// and never the journals beside them or anything else in the folder.

#include "kivapprunmgr/kivappdamagedlightcachenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using TavrimelApp::KivAppDamagedLightCacheNotice;

namespace {

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TstKivAppDamagedLightCacheNotice : public QObject
{
    Q_OBJECT

private slots:
    void newestUntoldCopyIsTakenOnce_data();
    void newestUntoldCopyIsTakenOnce();
    void aLaterCopyIsToldAgain();
    void toastNamesTheCopyBesideAnotherNotice();
    void cleanup() { TavrimelApp::disposeAppToast(); }
};

void TstKivAppDamagedLightCacheNotice::newestUntoldCopyIsTakenOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expected");

    const QString a = QStringLiteral("kivlocalcache.db3.damaged-20261201-101010");
    const QString b = QStringLiteral("kivlocalcache.db3.damaged-20261214-080000");
    QTest::newRow("nothing kept") << QStringList{QStringLiteral("kivlocalcache.db3")} << QString() << QString();
    QTest::newRow("one copy") << QStringList{QStringLiteral("kivlocalcache.db3"), a} << QString() << a;
    QTest::newRow("the newest of two") << QStringList{b, a} << QString() << b;
    QTest::newRow("same second, numbered")
        << QStringList{b, b + QStringLiteral("-2"), b + QStringLiteral("-10")} << QString() << b + QStringLiteral("-10");
    QTest::newRow("journals are no copies")
        << QStringList{a, b + QStringLiteral("-journal"), b + QStringLiteral("-wal"), b + QStringLiteral("-shm")} << QString() << a;
    QTest::newRow("other names")
        << QStringList{QStringLiteral("kivlocalcache.db3.damaged-yesterday"), QStringLiteral("kivapplocalcache.db3.damaged-20261214-080000"),
                       QStringLiteral("kivlocalcache.db3.damaged-20261214-0800001")}
        << QString() << QString();
    QTest::newRow("told already") << QStringList{a, b} << b << QString();
    QTest::newRow("newer than the marker") << QStringList{a, b} << a << b;
    QTest::newRow("told one removed since") << QStringList{a} << b << QString();
    QTest::newRow("marker not ours") << QStringList{a} << QStringLiteral("<b>anything</b>") << a;
}

void TstKivAppDamagedLightCacheNotice::newestUntoldCopyIsTakenOnce()
{
    QFETCH(QStringList, files);
    QFETCH(QString, marker);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : files)
        QVERIFY(touch(folder.filePath(name)));
    if (!marker.isEmpty()) {
        QFile file(folder.filePath(QStringLiteral("kivlocalcache.db3.told")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(marker.toUtf8());
    }

    KivAppDamagedLightCacheNotice notice(folder.path());
    QCOMPARE(notice.takeUntold(), expected.isEmpty() ? QString() : folder.filePath(expected));
    QCOMPARE(notice.takeUntold(), QString());
    QCOMPARE(KivAppDamagedLightCacheNotice(folder.path()).takeUntold(), QString());
    // The copies stay where the daemon host put them.
    for (const QString &name : files)
        QVERIFY2(QFile::exists(folder.filePath(name)), qPrintable(name));
}

void TstKivAppDamagedLightCacheNotice::aLaterCopyIsToldAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000"));
    QVERIFY(touch(first));
    KivAppDamagedLightCacheNotice notice(folder.path());
    QCOMPARE(notice.takeUntold(), first);
    const QString second = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-1"));
    QVERIFY(touch(second));
    QCOMPARE(notice.takeUntold(), second);
    QCOMPARE(notice.takeUntold(), QString());
}

void TstKivAppDamagedLightCacheNotice::toastNamesTheCopyBesideAnotherNotice()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000"));
    QVERIFY(touch(copy));
    TavrimelApp::showAppToastFor(QStringLiteral("Your scenes could not be read."), TavrimelApp::AppToastWarning, 10);
    QTRY_VERIFY(TavrimelApp::getAppToast()->isVisible());

    QVERIFY(KivAppDamagedLightCacheNotice(folder.path()).tell());
    const QString shown = TavrimelApp::getAppToast()->text();
    QVERIFY2(shown.startsWith(QStringLiteral("Your scenes could not be read.\n")), qPrintable(shown));
    QVERIFY2(shown.endsWith(KivAppDamagedLightCacheNotice::message(copy)), qPrintable(shown));
    // The path reads left to right in any language's sentence.
    QVERIFY(shown.contains(TavrimelApp::getLeftToRightText(copy)));
    // However long the path, the notice stays on the screen, wrapped.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(TavrimelApp::getAppToast()->geometry()),
             qPrintable(QStringLiteral("%1 px wide on a screen of %2").arg(TavrimelApp::getAppToast()->width()).arg(screen.width())));
    const QLabel *label = TavrimelApp::getAppToast()->findChild<QLabel *>();
    QVERIFY2(label->height() >= label->heightForWidth(label->width()), "every line of the notice shown");
    QVERIFY(TavrimelApp::getAppToast()->grab().save(KivTest::screenshotPath(QStringLiteral("damaged_notices_toast.png"))));
    QVERIFY(!KivAppDamagedLightCacheNotice(folder.path()).tell());

    // A short message keeps to one line.
    const QString shortText = QStringLiteral("The export is done");
    TavrimelApp::showAppToastFor(shortText, TavrimelApp::AppToastWarning, 10);
    QVERIFY2(label->width() > QFontMetrics(label->font()).horizontalAdvance(shortText),
             qPrintable(QStringLiteral("%1 px for the text").arg(label->width())));
}

QTEST_MAIN(TstKivAppDamagedLightCacheNotice)
#include "tst_kivappdamagedlightcachenotice.moc"
