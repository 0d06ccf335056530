// The Chroma option dialog in the test LAN, with the run-option cache that owns the zones: row
// labels, menu choices, drops of every kind, cancel, save, and a drop before the zones exist.

#include "privatedatahome.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "chromatestsupport.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctions.h"
#include "qtcommonlib.h"
#include "testfiles.h"

#include <QFile>
#include <QLabel>
#include <QtTest>

using namespace TavrimelApp;
using ChromaTest::zonesOf;
using ThirdPartyTest::ThirdPartyLan;

using ChromaTest::ChromaFlag;

// Each test starts from the state that init() restores: the strip's segments 3, 4 and 5 saved in
// zone A, the strip and one bulb flagged. Checks inside the action see the dialog's live edits in
// the cache; checks after runDialog() see what cancelling or saving left behind.
class TestChromaDialog : public QObject
{
    Q_OBJECT

    ChromaTest::ChromaRig rig;
    // A reference into rig, as is info below, so rig has to be declared before both.
    ThirdPartyLan &lan = rig.lan;
    KitDoubles doubles;
    std::unique_ptr<TestMainWindow> window;
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo &info = rig.info;
    std::unique_ptr<ChromaTest::QuestionAnswerer> answerer;

    KivAppChromaGroupRunCache *cache() const { return rig.cache(); }
    QString strip() const { return rig.strip(); }

    // Blocks in the modal dialog and returns its result, 0 after reject() and 1 after accept().
    // The action may therefore capture a test's locals by reference.
    int runDialog(KivChromaOptionDialog &dialog, std::function<void(KivChromaOptionDialog *)> action)
    {
        return rig.runDialog(dialog, &window->window, action);
    }

    // Hands the text straight to the zone's frame without a mouse drag. A zone name that no frame
    // carries drops nothing.
    void drop(KivChromaOptionDialog *dialog, const QString &zone, const QString &text)
    {
        for (KivChromaGroupDropFrame *frame : dialog->getOptionFrame()->getDropFrames()) {
            if (frame->getZoneName() == zone)
                frame->onDropText(text);
        }
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QString error;
        QVERIFY2(rig.start(error), qPrintable(error));
        window = std::make_unique<TestMainWindow>(QRect(40, 40, 1400, 940));
    }

    void cleanupTestCase()
    {
        // The window goes first, while the run-option cache and the lights still exist; rig.stop()
        // then ends both.
        window.reset();
        QVERIFY(rig.stop());
    }

    void init()
    {
        QVERIFY(rig.reset());
        // A new answerer for each test starts the count of questions at zero.
        answerer = std::make_unique<ChromaTest::QuestionAnswerer>();
    }

