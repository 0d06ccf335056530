// The desktop capture editor and the capture cards on a real display of two screens: the screen
// menu opens above its button and switches the areas, a pointer drag of a light's segments onto
// an area assigns them, and the screenshots of what a user sees.

#include "capturereditorrig.h"
#include "kivappkittestsupport.h"
#include "pointerdrag.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimelcapturer/desktopcapturereditdialog.h"
#include "tavrimelcapturer/desktoprectdiagram.h"
#include "tavrimelcapturer/screenselector.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using CaptureEditorTest::EditorRig;

namespace {

const QList<QRect> TwoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};

bool saveScreen(const QString &name)
{
    return QGuiApplication::primaryScreen()->grabWindow(0).save(screenshotPath(name));
}

QPoint itemCentre(DesktopRectDiagramView *view, const QGraphicsItem *item)
{
    return view->viewport()->mapToGlobal(view->mapFromScene(item->sceneBoundingRect().center()));
}

// The editor's row of that light.
KivDeviceSegmentSelectCtrl *segmentRow(DesktopCapturerEditDialog *editor, const QString &id)
{
    for (KivDeviceSelectCtrl *row : editor->devicesSelectPage()->getRows()) {
        if (row->getDeviceId() == id)
            return static_cast<KivDeviceSegmentSelectCtrl *>(row);
    }
    return nullptr;
}

} // namespace

class TstDesktopCaptureEditorsXvfb : public QObject
{
    Q_OBJECT

    EditorRig rig;
    KitDoubles kit;
    QTranslator english;

private slots:
    void initTestCase()
    {
        // The program's own font, so that the screenshots show the diagram's labels as users see them.
        initAppFont();
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
        // With RandR Qt would see one screen; Xinerama gives it both.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(rig.start());
        QVERIFY(rig.setScreens(TwoScreens));
    }

    void cleanupTestCase() { rig.stop(); }

    void editorOnTwoScreens()
    {
        TestMainWindow window(QRect(0, 0, 1920, 1080));
        DesktopCapturerEditDialog dialog(rig.runMgr->runOptionCache());
        bool done = false;
        whenModalShown<DesktopCapturerEditDialog>([&](DesktopCapturerEditDialog *content, AppDialog *) {
            driveEditor(content, done);
            if (!done)
                AppDialog::closeAllDialogs();
        });
        QCOMPARE(dialog.exec(getMainWindow()), 1);
        QVERIFY(done);
        QVERIFY(!rig.editCache()->isChanged());
        QVERIFY(rig.editCache()->isDeviceEnabled(EditorRig::stripId()));
    }

private:
    // Screen menu, screen choice, the pointer drag and the save, inside the shown editor.
    void driveEditor(DesktopCapturerEditDialog *content, bool &done)
    {
        DesktopRectDiagramFrame *frame = content->getSideFrame();
        QTRY_VERIFY(frame && frame->isVisible() && frame->getDiagramView()->getItems().size() == 3);
        ScreenSelectButton *button = frame->getScreenSelectButton();
        QTRY_COMPARE(button->getMenu()->screenCount(), 2);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);

        // The press runs the menu's own loop: look at it from there, then choose monitor 2.
        bool menuSeen = false;
        auto *poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [&, poll, button] {
            ScreenSelectMenu *menu = button->getMenu();
            if (!menu->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            QTest::qWait(300);
            menuSeen = true;
            const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY(menu->geometry().bottom() < buttonArea.top());
            QCOMPARE(menu->geometry().left(), buttonArea.left());
            QVERIFY(button->isExpanded());
            QVERIFY(saveScreen(QStringLiteral("screen-menu-open.png")));
            QTest::mousePress(menu->getScreenFrames().at(1), Qt::LeftButton);
        });
        poll->start();
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QVERIFY(menuSeen);
        QTRY_COMPARE(frame->getDiagramView()->getItems().keys(), QStringList({"G", "H", "I"}));
        QCOMPARE(rig.editCache()->getCurrentScreenIndex(), 1);
        QTRY_VERIFY(!button->isExpanded() || button->isHovered());

        button->getMenu()->selectScreen(0);
        QTRY_COMPARE(frame->getDiagramView()->getItems().keys(), QStringList({"A", "B", "C"}));

