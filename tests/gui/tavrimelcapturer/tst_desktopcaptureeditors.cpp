// The desktop capture editors against the real run manager, caches and bridge: the picture's
// sizing, the screen menu's monitors, drops on the capture areas, the edit dialog's save and
// cancel paths, and the capture mode cards.

#include "capturereditorrig.h"
#include "kivappkittestsupport.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "socket/localsocket.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimelcapturer/desktopcapturereditdialog.h"
#include "tavrimelcapturer/desktoprectdiagram.h"
#include "tavrimelcapturer/screenselector.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsSceneDragDropEvent>
#include <QLocalSocket>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using CaptureEditorTest::EditorRig;

namespace {

// Most expected sizes here follow from this 16:9 screen, such as the 960 x 540 view or the
// rectangle of area B after a save; changing it means working those numbers out again.
const QRect Landscape(0, 0, 1920, 1080);

// Answers every question box with `answer` and counts them.
class QuestionAnswerer : public QObject
{
public:
    // A question box is expected to block its caller until it is closed, so the answer has to come
    // from a timer that keeps firing while the box is open. The answer is captured by value, so
    // one instance gives the same answer to every box.
    explicit QuestionAnswerer(bool answer)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, this, [this, answer] {
            auto *host = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
            auto *box = host ? qobject_cast<KivMessageBox *>(host->content()) : nullptr;
            // A box that is still fading in is left for a later tick, and one already closing is
            // skipped. Without the second test the 5 ms timer could count and answer the same box
            // twice, and the checks for exactly one question would fail.
            if (!box || host->windowOpacity() < 1.0 || host->isClosing())
                return;
            ++asked;
            answer ? box->accept() : box->reject();
        });
        timer.start();
    }
    QTimer timer;
    int asked = 0;
};

// Drops `text` on the item as a drag over the scene would.
void dropText(DesktopRectDiagramItem *item, const QString &text)
{
    // The mime data lives on the stack, which is enough because sendEvent delivers the drop before
    // it returns. Only the drop is sent, with no drag enter or move before it.
    QMimeData mime;
    mime.setText(text);
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(&mime);
    event.setProposedAction(Qt::MoveAction);
    event.setPossibleActions(Qt::MoveAction | Qt::CopyAction);
    // A failure here returns from this helper only. The test is marked as failed, but its body
    // runs on after the call.
    QVERIFY(item->scene());
    item->scene()->sendEvent(item, &event);
}

// Goes through the application's own serializer, so the rows with bad ids or indexes are still
// well formed and have to be turned down for their content.
QString payload(const QString &id, const QVector<int> &indexes)
{
    return serializeDeviceStripIndexsJson(id, indexes);
}

} // namespace

// Qt Test runs the slots in the order they are declared, with init() before each one. The rig is
// shared by all of them, so a test that replaces it or leaves a mode playing affects those after
// it.
class TstDesktopCaptureEditors : public QObject
{
    Q_OBJECT

    EditorRig rig;
    KitDoubles kit;
    // A member because it has to stay alive while it is installed. The tests compare English texts
    // such as "Configured(1)" and "Rate:Fast".
    QTranslator english;

    // Runs the editor over a main window; `action` runs once it is shown with its diagram built.
    int runDialog(DesktopCapturerEditDialog &dialog, std::function<void(DesktopCapturerEditDialog *)> action)
    {
        // Must be set up before exec(), which returns only when the dialog is closed. The action
        // therefore runs inside exec(), and what it changes can be checked once runDialog() has
        // returned.
        whenModalShown<DesktopCapturerEditDialog>([action](DesktopCapturerEditDialog *content, AppDialog *) {
            QTRY_VERIFY(content->getSideFrame() && content->getSideFrame()->isVisible()
                        && !content->getSideFrame()->getDiagramView()->getItems().isEmpty());
            // The rows have taken the areas of the template shown.
            for (KivDeviceSelectCtrl *row : content->devicesSelectPage()->getRows())
                QTRY_VERIFY(!static_cast<KivDeviceSegmentSelectCtrl *>(row)->getRectMenu()->getRectActions().isEmpty());
            action(content);
            // A failed check in the action only leaves the action, so the dialog would stay open
            // and exec() would not return. Closing the dialogs lets the test end with its failure.
            if (QTest::currentTestFailed())
                AppDialog::closeAllDialogs();
        });
        // The tests read the result as 1 after an accept and 0 after a reject or Escape. Each
        // caller creates a TestMainWindow first, before the main window is asked for here.
        return dialog.exec(getMainWindow());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
        QVERIFY(rig.start());
        QVERIFY(rig.setScreens({Landscape}));
        // Ten segments make 0 to 9 the valid indexes. The drop tests rely on this, as they use 10
        // as the first index out of range.
        QCOMPARE(rig.bridge.model(CaptureEditorTest::StripId)->getSegmentCount(), 10);
    }

    void cleanupTestCase() { rig.stop(); }