    void openingSelection()
    {
        KivChromaOptionDialog dialog(&info, cache());
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            // The bulb carries the flag too, but has no segment in a zone, so only the strip
            // counts as selected at opening.
            QCOMPARE(content->flaggedIdsAtOpening(), QStringList{strip()});
            QVERIFY(ChromaTest::row(content, strip())->isChecked());
            QVERIFY(!ChromaTest::row(content, lan.id(ThirdPartyLan::Bulb))->isChecked());
            QCOMPARE(ChromaTest::row(content, strip())->getConfigLabel()->text(), ChromaTest::addedLabel({"A"}));
            QVERIFY(!content->isChanged());
            content->reject();
        });
        // Nothing was edited, so rejecting closes the dialog without a question.
        QCOMPARE(answerer->questions, 0);
        QCOMPARE(dialog.title(), QStringLiteral("Razer Chroma"));
        QCOMPARE(dialog.ctrlFlag(), ChromaFlag);
    }

    // Segments 3-4 dropped on C: the row names only C when nothing stays in A, else A and C.
    void dropLabels_data()
    {
        QTest::addColumn<QList<int>>("moved");
        QTest::addColumn<QString>("zones");
        QTest::addColumn<QStringList>("label");
        QTest::newRow("only C") << QList<int>{3, 4, 5} << "A: B: C:3,4,5 D:" << QStringList{"C"};
        // Segment 5 isn't moved and stays in A, so the label has to name both zones.
        QTest::newRow("A and C") << QList<int>{3, 4} << "A:5 B: C:3,4 D:" << QStringList{"A", "C"};
    }

    void dropLabels()
    {
        QFETCH(QList<int>, moved);
        QFETCH(QString, zones);
        QFETCH(QStringList, label);
        KivChromaOptionDialog dialog(&info, cache());
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            drop(content, QStringLiteral("C"), serializeDeviceStripIndexsJson(strip(), moved.toVector()));
            KivChromaDeviceSelectCtrl *row = ChromaTest::row(content, strip());
            // The handler is called directly, so the label is read after it has run.
            row->onSegmentSelectChanged();
            QCOMPARE(zonesOf(*cache(), strip()), zones);
            QCOMPARE(row->getConfigLabel()->text(), ChromaTest::addedLabel(label));
            QVERIFY(content->isChanged());
            content->reject();
        });
        // Rejecting with unsaved edits asks once; the answer "no" still closes the dialog and
        // brings the saved zones back.
        QCOMPARE(answerer->questions, 1);
        QCOMPARE(zonesOf(*cache(), strip()), QStringLiteral("A:3,4,5 B: C: D:"));
    }

    // Texts starting with "strip:" or "unknown:" are shorthand that drops() turns into a real
    // payload; the others are dropped as they stand.
    void drops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zones");
        // Segments 0 and 9 are the first and last of the strip's ten and were in no zone, so A
        // keeps its own.
        QTest::newRow("our payload") << "strip:0,9" << "A:3,4,5 B:0,9 C: D:";
        QTest::newRow("foreign JSON") << R"({"deviceId":"x","indexes":[1]})" << "A:3,4,5 B: C: D:";
        QTest::newRow("unknown light") << "unknown:1" << "A:3,4,5 B: C: D:";
        // One bad index refuses the whole drop: 2 is valid, but isn't added to B either.
        QTest::newRow("index out of range") << "strip:2,10" << "A:3,4,5 B: C: D:";
        QTest::newRow("negative index") << "strip:-1" << "A:3,4,5 B: C: D:";
        QTest::newRow("plain text") << "hello" << "A:3,4,5 B: C: D:";
    }

    void drops()
    {
        QFETCH(QString, text);
        QFETCH(QString, zones);
        // For example, "strip:0,9" becomes the strip's id with the indexes 0 and 9, while
        // "unknown:1" gets an id that belongs to no light here.
        if (text.startsWith(QLatin1String("strip:")) || text.startsWith(QLatin1String("unknown:"))) {
            const QStringList parts = text.split(QLatin1Char(':'));
            QVector<int> indexes;
            for (const QString &index : parts.at(1).split(QLatin1Char(',')))
                indexes << index.toInt();
            text = serializeDeviceStripIndexsJson(parts.at(0) == QLatin1String("strip") ? strip() : QStringLiteral("0x0badbeef"),
                                                  indexes);
        }
        KivChromaOptionDialog dialog(&info, cache());
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            drop(content, QStringLiteral("B"), text);
            QCOMPARE(zonesOf(*cache(), strip()), zones);
            content->reject();
        });
    }

    void menuChoiceMovesSegments()
    {
        KivChromaOptionDialog dialog(&info, cache());
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            KivChromaDeviceSelectCtrl *row = ChromaTest::row(content, strip());
            KivDeviceSegmentSelectView *view = row->currentView();
            QVERIFY(view);
            // Segment 4 is in A and 7 is in no zone, so one choice covers both a move and an
            // addition: A keeps 3 and 5, D gets 4 and 7.
            for (int segment : {4, 7})
                view->segmentItem(segment)->setChecked(true);
            row->applySelectedSegments(QStringLiteral("D"));
            QCOMPARE(zonesOf(*cache(), strip()), QStringLiteral("A:3,5 B: C: D:4,7"));
            QCOMPARE(row->getConfigLabel()->text(), ChromaTest::addedLabel({"A", "D"}));
            content->reject();
        });
    }

    // Cancel after edits (zones and a row's flag): the question is answered "no".
    void cancelRestores()
    {
        KivChromaOptionDialog dialog(&info, cache());
        const int result = runDialog(dialog, [&](KivChromaOptionDialog *content) {
            drop(content, QStringLiteral("B"), serializeDeviceStripIndexsJson(strip(), {1, 2}));
            // Unchecking is only an edit of the dialog until it is saved, so the light's model
            // must still carry the flag after the cancel.
            ChromaTest::row(content, strip())->setChecked(false);
            QVERIFY(content->isChanged());
            content->reject();
        });
        QCOMPARE(result, 0);
        QCOMPARE(answerer->questions, 1);
        QCOMPARE(zonesOf(*cache(), strip()), QStringLiteral("A:3,4,5 B: C: D:"));
        // The restored zones equal the saved ones, so the cache must not report anything left to
        // save.
        QVERIFY(!cache()->isCacheChanged());
        QVERIFY(lan.model(ThirdPartyLan::Strip)->hasAllowCtrlFlag(ChromaFlag));
    }

    // Save: the flags of the checked rows, then the zones into their file.
    void saveWritesZonesAndFlags()
    {
        const QString file = KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache/kivchroma.kivlocal"));
        // init() has already saved the zones once; with that file removed, finding it later proves
        // that the dialog's own save wrote it.
        QFile::remove(file);
        KivChromaOptionDialog dialog(&info, cache());
        const int result = runDialog(dialog, [&](KivChromaOptionDialog *content) {
            // Segments 8 and 9 were in no zone, so C gains them and A stays as it was.
            drop(content, QStringLiteral("C"), serializeDeviceStripIndexsJson(strip(), {8, 9}));
            KivChromaDeviceSelectCtrl *bulbRow = ChromaTest::row(content, lan.id(ThirdPartyLan::Bulb));
            QVERIFY(!bulbRow->isChecked());
            content->accept();
        });
        QCOMPARE(result, 1);
        QVERIFY(QFile::exists(file));
        // A second cache parses the file, so the comparison shows what was written and not what
        // the live cache holds.
        KivAppChromaGroupRunCache reread;
        QVERIFY(reread.parseFromProtoData(KivTest::readFile(file)));
        QCOMPARE(zonesOf(reread, strip()), QStringLiteral("A:3,4,5 B: C:8,9 D:"));
        QVERIFY(!cache()->isCacheChanged());
        // The bulb carried the flag without a zone: saving takes the flag away.
        QTRY_VERIFY_WITH_TIMEOUT(!lan.flagInTopology(ThirdPartyLan::Bulb, ChromaFlag), ThirdPartyTest::LongWaitMs);
        // Read after the wait for the bulb's flag to go, so it shows that the same save left the
        // strip's flag in place.
        QVERIFY(lan.flagInTopology(ThirdPartyLan::Strip, ChromaFlag));
    }

    // Unchecking a row keeps its zones; its marks stay.
    void uncheckingKeepsZones()
    {
        KivChromaOptionDialog dialog(&info, cache());
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            KivChromaDeviceSelectCtrl *row = ChromaTest::row(content, strip());
            QTest::mouseClick(row->getCheckBox(), Qt::LeftButton);
            QTRY_VERIFY(!row->isChecked());
            // The label follows the zones and not the check box, so it still names A.
            QCOMPARE(row->getConfigLabel()->text(), ChromaTest::addedLabel({"A"}));
            QCOMPARE(zonesOf(*cache(), strip()), QStringLiteral("A:3,4,5 B: C: D:"));
            content->reject();
        });
    }

    void dropBeforeZonesExist()
    {
        // This cache has never parsed any data, so it holds no zone that could take a segment.
        KivAppChromaGroupRunCache empty;
        KivChromaOptionDialog dialog(&info, &empty);
        // Remembers how many lines were logged so far, so that only a message from this drop can
        // satisfy the check below.
        const int from = lan.rig.logs.lines().size();
        runDialog(dialog, [&](KivChromaOptionDialog *content) {
            drop(content, QStringLiteral("A"), serializeDeviceStripIndexsJson(strip(), {1}));
            QVERIFY(empty.isCacheEmpty());
            content->reject();
        });
        QVERIFY(lan.rig.logs.lines().mid(from).contains(QStringLiteral("setDeviceRefChromaGroup failed: group count = 0")));
        // The zone names are listed even by an empty cache, so the text shows four zones without
        // segments.
        QCOMPARE(zonesOf(empty, strip()), QStringLiteral("A: B: C: D:"));
    }
};

// The zones file lies under the program's data path, so the private data folder keeps saving and
// removing it away from the user's own file.
KIV_TEST_MAIN_PRIVATE_DATA(TestChromaDialog)

#include "tst_chromadialog.moc"
