// Segment views on a real display: dragging segments with the pointer onto a drop target of
// another widget, cancelling a drag with Escape, and screenshots of every layout and of an
// expanded row on a segment page.

#include "kivappkittestsupport.h"
#include "pointerdrag.h"
#include "segmentpagerig.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapphoverframe.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivpelindeviceselectview.h"

#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace TavrimelApp;
using namespace KivTest;

namespace {

// Drop target that keeps each text handed to onDropText() and counts the drag events it accepted,
// so the test can follow a real drag from outside.
class RecordingDropFrame : public KivAppAcceptDropFrame
{
public:
    RecordingDropFrame()
    {
        setAcceptDrops(true);
        setFixedSize(200, 200);
        setStyleSheet(QStringLiteral("background: rgb(60,66,88);"));
    }
    void onDropText(const QString &text) override { dropped << text; }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // The base class has to run first: it decides whether the event is accepted, and
        // noteAnswer() reads that decision.
        KivAppAcceptDropFrame::dragEnterEvent(event);
        noteAnswer(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        KivAppAcceptDropFrame::dragMoveEvent(event);
        noteAnswer(event);
    }
    // The drag has reached the frame once it has answered twice.
    bool hasAnswered() const { return m_answers >= 2; }
    QStringList dropped;

private:
    // QDragEnterEvent derives from QDragMoveEvent, so both handlers can share this one counter. A
    // refused event adds nothing, which means a frame that turns the drag down never makes
    // hasAnswered() true.
    void noteAnswer(const QDragMoveEvent *event)
    {
        if (event->isAccepted())
            ++m_answers;
    }
    // Nothing resets the count, so one frame serves one drag; each data row builds a new frame.
    int m_answers = 0;
};

} // namespace

class TestKivDeviceSegmentViewsXvfb : public QObject
{
    Q_OBJECT

private slots:
    // A failed check here keeps the test functions from running. Only the log part of the rig
    // starts at this point; the bridge is started by screenshotPage(), since the bare views do
    // without it.
    void initTestCase()
    {
        initAppFont();
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
        QVERIFY(rig.logs.start());
    }

