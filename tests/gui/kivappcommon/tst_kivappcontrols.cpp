/*
 * Exercises the shared widgets by sending them synthetic mouse, hover, drag and key events and
 * comparing signals, geometry and painted results with fixed numbers. Small subclasses stand
 * between the tests and the abstract bases: they record what the base passes to its hooks, or keep
 * in plain fields the state that a real window would hold. Some results arrive from timers or
 * animations, so those tests spin the event loop with QTRY macros instead of checking straight
 * after the event. Language, font, toast and tip registry are shared by the whole process, so
 * tests that change them put them back before they end.
 */
#include "kivappkittestsupport.h"

#include "kivappcommon/basetabpage.h"
#include "kivappcommon/guinavigator.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivapptabwidget.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivappwindowborder.h"

#include <QBoxLayout>
#include <cmath>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace TavrimelApp;

// Notes the rectangle given to each paint hook and then calls the base, so the button still paints
// as usual while a test can read the layout it worked out.
class TestNavigatorButton : public GuiNavigatorButton
{
    Q_OBJECT

public:
    using GuiNavigatorButton::GuiNavigatorButton;
    void paintIcon(QPainter *painter, const QRect &rect) override
    {
        iconRects << rect;
        GuiNavigatorButton::paintIcon(painter, rect);
    }
    void paintText(QPainter *painter, const QRect &rect) override
    {
        textRects << rect;
        GuiNavigatorButton::paintText(painter, rect);
    }
    // Both lists grow with every paint, so a test reads last() for the newest layout and clears a
    // list before checking that nothing was painted.
    QList<QRect> iconRects;
    QList<QRect> textRects;
};

class TestNavigator : public GuiNavigator
{
    Q_OBJECT

public:
    // Calls initButtons() itself, because a virtual call made while the base is still being
    // constructed does not reach this class's override.
    TestNavigator()
        : GuiNavigator(QSize(600, 68))
    {
        initButtons();
    }
    void initButtons() override
    {
        // The layout is set before the first addButton() call, so that it exists by the time a
        // button is added.
        m_buttonLayout = new QHBoxLayout(this);
        for (const char *name : {"home", "lights", "scenes"})
            addButton(QString::fromLatin1(name));
    }
    // Name and label differ here ("lights" and "LIGHTS"), so selecting "lights" in a test shows
    // that the lookup goes by name and not by the visible text. The navigator is the parent and
    // deletes the button.
    GuiNavigatorButton *createButton(const QString &name) override
    {
        return new TestNavigatorButton({name, name.toUpper(), QString(), QString()}, this);
    }
};

class TestStackedContent : public IMainWindowStackedContent
{
    Q_OBJECT

public:
    QString contentName() override { return QStringLiteral("cover"); }
};

// A window with resize handles whose geometry lives in the test.
class TestBorderWindow : public KivAppWindowBorderContainer
{
public:
    QWidget *windowWidget() override { return &widget; }
    // Reads the field at each call, so a test can lock the window halfway through.
    bool isResizeLocked() override { return locked; }
    QRect windowGeometry() override { return geometry; }
    // Changes the field alone and leaves the widget where it is, so a drag can be checked without
    // the window system having a say in the result.
    void applyWindowGeometry(QRect g) override { geometry = g; }
    QSize minimumWindowSize() override { return QSize(1200, 800); }
    void dragStateChanged(bool dragging) override { dragStates << dragging; }

    // A real widget for the handles to sit on and for mapping to global coordinates.
    QWidget widget;
    // Each side is 100 px above the minimum of 1200 x 800, so an edge can move 100 px inwards
    // before the limit stops it.
    QRect geometry{100, 100, 1300, 900};
    bool locked = false;
    QList<bool> dragStates;
};

class TestDropFrame : public KivAppAcceptDropFrame
{
    Q_OBJECT

public:
    void onDragHoverChanged(bool hovered) override { hoverChanges << hovered; }
    void onDropText(const QString &text) override { drops << text; }
    // Qt only delivers a drop after an accepted enter; these reach the handlers directly.
    using KivAppAcceptDropFrame::dragEnterEvent;
    using KivAppAcceptDropFrame::dropEvent;
    QList<bool> hoverChanges;
    QStringList drops;
};

