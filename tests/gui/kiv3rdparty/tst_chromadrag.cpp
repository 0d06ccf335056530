// A real drag in the Chroma dialog on a display: segments 3 and 4 of the strip, dragged with the
// pointer (xdotool) onto zone C, move there; the row's marks and label follow.

#include "privatedatahome.h"
#include "chromatestsupport.h"

#include "pointerdrag.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using ChromaTest::zonesOf;

// Performs one drag through an open dialog, then rejects the dialog and checks that segments 3 and
// 4 are back beside 5 in zone A. The rig is started and reset once before the test and stopped
// after it, so the starting zones depend on that reset. Checks on the drop run inside the callback
// given to runDialog, while the dialog is open; checks on the rejection run after it returns.
class TestChromaDrag : public QObject
{
    Q_OBJECT

    ChromaTest::ChromaRig rig;
    KitDoubles doubles;
    QTranslator english;

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        initAppFont();
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
        QString error;
        QVERIFY2(rig.start(error), qPrintable(error));
        QVERIFY(rig.reset());
    }

    void cleanupTestCase() { QVERIFY(rig.stop()); }

    void dragOntoZoneC()
    {
        TestMainWindow window(QRect(20, 20, 1600, 1000));
        ChromaTest::QuestionAnswerer answerer;
        KivChromaOptionDialog dialog(&rig.info, rig.cache());
        const QString strip = rig.strip();
        bool dragged = false;
        rig.runDialog(dialog, &window.window, [&](KivChromaOptionDialog *content) {
            KivChromaDeviceSelectCtrl *row = ChromaTest::row(content, strip);
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
            QTRY_VERIFY(row->currentView() && row->currentView()->isVisible());
            KivDeviceSegmentSelectView *view = row->currentView();
            QTest::qWait(300);
            // Checking segment 3 first makes the drag that starts on segment 4 carry both, so
            // A:3,4,5 becomes A:5 and C:3,4.
            view->segmentItem(3)->setChecked(true);
            const QPoint from = ChromaTest::segmentOnScreen(view, 4);
            KivChromaGroupDropFrame *zoneC = ChromaTest::zoneFrame(content, QStringLiteral("C"));
            QVERIFY(zoneC);
            KivTest::PointerDrag drag(from, zoneC->mapToGlobal(zoneC->rect().center()), [zoneC] { return zoneC->isDragHovered(); });
            QTRY_VERIFY_WITH_TIMEOUT(drag.done(), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(zonesOf(*rig.cache(), strip), QStringLiteral("A:5 B: C:3,4 D:"), 15000);
            QTRY_COMPARE(row->getConfigLabel()->text(), ChromaTest::addedLabel({"A", "C"}));
            QCOMPARE(view->segmentItem(3)->getMark(), QStringLiteral("C"));
            QCOMPARE(view->segmentItem(5)->getMark(), QStringLiteral("A"));
            QTest::qWait(200);
            QVERIFY(content->host()->grab().save(KivTest::screenshotPath(QStringLiteral("chroma-after-drag.png"))));
            // A failed check inside the lambda returns from the lambda alone. This flag, set after
            // the last check, lets the test function notice a run that was cut short.
            dragged = true;
            content->reject();
        });
        QVERIFY(dragged);
        QCOMPARE(answerer.questions, 1);
        // The cache already held C:3,4 while the dialog was open, so this shows that reject()
        // takes the move back.
        QCOMPARE(zonesOf(*rig.cache(), strip), QStringLiteral("A:3,4,5 B: C: D:"));
    }
};

KIV_TEST_MAIN_PRIVATE_DATA(TestChromaDrag)

#include "tst_chromadrag.moc"