    // Both rows make the same drag with the same selection, and only the way it ends differs.
    void dragOntoAnotherWidget_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("dropped") << false;
        QTest::newRow("escape") << true;
    }
    void dragOntoAnotherWidget()
    {
        QFETCH(bool, cancel);
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: rgb(38,42,56);"));
        auto *layout = new QHBoxLayout(&window);
        auto *view = new KivStripDeviceSelectView(QStringLiteral("0x00000000abc"), 12, 8);
        auto *drop = new RecordingDropFrame();
        layout->addWidget(view);
        layout->addWidget(drop);
        window.move(100, 100);
        window.show();
        // The drag works in global screen coordinates, so the window has to be mapped and active
        // before positions are read from it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The view takes its fixed size when first shown; the layout places the target after it.
        QTRY_VERIFY(view->size() == view->minimumSize() && drop->geometry().left() > view->geometry().right());
        // The spy has to exist before the drag starts, or an early dragFinished would be missed.
        QSignalSpy finished(view, &KivDeviceSegmentSelectView::dragFinished);

        // Two segments of a band selection; the pressed segment joins them.
        view->segmentItem(1)->setChecked(true);
        view->segmentItem(2)->setChecked(true);
        // mapFromScene() gives viewport coordinates, so the viewport does the mapping to the
        // screen; the view's own mapToGlobal() could be off by its frame.
        const QPoint from =
            view->viewport()->mapToGlobal(view->mapFromScene(view->segmentItem(4)->sceneRectOfItem().center()));
        // The callback lets the driver ask whether the target has answered. The window is declared
        // earlier and so outlives the driver, which keeps the captured pointer valid.
        PointerDrag driver(from, drop->mapToGlobal(drop->rect().center()), [drop] { return drop->hasAnswered(); }, cancel);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(driver.done(), 10000);
        // Counted again once the driver is done, so a second emission in the meantime fails the
        // test. One signal is expected for a cancelled drag as well as for a dropped one.
        QCOMPARE(finished.count(), 1);
        // The selection is cleared whichever way the drag ended.
        QVERIFY(view->getSelectedSegments().isEmpty());
        if (cancel) {
            QVERIFY(drop->dropped.isEmpty());
            return;
        }
        QCOMPARE(drop->dropped.size(), 1);
        const QString text = drop->dropped.first();
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));
        QString deviceId;
        QVector<int> indexes;
        // The dropped text goes to the parser with its line ending still attached. The id and the
        // indexes come back through the last two arguments.
        QVERIFY(parseDeviceStripIndexsJson(text, deviceId, indexes));
        QCOMPARE(deviceId, QStringLiteral("0x00000000abc"));
        // Segments 1 and 2 were checked beforehand and the press landed on 4, so the drag carries
        // 1, 2 and 4.
        QCOMPARE(indexes, QVector<int>({1, 2, 4}));
    }

    // Compares no pixels: it passes if the views can be built, marked and checked and the picture
    // can be saved.
    void screenshotViews()
    {
        QWidget board;
        board.setStyleSheet(QStringLiteral("background: rgb(38,42,56); color: white;"));
        auto *grid = new QGridLayout(&board);
        // Takes and returns the base class, so the callers below work through the interface that
        // all layouts share. The layouts give the widgets parents, and the board deletes them at
        // the end. The stretch keeps a low view at the top of its cell when a neighbour is taller.
        const auto place = [grid](KivDeviceSegmentSelectView *view, int row, int column, const QString &caption) {
            auto *cell = new QWidget();
            auto *cellLayout = new QVBoxLayout(cell);
            cellLayout->addWidget(new QLabel(caption));
            cellLayout->addWidget(view);
            cellLayout->addStretch();
            grid->addWidget(cell, row, column);
            return view;
        };
        auto *strip = place(new KivStripDeviceSelectView(QStringLiteral("0x1"), 20, 8), 0, 0, QStringLiteral("Strip"));
        place(new KivLampDeviceSelectView(QStringLiteral("0x2"), 2), 0, 1, QStringLiteral("Lamp"));
        place(new KivSingleDeviceSelectView(QStringLiteral("0x3"), QStringLiteral("kivbulb")), 0, 2, QStringLiteral("Card"));
        auto *tessel = place(new KivTesselDeviceSelectView(QStringLiteral("0x4"), 5, 0), 0, 3, QStringLiteral("Tessel"));
        auto *main = place(new KivPelinMainLightSelectView(QStringLiteral("0x5"), true), 1, 0, QStringLiteral("Main"));
        place(new KivPelinBackLightSelectView(QStringLiteral("0x5"), true), 1, 1, QStringLiteral("Back"));
        auto *stand = place(new KivPelinStandLightSelectView(QStringLiteral("0x5"), true), 1, 2, QStringLiteral("Stand"));
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        // Each key is an area name and its list holds the segments marked with it: 3, 4 and 5 get
        // A1, 12 gets B. The maps stay in scope until after the grab.
        const QMap<QString, QList<int>> marks{{QStringLiteral("A1"), {3, 4, 5}}, {QStringLiteral("B"), {12}}};
        strip->setSegmentMarks(&marks);
        strip->segmentItem(9)->setChecked(true);
        const QMap<QString, QList<int>> tesselMarks{{QStringLiteral("Z1"), {1, 2}}};
        tessel->setSegmentMarks(&tesselMarks);
        main->segmentItem(2)->setChecked(true);
        const QMap<QString, QList<int>> standMarks{{QStringLiteral("Z2"), {11, 12}}};
        stand->setSegmentMarks(&standMarks);
        // Runs the event loop for a while so that pending updates are handled before the grab.
        QTest::qWait(200);
        QVERIFY(board.grab().save(screenshotPath(QStringLiteral("segment-views.png"))));
    }

    void screenshotPage()
    {
        QVERIFY(rig.startBridge());
        rig.publish({kindLight(1, LightKind::Strip, QStringLiteral("Desk strip")),
                     kindLight(2, LightKind::Pelin, QStringLiteral("Floor lamp")),
                     kindLight(3, LightKind::Bulb, QStringLiteral("Bulb"))});
        QWidget panel;
        panel.setObjectName(QStringLiteral("panel"));
        // The id selector keeps the background on the panel itself; a sheet without a selector
        // would also apply to the widgets of the page inside it.
        panel.setStyleSheet(QStringLiteral("QWidget#panel{background: rgb(38,42,56);}"));
        auto *panelLayout = new QVBoxLayout(&panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        auto *pagePtr = new TestSegmentPage();
        TestSegmentPage &page = *pagePtr;
        panelLayout->addWidget(pagePtr);
        page.setMargin(20);
        panel.resize(560, 1000);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::qWait(50);
        // Capture areas are named by one letter, which is what a segment mark has room for.
        page.row(1)->marks = {{QStringLiteral("A"), {0, 1, 2, 5}}};
        page.row(1)->updateRectSelectDisplay();
        // The point lies in the upper part of the row, which is there while the row is still
        // collapsed. Selection follows later through the event loop, hence the waiting check.
        QTest::mouseClick(page.row(1), Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
        QTRY_VERIFY(page.row(1)->isSelected());
        QTest::qWait(200);
        QVERIFY(panel.grab().save(screenshotPath(QStringLiteral("segment-page.png"))));
        rig.stopBridge();
    }

private:
    PageBridgeRig rig;
    // The application keeps only a pointer to an installed translator, so it has to live as long
    // as the test object.
    QTranslator english;
};

QTEST_MAIN(TestKivDeviceSegmentViewsXvfb)
#include "tst_kivdevicesegmentviews_xvfb.moc"