class TstKivAppControls : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the text measurements below use the
    // application font.
    void initTestCase() { initAppFont(); }

    // The clicks column holds the checked value that comes with each of two clicks. Text buttons
    // report false both times, while the image button toggles and reports true, then false.
    void pushButtonClicksWhenShrinkEnds_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<bool>>("clicks");
        QTest::newRow("secondary") << 0 << QList<bool>{false, false};
        QTest::newRow("primary") << 1 << QList<bool>{false, false};
        QTest::newRow("image") << 2 << QList<bool>{true, false};
    }

    void pushButtonClicksWhenShrinkEnds()
    {
        QFETCH(int, type);
        QFETCH(QList<bool>, clicks);
        KivAppPushButton textButton(type, QStringLiteral("Go"));
        KivAppPushButton imageButton(QStringLiteral(":/images/images/checkbox_off.png"),
                                     QStringLiteral(":/images/images/checkbox_on.png"));
        // Both kinds are built for every row and the reference picks one, so the steps below are
        // the same for text and image buttons.
        KivAppPushButton &button = type == 2 ? imageButton : textButton;
        button.resize(120, 40);
        QSignalSpy spy(&button, SIGNAL(clicked(bool)));
        QList<bool> seen;
        for (int press = 0; press < 2; ++press) {
            // No release: the click comes from the end of the press animation.
            QTest::mousePress(&button, Qt::LeftButton);
            // Straight after the press the count still equals the number of earlier presses, which
            // shows that the click is not emitted by the press itself. The next line runs the
            // event loop until it arrives.
            QCOMPARE(spy.count(), press);
            QTRY_COMPARE(spy.count(), press + 1);
            seen << spy.last().first().toBool();
            // By the time the click is seen, the button must be back at full size.
            QCOMPARE(button.scalePercent(), 1.0);
        }
        QCOMPARE(seen, clicks);
    }

    // The tip exists just as long as the button is unclickable: setting its text registers
    // nothing, setClickable(false) registers it and setClickable(true) takes it away.
    void unclickableButtonShowsItsTip()
    {
        KivAppPushButton blocked(0, QStringLiteral("Blocked"));
        // A click that must not come cannot be waited for. This second, clickable button is
        // pressed right after the blocked one, and its click marks the time by which the blocked
        // button would have clicked too.
        KivAppPushButton witness(0, QStringLiteral("Witness"));
        blocked.setUnclickableTip(QStringLiteral("Select a light first"), 2);
        QCOMPARE(KivAppToolTip::registeredTip(&blocked), nullptr);
        blocked.setClickable(false);
        KivAppToolTip *tip = KivAppToolTip::registeredTip(&blocked);
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("Select a light first"));
        QCOMPARE(blocked.cursor().shape(), Qt::ArrowCursor);
        QSignalSpy blockedClicks(&blocked, SIGNAL(clicked(bool)));
        QSignalSpy witnessClicks(&witness, SIGNAL(clicked(bool)));
        QTest::mousePress(&blocked, Qt::LeftButton);
        QTest::mousePress(&witness, Qt::LeftButton);
        QTRY_COMPARE(witnessClicks.count(), 1);
        // Delivers whatever is still queued behind the witness's click before the blocked button's
        // count is read.
        QCoreApplication::processEvents();
        QCOMPARE(blockedClicks.count(), 0);
        blocked.setClickable(true);
        QCOMPARE(KivAppToolTip::registeredTip(&blocked), nullptr);
    }

    // Checks that the chosen size is the largest that fits: the text is narrower than 180 px at
    // that size, and half a pixel more would reach 180 or beyond. The button is 200 px wide, so 20
    // px are kept free.
    void buttonTextShrinksToFit()
    {
        KivAppPushButton button(1, QStringLiteral("A rather long label for a button"));
        button.resize(200, 40);
        const double size = button.fittedTextPixelSize();
        // Measures with weight 60, apart from the button's own fitting, so the two bounds below
        // are an independent check.
        const auto width = [&](double s) {
            return QFontMetricsF(getAppFont(s, 60)).horizontalAdvance(button.text());
        };
        QVERIFY(size < 15);
        // The size lies a whole number of half-pixel steps below 15, for example 15 - 11.5 = 3.5.
        // Halves are exact in binary, so comparing the remainder with 0.0 needs no tolerance.
        QCOMPARE(std::fmod(15 - size, 0.5), 0.0);
        QVERIFY(width(size) < 180);
        QVERIFY(width(size + 0.5) >= 180);
        initAppLang(2052);
        QCOMPARE(KivAppPushButton(0, QString()).fontPixelSize(), 16);
        // The starting size depends on the language, 16 for 2052 and 15 for 1033. Going back to
        // 1033 also leaves the later tests with the language they expect.
        initAppLang(1033);
        QCOMPARE(KivAppPushButton(0, QString()).fontPixelSize(), 15);
    }

    // With 20 px kept free, widths from 0 to 20 leave no room for text. The search for a size must
    // then stop at its lower bound, 1 px for the push button and 10 px for the navigator button,
    // instead of running on.
    void fittingEndsInTinyWidgets()
    {
        KivAppPushButton button(0, QStringLiteral("Save"));
        TestNavigatorButton nav({QStringLiteral("n"), QStringLiteral("Navigation"), QString(), QString()});
        for (int width = 0; width <= 20; ++width) {
            button.resize(width, 40);
            QCOMPARE(button.fittedTextPixelSize(), 1.0);
            // Painting has to cope with the same lack of room, so the button is rendered at each
            // width as well.
            button.grab();
            QCOMPARE(nav.fitSize(width, 20), QSize(0, 0));
            QCOMPARE(nav.fontPixelSize(), 10);
        }
    }

    // Three changes are counted: select("lights"), the left press on "scenes" and
    // setSelected("nothing"). The right press at the end adds none.
    void navigatorSelection()
    {
        TestNavigator navigator;
        QCOMPARE(navigator.buttons().size(), 3);
        QSignalSpy changed(&navigator, &GuiNavigator::selectedChanged);
        navigator.select(QStringLiteral("lights"));
        QCOMPARE(navigator.buttons().at(1)->isChecked(), true);
        QTest::mousePress(navigator.buttons().at(2), Qt::LeftButton);
        QCOMPARE(navigator.selectedName(), QStringLiteral("scenes"));
        QCOMPARE(navigator.buttons().at(1)->isChecked(), false);
        // A name that no button has is still taken over and reported, and leaves every button
        // unchecked.
        navigator.setSelected(QStringLiteral("nothing"));
        for (GuiNavigatorButton *button : navigator.buttons())
            QVERIFY(!button->isChecked());
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().first().toString(), QStringLiteral("nothing"));
        QTest::mousePress(navigator.buttons().at(0), Qt::RightButton);
        QCOMPARE(changed.count(), 3);
    }

    // Works through the layout of icon and text. Margins of 4 px turn 200 x 68 into a content area
    // of 192 x 60, the icon takes 54 px, and after a gap of 2 px the text has 192 - 54 - 2 = 136
    // px at most.
    void navigatorButtonLayout()
    {
        TestNavigatorButton button({QStringLiteral("n"), QStringLiteral("Lights"), QStringLiteral(":/images/images/btn_max.png"),
                                    QString()});
        button.resize(200, 68);
        button.setContentsMargins(4, 4, 4, 4);
        button.grab();
        QCOMPARE(button.iconRects.last().size(), QSize(54, 54));
        QCOMPARE(button.textRects.last().size(), button.fitSize(136, 54));
        // QRect::right() is the last pixel inside the rectangle, so 1 leads to the first pixel
        // after the icon and 2 is the gap.
        QCOMPARE(button.textRects.last().left(), button.iconRects.last().right() + 1 + 2);
        // Icon, gap and text are centred as one group. With a text 60 px wide the group is 116 px,
        // 76 px are left over, and the icon starts at 4 + 38 = 42.
        QCOMPARE(button.iconRects.last().left(), 4 + (192 - (button.textRects.last().width() + 2 + 54)) / 2);

        // Text only, in no room: nothing but the hover background is drawn.
        button.setDisplayMode(1);
        // After the margins this leaves 22 x 4 px.
        button.resize(30, 12);
        // The earlier grab() left its rectangles in the list, so it has to be emptied before the
        // check for no text.
        button.textRects.clear();
        button.grab();
        QVERIFY(button.textRects.isEmpty());
    }

    void tabWidget()
    {
        KivAppTabWidget tabs;
        // The pages are declared after the tab widget and so are destroyed before it. They leave
        // their parent on the way out, and the tab widget does not try to delete objects on the
        // stack.
        QWidget first;
        QWidget second;
        tabs.addTab(&first, QStringLiteral("Same"));
        tabs.addTab(&second, QStringLiteral("Same"));
        QCOMPARE(tabs.tabButtons().size(), 2);
        QVERIFY(tabs.tabButtons().first()->isChecked());
        QCOMPARE(tabs.currentPage(), &first);
        QSignalSpy clicked(&tabs, &KivAppTabWidget::tabBarClicked);
        tabs.tabButtons().first()->click();
        QTRY_COMPARE(clicked.count(), 1);
        // With two tabs of the same title, a click on the first button is expected to end on the
        // second page, although the first page was current before.
        QCOMPARE(tabs.currentPage(), &second);
    }

    // The length limit applies to typing but not to setName(), which takes the 22 characters
    // whole. The widget's size follows its content: 300 x 72 for the long name, 60 x 40 when
    // empty, and 110 wide while editing.
    void nameEditorCutsWhileEditing()
    {
        // The limit is fixed when the editor is built. Language 2052 gives 10 characters, and the
        // switch to 1033 two lines further down does not change an editor that already exists.
        initAppLang(2052);
        QWidget window;
        KivAppNameLineEdit edit(300, &window);
        initAppLang(1033);
        QCOMPARE(edit.maxLength(), 10);
        edit.setName(QStringLiteral("A name longer than ten"));
        QCOMPARE(edit.name(), QStringLiteral("A name longer than ten"));
        QCOMPARE(edit.height(), 72);
        QCOMPARE(edit.width(), 300);
        edit.setName(QString());
        QCOMPARE(edit.height(), 40);
        QCOMPARE(edit.width(), 60);

        window.show();
        // Keyboard focus reaches a widget only in an active window, so being visible is not enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy finished(&edit, &KivAppNameLineEdit::editingFinished);
        edit.setFocus();
        QTRY_VERIFY(edit.isEditing());
        QCOMPARE(edit.width(), 110);
        // Eleven letters are typed into the emptied editor, and the "k" is dropped at the limit of
        // 10.
        QTest::keyClicks(&edit, QStringLiteral("abcdefghijk"));
        QCOMPARE(edit.name(), QStringLiteral("abcdefghij"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!edit.isEditing());
        QCOMPARE(edit.name(), QStringLiteral("abcdefghij"));
    }

    // The flag passed to the constructor decides the place. With false the point given to popup()
    // is replaced by one centred under the anchor, with true it is kept.
    void menuCentresUnderItsAnchor()
    {
        QWidget window;
        window.setGeometry(300, 200, 400, 300);
        auto *anchor = new QPushButton(&window);
        anchor->setGeometry(50, 60, 200, 40);
        window.show();
        // Wait until the window is really on screen, as the expected position is mapped through
        // its final place.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KivAppMenu menu(anchor, false);
        menu.addAction(QStringLiteral("One"));
        menu.setFixedWidth(120);
        menu.popup(QPoint(0, 0));
        QTRY_VERIFY(menu.isVisible());
        // The anchor is 200 px wide and the menu 120, so the menu starts (200 - 120) / 2 = 40 px
        // in. The 39 is the last pixel row of the 40 px high anchor, so the menu overlaps it by
        // one row.
        QCOMPARE(menu.pos(), anchor->mapToGlobal(QPoint(40, 39)));
        menu.hide();
        KivAppMenu fixed(anchor, true);
        fixed.addAction(QStringLiteral("One"));
        fixed.popup(QPoint(5, 6));
        QTRY_VERIFY(fixed.isVisible());
        QCOMPARE(fixed.pos(), QPoint(5, 6));
    }

    void toastHidesAfterItsTime()
    {
        // A time of 0 shows nothing and does not even create the toast.
        showAppToastFor(QStringLiteral("nothing"), AppToastPlain, 0);
        QCOMPARE(getAppToast(), nullptr);
        QElapsedTimer clock;
        clock.start();
        showAppToastFor(QStringLiteral("Saved"), AppToastPlain, 2);
        KivAppToastWidget *toast = getAppToast();
        QVERIFY(toast && toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("Saved"));
        // QTRY_VERIFY waits up to five seconds by default, which leaves room beyond the toast's
        // two.
        QTRY_VERIFY(!toast->isVisible());
        // Read around the toast's own reading on the same steady clock: this clock started before
        // the toast's and is read after it hid, so a late thread only lengthens what it reads.
        QVERIFY(clock.elapsed() >= 2000);
        disposeAppToast();
        QCOMPARE(getAppToast(), nullptr);
    }

    // Each widget has at most one registered tip. Position 0 registers none, and a second
    // showTip() updates the text and position of the existing object instead of making another.
    void tipRegistry()
    {
        QWidget target;
        KivAppToolTip::showTip(&target, QStringLiteral("x"), 0);
        QCOMPARE(KivAppToolTip::registeredTip(&target), nullptr);
        KivAppToolTip::showTip(&target, QStringLiteral("first"), 4);
        KivAppToolTip *tip = KivAppToolTip::registeredTip(&target);
        KivAppToolTip::showTip(&target, QStringLiteral("second"), 2);
        QCOMPARE(KivAppToolTip::registeredTip(&target), tip);
        QCOMPARE(tip->text(), QStringLiteral("second"));
        QCOMPARE(tip->position(), 2);
        // A QPointer becomes null when its object is destroyed. No event loop runs before the
        // check, so removeTip() must delete the tip at once and not through deleteLater().
        QPointer<KivAppToolTip> alive = tip;
        KivAppToolTip::removeTip(&target);
        QVERIFY(alive.isNull());
        QCOMPARE(KivAppToolTip::registeredTip(&target), nullptr);
    }

    // With the last argument true, the tip stays open while the mouse is over the tip itself, so
    // that moving from the target onto it does not close it.
    void keepOpenTipFollowsTheMouse()
    {
        QWidget target;
        target.setGeometry(200, 200, 100, 30);
        target.show();
        KivAppToolTip tip(QStringLiteral("Help"), 4, &target, true);
        QEvent enter(QEvent::HoverEnter);
        QEvent leave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(&target, &enter);
        QVERIFY(tip.isVisible());
        // Centred below the target: 36 is the target's height of 30 plus a gap of 6.
        QCOMPARE(tip.pos(), target.mapToGlobal(QPoint((100 - tip.width()) / 2, 36)));
        QCoreApplication::sendEvent(&target, &leave);
        QCoreApplication::sendEvent(&tip, &enter);
        // Gives a delayed hide, started when the mouse left the target, time to fire. Without the
        // wait the next check would pass too early.
        QTest::qWait(600);
        QVERIFY(tip.isVisible());
        QCoreApplication::sendEvent(&tip, &leave);
        QTRY_VERIFY(!tip.isVisible());
    }

    // A press jumps straight to the value under the mouse: 150 of 200 px on a range of 0 to 100
    // gives 75.
    void sliderJumpsToTheClick()
    {
        TavrimelSlider slider;
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.resize(200, 20);
        QSignalSpy clicked(&slider, &TavrimelSlider::sliderClicked);
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
        QCOMPARE(slider.value(), 75);
        QCOMPARE(clicked.count(), 1);
        slider.setEnabled(false);
        const QImage image = slider.grab().toImage();
        slider.setEnabled(true);
        const QImage enabled = slider.grab().toImage();
        // The disabled and enabled slider must look different. One pixel near the corner is enough
        // to tell them apart.
        QVERIFY(image.pixelColor(1, 1) != enabled.pixelColor(1, 1));
    }

    void logoTile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("plain") << 0 << false;
        QTest::newRow("selectable") << 1 << true;
        QTest::newRow("editable") << 2 << true;
    }

    // A press alone emits clicked once in every mode. Mode 0 reports false and stays unchecked,
    // modes 1 and 2 become checked.
    void logoTile()
    {
        QFETCH(int, mode);
        QFETCH(bool, clicked);
        KivAppLogoCtrl logo(QStringLiteral(":/images/images/msgbox_icon.png"), 80, mode);
        QCOMPARE(logo.size(), QSize(80, 80));
        QSignalSpy spy(&logo, SIGNAL(clicked(bool)));
        QTest::mousePress(&logo, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toBool(), clicked);
        QCOMPARE(logo.isChecked(), clicked);
        // The radius is one less than half of the 80 px side.
        QVERIFY(logo.logoStyleSheet().contains(QStringLiteral("border-radius: 39px;")));
    }

    void hoverAndDrop()
    {
        TestDropFrame frame;
        frame.resize(100, 100);
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), frame.mapToGlobal(QPoint(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The move comes without a hover enter before it, so moving over the frame is enough to
        // count as hovering.
        QCoreApplication::sendEvent(&frame, &move);
        QVERIFY(frame.isHovered());
        QEvent leave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(&frame, &leave);
        QVERIFY(!frame.isHovered());

        QMimeData data;
        // The events keep a pointer to the mime data and do not copy it, so it has to outlive
        // them.
        data.setText(serializeDeviceStripIndexsJson(QStringLiteral("a"), {1}));
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        frame.dropEvent(&drop);
        QCOMPARE(frame.drops, QStringList{data.text()});
        // A drop without an enter before it delivers its text but reports no hover change, because
        // the frame was not in the drag-hover state.
        QVERIFY(frame.hoverChanges.isEmpty());
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        frame.dragEnterEvent(&enter);
        QVERIFY(enter.isAccepted());
        frame.dropEvent(&drop);
        // The accepted enter reports true, and the drop that ends it reports false.
        QCOMPARE(frame.hoverChanges, (QList<bool>{true, false}));
    }

    // The type numbers used are 1 left, 2 right, 4 bottom, 5 top-left and 8 bottom-right. The
    // opposite edge stays put and the moved one stops at the minimum size: for the left edge
    // dragged to 300, right stays 1399, so left stops at 1399 - 1200 + 1 = 200.
    void borderMoves_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("geometry");
        // The window starts at (100, 100) 1300 x 900: right 1399, bottom 999.
        QTest::newRow("left edge stops at the minimum") << 1 << QPoint(300, 500) << QRect(200, 100, 1200, 900);
        QTest::newRow("left edge outwards") << 1 << QPoint(50, 500) << QRect(50, 100, 1350, 900);
        QTest::newRow("right edge stops at the minimum") << 2 << QPoint(1000, 500) << QRect(100, 100, 1200, 900);
        QTest::newRow("bottom edge stops at the minimum") << 4 << QPoint(500, 500) << QRect(100, 100, 1300, 800);
        // Right 1399 and bottom 999 stay, which gives 1399 - 80 + 1 = 1320 wide and 999 - 90 + 1 =
        // 910 high.
        QTest::newRow("top-left corner moves the origin") << 5 << QPoint(80, 90) << QRect(80, 90, 1320, 910);
        QTest::newRow("bottom-right corner") << 8 << QPoint(1449, 1049) << QRect(100, 100, 1350, 950);
        QTest::newRow("corner to the minimum") << 8 << QPoint(0, 0) << QRect(100, 100, 1200, 800);
    }

    void borderMoves()
    {
        QFETCH(int, type);
        QFETCH(QPoint, to);
        QFETCH(QRect, geometry);
        TestBorderWindow window;
        window.onBorderMoved(type, to);
        QCOMPARE(window.geometry, geometry);
        // The first move changed the geometry, so it is reset before the same move is tried on a
        // locked window.
        window.geometry = QRect(100, 100, 1300, 900);
        window.locked = true;
        window.onBorderMoved(type, to);
        QCOMPARE(window.geometry, QRect(100, 100, 1300, 900));
    }

    void borderHandles()
    {
        KitDoubles doubles;
        TestBorderWindow window;
        // The widget gets the size of the test geometry, so the handles are laid out for 1300 x
        // 900.
        window.widget.setGeometry(window.geometry);
        window.widget.show();
        window.createBorders();
        // The bottom handle is 5 px thick, 900 - 5 = 895, and leaves 5 px free at both ends, 1300
        // - 10 = 1290.
        QCOMPARE(window.border(4)->geometry(), QRect(5, 895, 1290, 5));
        QCOMPARE(window.border(6)->cursor().shape(), Qt::SizeBDiagCursor);
        auto *left = window.border(1);
        // Taken from the real handle instead of a fixed number, as the window system may put the
        // window elsewhere.
        const QPoint start = left->mapToGlobal(QPoint(2, 100));
        // Builds the local position from the global one so that the two agree in each event.
        const auto send = [&](QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, left->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(left, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        QVERIFY(window.isDragging());
        send(QEvent::MouseMove, start + QPoint(-2, 0), Qt::LeftButton);
        QCOMPARE(window.geometry.left(), 100);
        send(QEvent::MouseButtonRelease, start + QPoint(-2, 0), Qt::NoButton);
        // On release the edge goes to the mouse position itself. The 2 px between the grab point
        // and the handle's edge are not subtracted.
        QCOMPARE(window.geometry.left(), start.x() - 2);
        QCOMPARE(window.dragStates, (QList<bool>{true, false}));
        QCOMPARE(doubles.state.storedGeometries.size(), 0); // no main window registered

        window.locked = true;
        // The lock is a plain field in this window, so the handles have to be told to look at it
        // again.
        window.updateBorders();
        QCOMPARE(left->cursor().shape(), Qt::ArrowCursor);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        QVERIFY(!window.isDragging());
    }

    // The band that drags the window covers y from 5 to 70, both included, so the rows sit on its
    // two limits and one pixel outside them.
    void stackedContentDragsTheMainWindow_data()
    {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("moves");
        QTest::newRow("band top") << 5 << false << true;
        QTest::newRow("band bottom") << 70 << false << true;
        QTest::newRow("above the band") << 4 << false << false;
        QTest::newRow("below the band") << 71 << false << false;
        QTest::newRow("maximised window is restored first") << 30 << true << true;
    }

    void stackedContentDragsTheMainWindow()
    {
        QFETCH(int, pressY);
        QFETCH(bool, maximised);
        QFETCH(bool, moves);
        KitDoubles doubles;
        doubles.state.maximised = maximised;
        TestMainWindow main(QRect(100, 100, 800, 500));
        // Declared after the main window, so it is destroyed first and removes itself from its
        // parent.
        TestStackedContent cover;
        cover.setParent(&main.window);
        cover.setGeometry(0, 0, 800, 500);
        cover.show();
        dragBy(&cover, QPoint(300, pressY), QPoint(40, 30));
        QCOMPARE(main.window.pos(), moves ? QPoint(140, 130) : QPoint(100, 100));
        // Holds for every row: the drag restores a maximised window, and the other rows were not
        // maximised to begin with.
        QCOMPARE(doubles.state.maximised, false);
        // A drag that moved the window stores its geometry once, a press outside the band stores
        // nothing.
        QCOMPARE(doubles.state.storedGeometries.size(), moves ? 1 : 0);
    }

    // The slots are called directly, without real buttons, and one signal for each call makes 3 in
    // total.
    void stackedContentButtons()
    {
        KitDoubles doubles;
        TestStackedContent cover;
        QSignalSpy hide(&cover, &IMainWindowStackedContent::setMainWindowHide);
        QSignalSpy minimum(&cover, &IMainWindowStackedContent::setMainWindowMinimum);
        QSignalSpy maximum(&cover, &IMainWindowStackedContent::setMainWindowMaximum);
        cover.onBtnCloseClicked();
        cover.onBtnMinmumClicked();
        cover.onBtnMaxmumClicked();
        QCOMPARE(hide.count() + minimum.count() + maximum.count(), 3);
    }

    void tabPageReportsShow()
    {
        // A local class cannot have Q_OBJECT. It needs none, as it only overrides a virtual method
        // and the signal belongs to the base.
        class Page : public BaseMainWindowTabPage
        {
        public:
            Page() : BaseMainWindowTabPage(QStringLiteral("homePage"), QStringLiteral("Home")) {}
            void onPageShow() override { ++shows; }
            int shows = 0;
        } page;
        QSignalSpy shown(&page, &BaseTabPage::sig_pageShow);
        page.show();
        QCOMPARE(page.shows, 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(page.objectName(), QStringLiteral("homePage"));
        // The style sheet selects the page by its object name, so the two have to stay the same
        // for the background to appear.
        QVERIFY(page.styleSheet().contains(QStringLiteral("QFrame#homePage{border-image:url(:/images/images/home_back.png)")));
    }
};

// In a widgets test this macro creates the QApplication that widgets need. The moc file is
// included below because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TstKivAppControls)
#include "tst_kivappcontrols.moc"