    // Every test starts from a committed state without assignments.
    void init()
    {
        KivAppDesktopCaptureRectEditCache *cache = rig.editCache();
        // Uncommitted edits of the previous test go first, so that the save below commits only the
        // reset state and not leftovers of a failed test.
        cache->rollBackCache();
        cache->setCurrentScreenIndex(0);
        cache->removeDevice(EditorRig::stripId());
        cache->removeDevice(EditorRig::bulbId());
        if (KivAppDesktopCapturerScreenData *data = cache->screenData(0))
            data->setSelectedTemplate(QStringLiteral("1"));
        // Committing makes the reset state the one a later rollback returns to, and lets tests
        // expect isChanged() to be false until they edit something.
        cache->onSaveCache();
        // The speed is held by the run-option cache and not by the edit cache, so the rollback and
        // save above don't reset it. The dialog tests compare against this 2.
        rig.runMgr->runOptionCache()->setDesktopCaptureSpeed(2);
    }

    void viewSizing_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("view");
        // The width is 80 % of the frame, 1200 x 0.8 = 960, and the height follows from 16:9 as
        // 960 x 9 / 16 = 540.
        QTest::newRow("16:9, room to spare") << QSize(1200, 1000) << QSize(1920, 1080) << QSize(960, 540);
        QTest::newRow("16:9, limited by height") << QSize(1200, 900) << QSize(1920, 1080) << QSize(952, 535);
        // The screen's ratio is about 3.56, but the drawn one stops at 2: 960 / 480. Very wide
        // screens would otherwise give areas too flat to use as drop targets.
        QTest::newRow("32:9 drawn 2:1") << QSize(1200, 1000) << QSize(3840, 1080) << QSize(960, 480);
        // The screen's ratio is 0.5625, but the drawn one doesn't go below 0.8: 496 / 620. Here
        // the height is the limit and the width follows from it.
        QTest::newRow("portrait drawn 4:5") << QSize(1200, 1000) << QSize(1080, 1920) << QSize(496, 620);
        // A screen without a size has no ratio to work with, so the last argument, the size the
        // view has now, comes back unchanged.
        QTest::newRow("no size keeps the view") << QSize(1200, 1000) << QSize(0, 0) << QSize(333, 222);
        QTest::newRow("tiny frame stays positive") << QSize(10, 10) << QSize(1920, 1080) << QSize(1, 1);
    }

    void viewSizing()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, screen);
        QFETCH(QSize, view);
        // The 70 and 60 are the heights of the shortcut row and the screen selector, which
        // frameSizesItsView() checks on the real widgets. If those heights change, these arguments
        // have to follow.
        QCOMPARE(DesktopRectDiagramView::viewSizeFor(frame, screen, 70, 60, QSize(333, 222)), view);
    }

    void areaGeometry_data()
    {
        QTest::addColumn<QRect>("percent");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QRect>("display");
        // The view has an 8 px border, so 216 x 116 leaves 200 x 100. Half the width is 100 x 100,
        // and 2 px off each side gives 96 x 96 at 8 + 2 = 10.
        QTest::newRow("left half") << QRect(0, 0, 50, 100) << QSize(216, 116) << QRect(10, 10, 96, 96);
        // Inner area 400 x 200: the left edge is 8 + 200 + 2 = 210 and the top 8 + 100 + 2 = 110.
        // A quarter is 100 x 50, less 4 px each way. In the next row 1 % of 100 is 1 px, and 1 - 4
        // is cut off at 0.
        QTest::newRow("offset quarter") << QRect(50, 50, 25, 25) << QSize(416, 216) << QRect(210, 110, 96, 46);
        // Too small for its 2 px margins: no size, never a negative one.
        QTest::newRow("one percent of a small view") << QRect(10, 10, 1, 1) << QSize(116, 116) << QRect(20, 20, 0, 0);
    }

    void areaGeometry()
    {
        QFETCH(QRect, percent);
        QFETCH(QSize, view);
        QFETCH(QRect, display);
        QCOMPARE(DesktopRectDiagramView::displayRectFor(percent, view.width(), view.height()), display);
    }

    // The real frame: shortcut row 70 high, selector 60, the view sized from the frame.
    void frameSizesItsView()
    {
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        // The shortcuts are built some time after show(), hence the waiting compare. There are two
        // because the rig starts with two templates by default.
        QTRY_COMPARE(frame.getShortcutFrames().size(), 2);
        QCOMPARE(frame.getShortcutScrollArea()->height(), 70);
        QCOMPARE(frame.getScreenSelectButton()->height(), 60);
        QTRY_COMPARE(frame.getDiagramView()->size(), QSize(960, 540));
        QCOMPARE(frame.getSelectedTemplateName(), QStringLiteral("1"));
        const DesktopRectDiagramItem *a = frame.getDiagramView()->getItems().value(QStringLiteral("A"));
        QVERIFY(a);
        // Inner area 944 x 524 from (8, 8): 0 % .. 33 % wide, the full height, 2 px inside.
        QCOMPARE(a->getDisplayRect(), QRect(10, 10, 944 * 33 / 100 - 4, 520));
        // Resizing a frame already on screen has to size the view again. The expected value is
        // that of the height-limited row in viewSizing_data().
        frame.resize(1200, 900);
        QTRY_COMPARE(frame.getDiagramView()->size(), QSize(952, 535));
    }

    // A second show builds a new scene; the items survive it and the old scene goes.
    void secondShowKeepsItems()
    {
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        QTRY_COMPARE(frame.getDiagramView()->getItems().size(), 3);
        DesktopRectDiagramView *view = frame.getDiagramView();
        // The guarded pointer turns null when the scene is deleted. It is checked below without
        // waiting, so the old scene must be gone by the time show() returns.
        QPointer<QGraphicsScene> first = view->getScene();
        view->hide();
        view->show();
        QVERIFY(first.isNull());
        QVERIFY(view->getScene());
        // A QGraphicsScene deletes the items it still holds, so the items must have left the old
        // scene before it was destroyed. Being in the new scene shows they were moved and not
        // lost.
        for (DesktopRectDiagramItem *item : view->getItems())
            QCOMPARE(item->scene(), view->getScene());
    }

    void templateChoice()
    {
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        QTRY_COMPARE(frame.getSelectedTemplateName(), QStringLiteral("1"));
        // The spy is created after the opening template has settled, so the first selection is not
        // counted.
        QSignalSpy changed(&frame, &DesktopRectDiagramFrame::screenDataChanged);
        frame.selectTemplate(QStringLiteral("1"));
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(frame.getShortcutFrames().at(1), Qt::LeftButton);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(rig.editCache()->currentScreenData()->selectedTemplate(), QStringLiteral("2"));
        // Template 1 has the areas A, B and C and template 2 only A and B, so the items must be
        // replaced and not just added to. The choice alone, without any drop, also marks the cache
        // as changed.
        QCOMPARE(frame.getDiagramView()->getItems().keys(), QStringList({"A", "B"}));
        QVERIFY(rig.editCache()->isChanged());
        // Clicking the chosen shortcut again changes nothing.
        QTest::mouseClick(frame.getShortcutFrames().at(1), Qt::LeftButton);
        // Gives a signal sent late the time to arrive; without the wait the count below could pass
        // too early.
        QTest::qWait(20);
        QCOMPARE(changed.count(), 1);
    }

    void monitors_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QSize>("container");
        QTest::addColumn<QSize>("menuFrame");
        QTest::addColumn<QList<QRect>>("monitors");
        // The monitors fit a scale of 200 px for 1920, less a 10 px gap: 200 - 10 = 190 wide and
        // 112 - 10 = 102 high, the second one starting at 200. The menu frame is 150 px higher
        // than its container, 117 + 150 = 267.
        QTest::newRow("two side by side") << QList<QRect>{Landscape, QRect(1920, 0, 1920, 1080)} << QSize(404, 117)
                                          << QSize(500, 267) << QList<QRect>{{0, 0, 190, 102}, {200, 0, 190, 102}};
        QTest::newRow("portrait beside landscape")
            << QList<QRect>{Landscape, QRect(1920, 0, 1080, 1920)} << QSize(317, 204) << QSize(500, 354)
            << QList<QRect>{{0, 0, 190, 102}, {200, 0, 102, 190}};
        // The frame keeps its width of 500 although the container needs only 204.
        QTest::newRow("one screen") << QList<QRect>{Landscape} << QSize(204, 117) << QSize(500, 267)
                                    << QList<QRect>{{0, 0, 190, 102}};
        // Screen positions can be negative. The leftmost screen moves to 0 and the main one shifts
        // by the same amount, 1280 x 200 / 1920 = 133.
        QTest::newRow("left of the main screen") << QList<QRect>{Landscape, QRect(-1280, 0, 1280, 1024)}
                                                 << QSize(338, 117) << QSize(500, 267)
                                                 << QList<QRect>{{133, 0, 190, 102}, {0, 0, 123, 96}};
        // With no size to scale by, the monitors must come out as 0 x 0: neither a division by
        // zero nor a negative size from taking off the gap.
        QTest::newRow("screens of no size") << QList<QRect>{QRect(0, 0, 0, 0), QRect(0, 0, 0, 0)} << QSize(5, 5)
                                            << QSize(500, 155) << QList<QRect>{{0, 0, 0, 0}, {0, 0, 0, 0}};
    }

    void monitors()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QSize, container);
        QFETCH(QSize, menuFrame);
        QFETCH(QList<QRect>, monitors);
        QWidget button;
        ScreenSelectMenu menu(&button, QStringLiteral("Switch the screen"));
        menu.setScreens(screens);
        QCOMPARE(menu.getScreensContainer()->size(), container);
        QCOMPARE(menu.getMenuFrame()->size(), menuFrame);
        QCOMPARE(menu.size(), menuFrame);
        QCOMPARE(menu.screenCount(), monitors.size());
        for (int i = 0; i < monitors.size(); ++i)
            QCOMPARE(menu.getScreenFrames().at(i)->geometry(), monitors.at(i));
        // Setting the screens selects none of them. This is why the first selectScreen(0) in
        // screenChoice() counts as a change.
        QCOMPARE(menu.getCurrentIndex(), -1);
    }

    // A monitor's screen area takes the room left by the stand and the margins on its shorter side
    // and the screen's proportions on the other, also where that is more than the room (a nearly
    // square portrait screen).
    void monitorArea_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::newRow("landscape") << Landscape;
        QTest::newRow("portrait") << QRect(0, 0, 1080, 1920);
        QTest::newRow("nearly square portrait") << QRect(0, 0, 1080, 1200);
    }

    void monitorArea()
    {
        QFETCH(QRect, screen);
        QWidget button;
        ScreenSelectMenu menu(&button, QStringLiteral("Switch the screen"));
        menu.setScreens({screen});
        ScreenSelectFrame *monitor = menu.getScreenFrames().at(0);
        // The stand is measured from the picture in the resources, so a new picture needs no new
        // number here. A missing one would load as a null pixmap of height 0, which the check
        // below catches.
        const int stand = QPixmap(QStringLiteral(":/images/images/capturer_monitor.png")).height();
        QVERIFY(stand > 0);
        const int roomWidth = monitor->width() - 20;
        // A portrait monitor gives up only half the stand's height, a landscape one all of it. The
        // 20 is a margin of 10 on either side.
        const int roomHeight = monitor->height() - (screen.width() < screen.height() ? stand / 2 : stand) - 20;
        const double ratio = double(screen.width()) / screen.height();
        // The landscape monitor is 190 x 102: its room is 170 wide and at most 82 high, so the
        // height decides and the width is that height times the ratio. Both sides are cut to whole
        // pixels.
        const QSize area = roomWidth > roomHeight ? QSize(int(roomHeight * ratio), roomHeight)
                                                  : QSize(roomWidth, int(roomWidth / ratio));
        // The dark screen area, looked for inside the monitor's outline.
        const QImage image = monitor->grab().toImage();
        QRect found;
        // The 3 px left out on each side keep the monitor's outline from being taken for the dark
        // area.
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // All three channels have to be dark, with some tolerance. Each match widens the
                // found rectangle, which ends as the bounding box of the dark pixels; only its
                // size is compared, not its position.
                if (pixel.red() < 70 && pixel.green() < 70 && pixel.blue() < 80)
                    found |= QRect(x, y, 1, 1);
            }
        }
        QCOMPARE(found.size(), area);
    }

    // Only a change of screen is announced, from the menu and from a click on a monitor.
    void screenChoice()
    {
        QWidget button;
        ScreenSelectMenu menu(&button, QStringLiteral("Switch the screen"));
        menu.setScreens({Landscape, QRect(1920, 0, 1920, 1080)});
        QSignalSpy changed(&menu, &ScreenSelectMenu::screenIndexChaned);
        menu.selectScreen(0);
        menu.selectScreen(0);
        QCOMPARE(changed.count(), 1);
        ScreenSelectFrame *first = menu.getScreenFrames().at(0);
        ScreenSelectFrame *second = menu.getScreenFrames().at(1);
        QVERIFY(first->isChecked() && !second->isChecked());
        QSignalSpy tileChecked(first, &BaseScreenCheckFrame::changeToChecked);
        // The first monitor is already checked, so a press on it must not send the tile's own
        // signal either.
        QTest::mousePress(first, Qt::LeftButton);
        QCOMPARE(tileChecked.count(), 0);
        QTest::mousePress(second, Qt::LeftButton);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(menu.getCurrentIndex(), 1);
        QVERIFY(!first->isChecked());
        // Unchecking a monitor from code is not a choice of screen, so the menu's signal count
        // stays at 2.
        second->setChecked(false);
        QCOMPARE(changed.count(), 2);
    }

    // Under two screens the button paints nothing and ignores clicks; hovering widens it.
    void selectorButton()
    {
        ScreenSelectButton button;
        button.getMenu()->setScreens({Landscape});
        button.show();
        QCOMPARE(button.size(), QSize(60, 60));
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Rendering without the window background flag keeps the style's fill out of the image.
        // Any pixel that is not fully transparent was then painted by the button itself.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        }
        QVERIFY(!painted);
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(!button.getMenu()->isVisible());
        button.setHovered(true);
        QCOMPARE(button.width(), button.getTextWidth() + 76);
        button.setHovered(false);
        QCOMPARE(button.width(), 60);
    }

    void drops_data()
    {
        QTest::addColumn<QString>("text");
        const QString strip = EditorRig::stripId();
        QTest::newRow("junk") << QStringLiteral("not a payload");
        // The payload is well formed and its indexes are plausible; only the id is unknown.
        QTest::newRow("unknown light") << payload(QStringLiteral("0x00000000000000ff"), {0, 1});
        // Index 0 is valid and 10 is not. The whole drop has to be refused, not trimmed to its
        // valid part.
        QTest::newRow("index 10") << payload(strip, {0, 10});
        QTest::newRow("index -1") << payload(strip, {-1, 2});
        // Every index is valid, and merging the duplicates would leave a single segment, so only
        // the length can be the reason to refuse it.
        QTest::newRow("oversized") << payload(strip, QVector<int>(40000, 1));
        // A light without segments accepts index 0 alone, as lightWithoutSegmentsTakenWhole()
        // shows. The extra 1 makes the whole drop invalid.
        QTest::newRow("lamp index 1") << payload(EditorRig::bulbId(), {0, 1});
    }

    // A drop that is not a valid payload for a known light changes nothing.
    void drops()
    {
        QFETCH(QString, text);
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        QTRY_COMPARE(frame.getDiagramView()->getItems().size(), 3);
        // The saved form is compared as well as the changed flag: the flag alone would miss an
        // edit that forgot to set it, and the data alone a flag set for nothing.
        const QByteArray before = rig.editCache()->saveToLocal();
        dropText(frame.getDiagramView()->getItems().value(QStringLiteral("A")), text);
        QCOMPARE(rig.editCache()->saveToLocal(), before);
        QVERIFY(!rig.editCache()->isChanged());
    }

    // The same segments dropped on B after A move there; duplicates merge.
    void dropMovesSegments()
    {
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        QTRY_COMPARE(frame.getDiagramView()->getItems().size(), 3);
        rig.editCache()->setDeviceEnabled(EditorRig::stripId(), true);
        const auto items = frame.getDiagramView()->getItems();
        dropText(items.value(QStringLiteral("A")), payload(EditorRig::stripId(), {0, 1, 2, 2}));
        // The area counts lights and not segments, so three segments of one strip give 1.
        QTRY_COMPARE(items.value(QStringLiteral("A"))->getDeviceCount(), 1);
        QCOMPARE(items.value(QStringLiteral("A"))->statusText(), QStringLiteral("Configured(1)"));
        KivAppDesktopCaptureRectEditCache::StripMap refs;
        QVERIFY(rig.editCache()->getDeviceRefRects(EditorRig::stripId(), refs));
        QCOMPARE(refs.value(QStringLiteral("A")), QList<int>({0, 1, 2}));
        // A segment belongs to one area at a time. Assigning all three to B leaves the strip
        // nothing in A, so A's count and text go back without A being touched.
        dropText(items.value(QStringLiteral("B")), payload(EditorRig::stripId(), {0, 1, 2}));
        QTRY_COMPARE(items.value(QStringLiteral("B"))->getDeviceCount(), 1);
        QCOMPARE(items.value(QStringLiteral("A"))->getDeviceCount(), 0);
        QCOMPARE(items.value(QStringLiteral("A"))->statusText(), QStringLiteral("Not configured"));
    }

    // A light without segments is dropped as its one card and taken whole onto the area.
    void lightWithoutSegmentsTakenWhole()
    {
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(1200, 1000);
        frame.show();
        QTRY_COMPARE(frame.getDiagramView()->getItems().size(), 3);
        rig.editCache()->setDeviceEnabled(EditorRig::bulbId(), true);
        DesktopRectDiagramItem *area = frame.getDiagramView()->getItems().value(QStringLiteral("C"));
        dropText(area, payload(EditorRig::bulbId(), {0}));
        QTRY_COMPARE(area->getDeviceCount(), 1);
        KivAppDesktopCaptureRectEditCache::StripMap refs;
        QVERIFY(rig.editCache()->getDeviceRefRects(EditorRig::bulbId(), refs));
        // The whole map is compared, which also shows that the light is in no other area.
        QCOMPARE(refs, KivAppDesktopCaptureRectEditCache::StripMap({{QStringLiteral("C"), {0}}}));
    }

    void statusBoxes()
    {
        const QString counted = QStringLiteral("Configured(12)");
        const auto wide = DesktopRectDiagramItem::fitStatusBox(counted, true, 14, 400);
        QCOMPARE(wide.text, counted);
        QCOMPARE(wide.pixelSize, 14);
        const auto narrow = DesktopRectDiagramItem::fitStatusBox(counted, true, 14, 90);
        // In a narrow box the count moves to a line of its own, and the text still has to shrink
        // below 14 px to fit the width of 90.
        QCOMPARE(narrow.text, QStringLiteral("Configured\n(12)"));
        QVERIFY(narrow.pixelSize < 14);
        QVERIFY(narrow.size.width() <= 90);
        QVERIFY(narrow.size.height() > wide.size.height());
        // An area too narrow for any text stops at 1 px.
        const auto none = DesktopRectDiagramItem::fitStatusBox(QStringLiteral("Not configured"), false, 14, 0);
        QCOMPARE(none.pixelSize, 1);
        QCOMPARE(none.text, QStringLiteral("Not configured"));
    }

    // Closing untouched asks nothing, rolls back and puts the opening speed back.
    void closeUnchanged()
    {
        TestMainWindow window;
        // No question is expected, but if one came it would be declined and counted. The test
        // would then fail on the count instead of hanging on an open box.
        QuestionAnswerer answerer(false);
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        const int result = runDialog(dialog, [](DesktopCapturerEditDialog *content) {
            QVERIFY(!content->isChanged());
            content->reject();
        });
        QCOMPARE(result, 0);
        QCOMPARE(answerer.asked, 0);
        QCOMPARE(rig.runMgr->runOptionCache()->getDesktopCaptureSpeed(), 2);
    }

    // Escape closes the editor's host without asking the editor: the areas dropped go back as at a
    // cancel, so no later save of the cache (a light's removal) keeps them.
    void escapeRollsBackAreas()
    {
        TestMainWindow window;
        QuestionAnswerer answerer(false);
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        const int result = runDialog(dialog, [](DesktopCapturerEditDialog *content) {
            DesktopRectDiagramItem *b = content->getSideFrame()->getDiagramView()->getItems().value(QStringLiteral("B"));
            dropText(b, payload(EditorRig::stripId(), {0, 1}));
            QVERIFY(content->isChanged());
            // The key goes to the host dialog and not to the editor, so the close does not start
            // from the editor's own reject().
            QTest::keyClick(content->host(), Qt::Key_Escape);
        });
        QCOMPARE(result, 0);
        QCOMPARE(answerer.asked, 0);
        QVERIFY(!rig.editCache()->isChanged());
        KivAppDesktopCaptureRectEditCache::StripMap devices;
        // The map starts empty and the result of the call is not checked: an area without lights
        // is a valid outcome, and only the strip's absence matters.
        rig.editCache()->getRectRefDevices(QStringLiteral("B"), devices);
        QVERIFY(!devices.contains(EditorRig::stripId()));
    }

    // Only the speed changed: the question comes; declining puts the speed back.
    void speedChangeDeclined()
    {
        TestMainWindow window;
        QuestionAnswerer answerer(false);
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        // The dialog notes the speed when it is constructed, before it is shown. That is the value
        // a declined close has to leave in place.
        QCOMPARE(dialog.getOpeningCaptureSpeed(), 2);
        runDialog(dialog, [this](DesktopCapturerEditDialog *content) {
            content->getSpeedMenu()->getSlider()->setValue(3);
            content->updateSpeedDisplay();
            QCOMPARE(content->getSpeedButton()->text(), QStringLiteral("Rate:Fast"));
            QVERIFY(content->isChanged());
            // Not applied before a save.
            QCOMPARE(rig.runMgr->runOptionCache()->getDesktopCaptureSpeed(), 2);
            // This reject() asks first because there are changes. Declining means closing without
            // saving, so exec() still returns.
            content->reject();
        });
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(rig.runMgr->runOptionCache()->getDesktopCaptureSpeed(), 2);
    }

    void speedButtonWidth()
    {
        TestMainWindow window;
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        runDialog(dialog, [](DesktopCapturerEditDialog *content) {
            // The button is as wide as its widest label needs, so it keeps its width when the
            // speed changes. A speed out of range, such as 7, is shown like speed 1.
            double widest = 0;
            for (int speed : {1, 2, 3})
                widest = std::max(widest, getTextWidth(content->getSpeedDisplay(speed), 16));
            QCOMPARE(content->getSpeedButton()->width(), int(std::ceil(widest)) + 36);
            QCOMPARE(content->getSpeedButton()->height(), 42);
            QCOMPARE(content->getSpeedDisplay(7), content->getSpeedDisplay(1));
            content->reject();
        });
    }

    // Slider positions: the top is fast, the bottom slow, in between snaps to a tick.
    void sliderPositions()
    {
        DesktopCapturerSlider slider;
        // With 17 px kept free at each end, the ticks of a 300 px slider lie at 17, 150 and 283,
        // for the speeds 3, 2 and 1.
        slider.resize(28, 300);
        QCOMPARE(slider.valueFromPosition(0), 3);
        QCOMPARE(slider.valueFromPosition(300), 1);
        QCOMPARE(slider.valueFromPosition(150), 2);
        // The position is 17 + 66 - 5 = 78, just above the middle between the ticks at 17 and 150,
        // which is 83.5. It therefore snaps up to 3.
        QCOMPARE(slider.valueFromPosition(17 + 266 / 4 - 5), 3);
    }

    // Save: flags written, speed set, the file rewritten and a client of the local server gets
    // the new absolute rectangle.
    void saveReachesFileAndServer()
    {
        QLocalSocket client;
        // The wait below runs its expression again until the socket is connected. Each try first
        // drops the previous attempt, then connects and waits up to 100 ms, as a socket still busy
        // with an old attempt can't start a new one.
        const QString server = KivQtCommonLib::LocalSocketServer::serverPath(
            QString::fromLatin1(KivAppDesktopCapturerLocalServer::ServerName));
        // The server listens once the run-option cache's thread has asked for it.
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QLocalSocket::ConnectedState
                                     || (client.abort(), client.connectToServer(server), client.waitForConnected(100)),
                                 10000);
        // The client is connected before the dialog opens, so it is there when the save is
        // announced. The data is collected because one message can arrive in several reads.
        QByteArray received;
        connect(&client, &QLocalSocket::readyRead, this, [&] { received += client.readAll(); });
        const QString file = KivQtCommonLib::pathCombine({KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache"),
                                                          QStringLiteral("kivdesktop.kivlocal")});

        TestMainWindow window;
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        const int result = runDialog(dialog, [this](DesktopCapturerEditDialog *content) {
            DesktopRectDiagramItem *b = content->getSideFrame()->getDiagramView()->getItems().value(QStringLiteral("B"));
            dropText(b, payload(EditorRig::stripId(), {0, 1, 2}));
            // The row checked and the light switched on, as after a real drag (the Xvfb test
            // drives that one with the pointer).
            for (KivDeviceSelectCtrl *row : content->devicesSelectPage()->getRows()) {
                if (row->getDeviceId() == EditorRig::stripId())
                    row->setChecked(true);
            }
            rig.editCache()->setDeviceEnabled(EditorRig::stripId(), true);
            content->getSpeedMenu()->getSlider()->setValue(1);
            QVERIFY(content->isChanged());
            content->accept();
        });
        QCOMPARE(result, 1);
        QCOMPARE(rig.runMgr->runOptionCache()->getDesktopCaptureSpeed(), 1);
        QVERIFY(!rig.editCache()->isChanged());
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray content = saved.readAll();
        const QByteArray expected = rig.editCache()->saveToLocal();
        // The file may hold the cache's data as it is or hex encoded, and both count as saved.
        QVERIFY(content == expected || content == expected.toHex());
        QVERIFY(rig.bridge.model(CaptureEditorTest::StripId)->hasAllowCtrlFlag(2));
        // B of template 1 is 33 % .. 67 % of 1920 x 1080: (633, 0, 652, 1080).
        QTRY_VERIFY(received.contains("KIV_DESKTOPCAPTURE_SPEED\":1"));
        // B starts at 33 % of 1920 = 633.6 and is 34 % wide = 652.8; both are cut to whole pixels.
        // The rectangle can arrive after the dialog has returned, hence the wait.
        KivAppDesktopCapturerRectRunCahce *runCache = rig.runMgr->runOptionCache()->getDesktopCapturerRectRunCache();
        QTRY_VERIFY(runCache->rects().contains(QStringLiteral("B")));
        QCOMPARE(runCache->rects().value(QStringLiteral("B"))->rect(), QRect(633, 0, 652, 1080));
        QVERIFY(received.contains(runCache->saveToLocal().toHex()));
    }

    void cardLogoIndex()
    {
        DesktopCapturerShortcutCtrl card;
        // The logo's frames run from 1 to 25, and a value outside is moved to the nearer end: 0
        // and -4 become 1, 30 becomes 25.
        card.setLogoIndex(0);
        QCOMPARE(card.logoIndex(), 1);
        card.setLogoIndex(-4);
        QCOMPARE(card.logoIndex(), 1);
        card.setLogoIndex(30);
        QCOMPARE(card.logoIndex(), 25);
        card.setLogoIndex(13);
        QCOMPARE(card.logoIndex(), 13);
    }

    // A hover that ends half-way runs back from the frame it reached, 16 ms a frame.
    void cardAnimation()
    {
        AudioCapturerShortcutCtrl card;
        card.show();
        QVERIFY(card.isInitialised());
        card.setHovered(true);
        QCOMPARE(card.logoAnimation()->duration(), 24 * 16);
        // Stopping the animation and setting frame 13 by hand stands for a hover that ends
        // half-way, without depending on timing. From 13 back to 1 is 12 frames, 192 ms, against
        // 384 ms for the full run.
        card.logoAnimation()->stop();
        card.setLogoIndex(13);
        card.setHovered(false);
        QCOMPARE(card.logoAnimation()->startValue().toInt(), 13);
        QCOMPARE(card.logoAnimation()->endValue().toInt(), 1);
        QCOMPARE(card.logoAnimation()->duration(), 12 * 16);
        QTRY_COMPARE(card.logoIndex(), 1);
    }

    // Only the body outside the edit square counts; the edit button un-hovers the card.
    void cardHitArea()
    {
        DesktopCapturerShortcutCtrl card;
        card.show();
        // The body starts 69 px below the card's top, so the point (10, 10) tested below lies
        // above it. The edit square is the body's top right corner: 386 - 64 = 322.
        QCOMPARE(card.bodyRect(), QRect(0, 69, 386, 510));
        QCOMPARE(card.editSquare(), QRect(322, 69, 64, 64));
        QTRY_COMPARE(card.editButton()->geometry(), card.editSquare());
        QVERIFY(card.containsGlobalPos(card.mapToGlobal(card.bodyRect().center())));
        QVERIFY(!card.containsGlobalPos(card.mapToGlobal(card.editSquare().center())));
        QVERIFY(!card.containsGlobalPos(card.mapToGlobal(QPoint(10, 10))));
        card.setHovered(true);
        QEvent enter(QEvent::Enter);
        // The enter event is sent straight to the button, so the test doesn't depend on where the
        // pointer is.
        QCoreApplication::sendEvent(card.editButton(), &enter);
        QVERIFY(!card.isHovered());
        AudioCapturerShortcutCtrl music;
        music.show();
        QVERIFY(music.editButton()->isHidden());
        // The music card hides its edit button, yet the square still doesn't count as body.
        QVERIFY(!music.containsGlobalPos(music.mapToGlobal(music.editSquare().center())));
    }

    // A left press starts the mode when lights are enabled for it, else opens the editor.
    void cardPress()
    {
        TestMainWindow window;
        DesktopCapturerShortcutCtrl card(nullptr, rig.runMgr.get(), rig.runMgr->runOptionCache(),
                                         rig.runMgr->appModeHolder());
        card.show();
        QVERIFY(!card.hasDevices());
        int edits = 0;
        // Has to be set up before the press, which returns only when the editor is closed. The
        // count can therefore be checked right after it, and the unchanged editor closes without a
        // question.
        whenModalShown<DesktopCapturerEditDialog>([&edits](DesktopCapturerEditDialog *content, AppDialog *) {
            ++edits;
            content->reject();
        });
        QTest::mousePress(&card, Qt::LeftButton, Qt::NoModifier, card.bodyRect().center());
        QCOMPARE(edits, 1);
        QCOMPARE(rig.runMgr->runOptionCache()->getAppMode(), 1);

        KivAppDesktopCaptureRectEditCache *cache = rig.editCache();
        cache->setDeviceRefRectValue(EditorRig::stripId(), {0, 1}, QStringLiteral("A"));
        cache->setDeviceEnabled(EditorRig::stripId(), true);
        // The lights are assigned straight in the cache and committed, and the card is then told
        // to look again, before it is expected to report devices.
        cache->onSaveCache();
        card.updateBtnPlay();
        QVERIFY(card.hasDevices());
        // Lights are now assigned, so the mode stays at 1 only because the right button is
        // ignored.
        QTest::mousePress(&card, Qt::RightButton, Qt::NoModifier, card.bodyRect().center());
        QCOMPARE(rig.runMgr->runOptionCache()->getAppMode(), 1);
        QTest::mousePress(&card, Qt::LeftButton, Qt::NoModifier, card.bodyRect().center());
        QCOMPARE(rig.runMgr->runOptionCache()->getAppMode(), 2);
        QCOMPARE(rig.runMgr->getPlayingCoverCtrlFlag(), 2);
        // Ends the mode started above, so that the next test doesn't begin with one playing.
        QVERIFY(rig.runMgr->stopPlaying(2, true));
    }

    // The music card's body opens the audio editor, which is its cover, lights or not.
    void musicCardOpensEditor()
    {
        TestMainWindow window;
        AudioCapturerShortcutCtrl card(nullptr, rig.runMgr.get());
        card.show();
        // Called directly instead of through a press on the body. The cover flag is 4 here and 2
        // for the desktop capture, and stopPlaying() takes the same value.
        card.needEditCapturer();
        QCOMPARE(rig.runMgr->getPlayingCoverCtrlFlag(), 4);
        QVERIFY(rig.runMgr->stopPlaying(4, true));
    }
    // Last, as it restarts the rig with twelve templates: in a narrow frame the arrows walk the
    // row; a resize shows the first shortcut again.
    void shortcutScrolling()
    {
        // The templates are given to start(), so the rig has to be stopped and started again, and
        // the screen set once more. cleanupTestCase() stops this second run.
        rig.stop();
        QVERIFY(rig.start(CaptureEditorTest::templates(10)));
        QVERIFY(rig.setScreens({Landscape}));
        DesktopRectDiagramFrame frame(nullptr, rig.editCache());
        frame.resize(700, 900);
        frame.show();
        QTRY_COMPARE(frame.getShortcutFrames().size(), 12);
        // 700 x 0.8 - 2 x 44 - 20 = 452: four shortcuts of 102 with their gaps fit.
        QCOMPARE(frame.getVisibleShortcutCount(), 4);
        QVERIFY(!frame.getBtnScrollLeft()->isEnabled());
        QVERIFY(frame.getBtnScrollRight()->isEnabled());
        // Two clicks more than needed: with 12 shortcuts and 4 visible the last index is 12 - 4 =
        // 8. The button is disabled there, and a disabled button ignores click().
        for (int i = 0; i < 10; ++i)
            frame.getBtnScrollRight()->click();
        QCOMPARE(frame.getShortcutScrollIndex(), 8);
        // The row stops where its last shortcut ends in the area (one pixel wider than the row).
        QVERIFY(frame.shortcutOffset() >= 8 * 110 - 1);
        QVERIFY(!frame.getBtnScrollRight()->isEnabled());
        frame.getBtnScrollLeft()->click();
        QCOMPARE(frame.getShortcutScrollIndex(), 7);
        QVERIFY(frame.getBtnScrollLeft()->isEnabled() && frame.getBtnScrollRight()->isEnabled());
        // At 720 the room is 720 x 0.8 - 108 = 468, still four shortcuts, as a fifth would need
        // 542. The return to the first one thus comes from the resize itself and not from a new
        // count.
        frame.resize(720, 900);
        QTRY_COMPARE(frame.getShortcutScrollIndex(), 0);
        QCOMPARE(frame.shortcutOffset(), 0);
    }
};

// A QApplication is needed, as the tests show widgets, grab their pixels and send them mouse and
// key events.
int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TstDesktopCaptureEditors, QApplication>(argc, argv);
}

#include "tst_desktopcaptureeditors.moc"