        // Open the strip's row and drag its segments 0 to 2 onto area B with the pointer.
        KivDeviceSegmentSelectCtrl *strip = segmentRow(content, EditorRig::stripId());
        QVERIFY(strip);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
        QTRY_VERIFY(strip->currentView() && strip->currentView()->isVisible());
        KivDeviceSegmentSelectView *segments = strip->currentView();
        QTest::qWait(500);
        segments->segmentItem(1)->setChecked(true);
        segments->segmentItem(2)->setChecked(true);
        const QPoint from = segments->viewport()->mapToGlobal(
            segments->mapFromScene(segments->segmentItem(0)->sceneRectOfItem().center()));
        DesktopRectDiagramView *view = frame->getDiagramView();
        DesktopRectDiagramItem *areaB = view->getItems().value(QStringLiteral("B"));
        KivTest::PointerDrag drag(from, itemCentre(view, areaB), [areaB] { return areaB->isHighlighted(); });
        QTRY_VERIFY_WITH_TIMEOUT(drag.done(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(areaB->getDeviceCount(), 1, 20000);
        QCOMPARE(areaB->statusText(), QStringLiteral("Configured(1)"));
        KivAppDesktopCaptureRectEditCache::StripMap refs;
        QVERIFY(rig.editCache()->getDeviceRefRects(EditorRig::stripId(), refs));
        QCOMPARE(refs.value(QStringLiteral("B")), QList<int>({0, 1, 2}));

        // A light without segments is dragged whole, from the card that stands for it, onto area C.
        KivDeviceSegmentSelectCtrl *lamp = segmentRow(content, EditorRig::bulbId());
        QVERIFY(lamp);
        QTest::mouseClick(lamp, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
        QTRY_VERIFY(lamp->currentView() && lamp->currentView()->isVisible() && !strip->currentView()->isVisible());
        KivDeviceSegmentSelectView *card = lamp->currentView();
        QTest::qWait(500);
        DesktopRectDiagramItem *areaC = view->getItems().value(QStringLiteral("C"));
        KivTest::PointerDrag lampDrag(card->viewport()->mapToGlobal(card->mapFromScene(card->segmentItem(0)->sceneRectOfItem().center())),
                                      itemCentre(view, areaC), [areaC] { return areaC->isHighlighted(); });
        QTRY_VERIFY_WITH_TIMEOUT(lampDrag.done(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(areaC->getDeviceCount(), 1, 20000);
        QVERIFY(rig.editCache()->getDeviceRefRects(EditorRig::bulbId(), refs));
        QCOMPARE(refs, KivAppDesktopCaptureRectEditCache::StripMap({{QStringLiteral("C"), {0}}}));
        QTest::qWait(600);
        QVERIFY(saveScreen(QStringLiteral("desktop-editor-after-drop.png")));
        done = true;
        content->accept();
    }

private slots:

    // Both cards as the home page shows them, the pointer resting on the desktop card.
    void hoveredCards()
    {
        QWidget page;
        page.setStyleSheet(QStringLiteral("background: rgb(24,26,36);"));
        auto *layout = new QHBoxLayout(&page);
        layout->setContentsMargins(40, 40, 40, 40);
        layout->setSpacing(60);
        auto *desktop = new DesktopCapturerShortcutCtrl(&page, rig.runMgr.get(), rig.runMgr->runOptionCache(),
                                                        rig.runMgr->appModeHolder());
        auto *music = new AudioCapturerShortcutCtrl(&page, rig.runMgr.get());
        layout->addWidget(desktop);
        layout->addWidget(music);
        page.setGeometry(100, 100, 2 * 386 + 60 + 80, 580 + 80);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(desktop->hasDevices());
        QCursor::setPos(desktop->mapToGlobal(desktop->bodyRect().center()));
        QTRY_COMPARE(desktop->logoIndex(), 25);
        QCOMPARE(music->logoIndex(), 1);
        QTest::qWait(200);
        QVERIFY(page.grab().save(screenshotPath(QStringLiteral("capture-cards-hover.png"))));
        // On the edit button the card runs back to its first frame.
        QCursor::setPos(desktop->mapToGlobal(desktop->editSquare().center()));
        QTRY_COMPARE(desktop->logoIndex(), 1);
    }
};

int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TstDesktopCaptureEditorsXvfb, QApplication>(argc, argv);
}

#include "tst_desktopcaptureeditors_xvfb.moc"
