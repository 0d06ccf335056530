/*
 * Opens the kit's windows and dialogs on a live display and checks where they end up and what they
 * look like. Sample widgets play the program: a navigator over a page in a frameless window, a
 * second window steered by a placement that reads and writes a recording store, and two dialog
 * contents. A modal call blocks until its dialog closes, so such tests first hand whenModalShown a
 * handler that measures, drags or grabs and then closes the dialog. The window manager applies
 * moves and state changes later, which is why many checks wait with a QTRY macro.
 */
#include "kivappkittestsupport.h"

#include "kivappcommon/basetabpage.h"
#include "kivappcommon/guinavigator.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappeditdialog.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivapptabwidget.h"
#include "kivappcommon/kivappwindowborder.h"
#include "kivappcommon/kivappwindowplacement.h"
#include "kivappcommon/kivmessagebox.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QPropertyAnimation>
#include <QTest>
#include <QTranslator>

using namespace TavrimelApp;

namespace {

// What a compositing desktop shows: the main window with the translucent windows over it.
QImage composeOver(QWidget *main, const QList<QWidget *> &tops)
{
    // Each window is drawn at its offset from the main window: a dialog at (240, 130) over a
    // window at (200, 100) lands at (40, 30) in the picture. Later entries of tops cover earlier
    // ones.
    QImage image = main->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    for (QWidget *top : tops) {
        // A margin change reaches the children once the layout has run.
        if (top->layout())
            top->layout()->activate();
        painter.drawPixmap(top->geometry().topLeft() - main->geometry().topLeft(), top->grab());
    }
    return image;
}

// A navigator with four buttons and one selection. The constructor calls initButtons itself, which
// at that point runs this class's version, and select comes last because the button it names has
// to exist by then.
class SampleNavigator : public GuiNavigator
{
    Q_OBJECT

public:
    SampleNavigator()
        : GuiNavigator(QSize(1200, 68))
    {
        setFixedHeight(68);
        setStyleSheet(QStringLiteral("background: rgb(20,22,30);"));
        initButtons();
        select(QStringLiteral("lights"));
    }
    void initButtons() override
    {
        m_buttonLayout = new QHBoxLayout(this);
        m_buttonLayout->setContentsMargins(20, 0, 20, 0);
        m_buttonLayout->setSpacing(8);
        for (const char *name : {"home", "lights", "scenes", "capture"})
            addButton(QString::fromLatin1(name));
        m_buttonLayout->addStretch();
    }
    GuiNavigatorButton *createButton(const QString &name) override
    {
        const QString text = name.left(1).toUpper() + name.mid(1);
        auto *button = new GuiNavigatorButton({name, text, QStringLiteral(":/images/images/scene_edit.png"),
                                               QStringLiteral(":/images/images/checkbox_on.png")},
                                              this);
        button->setFixedSize(150, 56);
        button->setContentsMargins(4, 4, 4, 4);
        return button;
    }
};

class SamplePage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    SamplePage()
        : BaseMainWindowTabPage(QStringLiteral("samplePage"), QStringLiteral("Sample"))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(40, 30, 40, 30);
        layout->setSpacing(20);
        auto *name = new KivAppNameLineEdit(400, this);
        name->setName(QStringLiteral("Living room"));
        // Qt::ClickFocus keeps the edit out of the Tab chain, so the keyboard focus does not land
        // in it when the window comes up.
        name->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(name);
        auto *row = new QHBoxLayout();
        auto *primary = new KivAppPushButton(1, QStringLiteral("Apply scene"), this);
        auto *secondary = new KivAppPushButton(0, QStringLiteral("Edit"), this);
        auto *blocked = new KivAppPushButton(0, QStringLiteral("Unavailable"), this);
        blocked->setClickable(false);
        for (KivAppPushButton *button : {primary, secondary, blocked}) {
            button->setFixedSize(160, 48);
            row->addWidget(button);
        }
        row->addWidget(new KivAppCheckBox(true, 0, this));
        row->addWidget(new KivAppCheckBox(false, 24, this));
        row->addStretch();
        layout->addLayout(row);
        auto *slider = new TavrimelSlider(this);
        slider->setOrientation(Qt::Horizontal);
        slider->setValue(60);
        slider->setFixedWidth(400);
        layout->addWidget(slider);
        auto *progress = new KivAppProgressBar(QStringLiteral("Downloading"), this);
        progress->setProgress(42);
        progress->setFixedSize(500, 70);
        layout->addWidget(progress);
        auto *tabs = new KivAppTabWidget(this);
        tabs->addTab(new QLabel(QStringLiteral("Brightness"), tabs), QStringLiteral("White"));
        tabs->addTab(new QLabel(QStringLiteral("Colour"), tabs), QStringLiteral("Colour"));
        layout->addWidget(tabs);
    }
    void onPageShow() override {}
};

// The main window of these tests: navigator over a page, with resize handles.
class SampleMainWindow : public QWidget, public KivAppWindowBorderContainer
{
    Q_OBJECT

public:
    // Qt delays the resize event of a hidden widget until it is shown, so setGeometry here does
    // not reach updateBorders before createBorders has run. The registration in the last line is
    // undone by the destructor, since these windows live on a test's stack.
    SampleMainWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setStyleSheet(QStringLiteral("QWidget{color: white;}"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        navigator = new SampleNavigator();
        layout->addWidget(navigator);
        layout->addWidget(new SamplePage());
        setGeometry(200, 100, 1300, 900);
        createBorders();
        setMainWindow(this);
    }
    ~SampleMainWindow() override { clearMainWindow(this); }

    QWidget *windowWidget() override { return this; }
    bool isResizeLocked() override { return false; }
    QRect windowGeometry() override { return geometry(); }
    void applyWindowGeometry(QRect g) override { setGeometry(g); }
    // The limit for border drags. The widget's own minimum size is not set to it, so the 1200 px
    // in borderDragStopsAtMinimum rest on this answer.
    QSize minimumWindowSize() override { return QSize(1200, 800); }
    void dragStateChanged(bool) override {}

    SampleNavigator *navigator = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        updateBorders();
    }
};

// Where a placement keeps its window's state, recording what it is given.
class RecordingPlacementStore : public IKivAppWindowPlacementStore
{
public:
    int getMainWindowShowType() override { return showType; }
    void setMainWindowShowType(int type) override { showType = type; }
    bool isWindowMaxmum() override { return maximised; }
    void setIsWindowMaxmum(bool value) override { maximised = value; }
    QRect getWindowGeometry() const override { return stored; }
    void setWindowGeometry(const QRect &geometry) override { stored = geometry; }

    int showType = ShowTypeNone;
    bool maximised = false;
    QRect stored;
};

// A frameless window that hands its show state and place to a placement, as the main window does.
class PlacedWindow : public QWidget, public KivAppWindowBorderContainer
{
public:
    // The placement exists before the constructor body runs, and the event handlers below use it
    // without a null check. The store may be null; the placement then gets that null from the
    // lambda, as placementWithoutStore needs.
    explicit PlacedWindow(IKivAppWindowPlacementStore *store)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
          placement(new KivAppWindowPlacement(this, this, [store] { return store; }))
    {
        setStyleSheet(QStringLiteral("background: rgb(20,22,30);"));
        // setFixedSize resizes the window and sets both limits to 1300x900; lowering the minimum
        // afterwards leaves room down to 1200x800. In the other order the minimum would end at
        // 1300x900 and a stored size of 1250x850 could not be applied.
        setFixedSize(1300, 900);
        setMinimumSize(1200, 800);
        createBorders();
    }

    QWidget *windowWidget() override { return this; }
    bool isResizeLocked() override { return placement->isResizeLocked(); }
    QRect windowGeometry() override { return geometry(); }
    void applyWindowGeometry(QRect g) override { placement->applyWindowGeometry(g); }
    QSize minimumWindowSize() override { return QSize(1200, 800); }
    void dragStateChanged(bool) override {}

    KivAppWindowPlacement *const placement;

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            placement->onWindowStateChange();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        // The old position matters as much as the new one: whether the store follows depends on
        // where the move started, which the widget itself no longer knows here.
        placement->onMoved(event->oldPos(), event->pos());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placement->onResized();
        updateBorders();
    }
};

// Small content for the drag test. It does not close on a click outside, so a press on the empty
// part of the host cannot end the dialog early.
class ContentOfBand : public IAppDialogContent
{
    Q_OBJECT

public:
    ContentOfBand() { resize(300, 200); }
    QString title() override { return QStringLiteral("Band"); }
    int displayMode() override { return 1; }
    bool closeOnClickOutside() override { return false; }
};

// An edit panel with nothing to save: isChanged stays false and saving and recovering succeed, so
// accept() in the test does not depend on edits.
class SamplePanel : public KivAppEditDialog
{
    Q_OBJECT

public:
    SamplePanel()
        : KivAppEditDialog(false, true)
    {
        resize(420, 800);
    }
    QString title() override { return QStringLiteral("Edit light"); }
    void initTopFrame() override
    {
        KivAppEditDialog::initTopFrame();
        auto *layout = new QVBoxLayout(m_topAreaFrame);
        layout->setContentsMargins(30, 10, 30, 20);
        auto *name = new KivAppNameLineEdit(360, m_topAreaFrame);
        name->setName(QStringLiteral("Desk lamp"));
        layout->addWidget(name);
        layout->addStretch();
    }
    void initContentFrame() override
    {
        auto *layout = new QVBoxLayout(kivContentFrame);
        layout->setContentsMargins(30, 20, 30, 20);
        auto *slider = new TavrimelSlider(kivContentFrame);
        slider->setOrientation(Qt::Horizontal);
        slider->setValue(80);
        layout->addWidget(new QLabel(QStringLiteral("Brightness"), kivContentFrame));
        layout->addWidget(slider);
        layout->addStretch();
        KivAppEditDialog::initContentFrame();
    }
    bool isChanged() override { return false; }
    bool saveChanges() override { return true; }
    bool recoverChanges() override { return true; }
};

} // namespace

// Window geometry, drags and what the user sees, on a real X display with a window manager.
class TstKivAppWindows : public QObject
{
    Q_OBJECT

    QTranslator m_translator;

private slots:
    // Qt keeps a pointer to an installed translator and does not own it, so the translator is a
    // member that outlives the single tests.
    void initTestCase()
    {
        initAppFont();
        QVERIFY(m_translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }

    void dialogDragBand_data()
    {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("moves");
        // The band that drags the window ends at y 70, inclusive: 70 moves it and 71 does not. The
        // third row presses well inside the band, at 30, so that the maximised state alone
        // prevents the move.
        QTest::newRow("y 70") << 70 << false << true;
        QTest::newRow("y 71") << 71 << false << false;
        QTest::newRow("maximised") << 30 << true << false;
    }

    // Dragging the dialog's host has to move the main window and keep the two aligned. With a
    // start at (200, 100), a press at y 70 and a drag by (40, 30), both end at (240, 130); at y 71
    // both stay. The positions are copied out inside the handler, while the dialog is still open,
    // and compared once exec has returned.
    void dialogDragBand()
    {
        QFETCH(int, pressY);
        QFETCH(bool, maximised);
        QFETCH(bool, moves);
        KitDoubles doubles;
        doubles.state.maximised = maximised;
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        ContentOfBand content;
        QPoint mainBefore;
        QPoint mainAfter;
        QPoint hostAfter;
        whenModalShown<ContentOfBand>([&](ContentOfBand *c, AppDialog *host) {
            // A failed check leaves the lambda; the dialog must close all the same.
            const auto closer = qScopeGuard([c] { c->accept(); });
            QTRY_COMPARE(host->pos(), main.window.pos());
            mainBefore = main.window.pos();
            dragBy(host, QPoint(600, pressY), QPoint(40, 30));
            if (moves)
                QTRY_COMPARE(main.window.pos(), mainBefore + QPoint(40, 30));
            mainAfter = main.window.pos();
            hostAfter = host->pos();
        });
        content.exec(nullptr);
        QCOMPARE(mainAfter, moves ? mainBefore + QPoint(40, 30) : mainBefore);
        QCOMPARE(hostAfter, mainAfter);
    }

    // Drags the left border to the right past the smallest width. The right edge stays at 200 +
    // 1300 = 1500 while the left one follows: 80 px give a width of 1220, but 120 and 150 would
    // give 1180 and 1150, so the width stops at 1200 and the left edge at 300.
    void borderDragStopsAtMinimum()
    {
        SampleMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.geometry(), QRect(200, 100, 1300, 900));
        const QPoint grip = window.mapToGlobal(QPoint(2, 450));
        QStringList args{QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                         QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int dx : {10, 40, 80, 120, 150})
            args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                 << QString::number(grip.x() + dx) << QString::number(grip.y());
        args << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QStringLiteral("1");
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), args);
        // Waiting for the process does not run Qt's event loop, so the window handles the queued
        // press, moves and release during the QTRY_COMPARE on its width. That wait has to come
        // before the checks of the geometry and of isDragging.
        QVERIFY(xdotool.waitForFinished(10000));
        QCOMPARE(xdotool.exitCode(), 0);
        QTRY_COMPARE(window.width(), 1200);
        QCOMPARE(window.geometry(), QRect(300, 100, 1200, 900));
        QVERIFY(!window.isDragging());
    }

    // The stored place follows a move only from the stored place itself: a window the system put
    // elsewhere does not overwrite it.
    void placementFollowsMoves_data()
    {
        QTest::addColumn<QPoint>("storedAt");
        QTest::addColumn<bool>("follows");
        QTest::newRow("from the stored place") << QPoint(150, 120) << true;
        QTest::newRow("from elsewhere") << QPoint(400, 60) << false;
    }

    // The window stands at (150, 120) and moves to (260, 180). In the first row the store holds
    // (150, 120), the place the move starts from, so it ends at (260, 180). In the second it holds
    // (400, 60), which does not match, and keeps that value.
    void placementFollowsMoves()
    {
        QFETCH(QPoint, storedAt);
        QFETCH(bool, follows);
        RecordingPlacementStore store;
        PlacedWindow window(&store);
        window.move(150, 120);
        window.placement->setShowState(ShowTypeShown);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.pos(), QPoint(150, 120));
        QCOMPARE(store.showType, int(ShowTypeShown));
        // Set after the window has been shown and has settled, because showing it may write to the
        // store as well and would spoil the starting value.
        store.stored = QRect(storedAt, window.size());
        window.move(260, 180);
        QTRY_COMPARE(window.pos(), QPoint(260, 180));
        QCOMPARE(store.stored, QRect(follows ? QPoint(260, 180) : storedAt, window.size()));
    }

    // Maximised and back: the stored geometry comes back and the borders are locked meanwhile.
    void placementMaximiseAndBack()
    {
        RecordingPlacementStore store;
        store.stored = QRect(150, 120, 1250, 850);
        PlacedWindow window(&store);
        window.placement->applyStoredGeometry();
        window.placement->setShowState(ShowTypeShown);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.geometry(), store.stored);
        // The store and the resize lock change within the call and are checked at once. The
        // window's own maximised state comes from the window manager, so that check has to wait.
        window.placement->toggleMaximised();
        QVERIFY(store.maximised);
        QVERIFY(window.isResizeLocked());
        QTRY_VERIFY(window.isMaximized());
        window.placement->toggleMaximised();
        QVERIFY(!store.maximised);
        QVERIFY(!window.isResizeLocked());
        QTRY_COMPARE(window.geometry(), QRect(150, 120, 1250, 850));
        // The size and place of the maximised window must not have been written over the stored
        // geometry, or there would be nothing to return to.
        QCOMPARE(store.stored, QRect(150, 120, 1250, 850));
        QCOMPARE(store.showType, int(ShowTypeShown));
    }

    // Without a store (no run manager) the window shows and minimises but does not maximise, and
    // hiding without a tray minimises, since nothing could bring a hidden window back.
    void placementWithoutStore()
    {
        // A precondition of the last check: with a tray available, hiding would not have to fall
        // back to minimising, so the test stops here.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        PlacedWindow window(nullptr);
        window.placement->setShowState(ShowTypeShown);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.placement->toggleMaximised();
        QVERIFY(!window.isResizeLocked());
        window.placement->setShowState(ShowTypeHidden);
        QTRY_VERIFY(window.isMinimized());
    }

    void screenshotQuestionOverDimmedWindow()
    {
        KitDoubles doubles;
        SampleMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QImage shot;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            // The host has to cover the whole window before the grab; an earlier picture could
            // show the dimmed area at the wrong place or size.
            QTRY_COMPARE(host->geometry(), window.geometry());
            shot = composeOver(&window, {host});
            box->reject();
        });
        QVERIFY(!showAppQuestionBox(QStringLiteral("Delete the scene \"Evening\"? This cannot be undone."),
                                    QStringLiteral("Delete")));
        QVERIFY(shot.save(screenshotPath(QStringLiteral("kit_question_box.png"))));
        // Outside the box the window is dimmed: a corner pixel is darker than the window's own.
        const QImage plain = window.grab().toImage();
        QVERIFY(qGray(shot.pixel(600, 120)) < qGray(plain.pixel(600, 120)));
    }

    void screenshotSidePanel()
    {
        KitDoubles doubles;
        SampleMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SamplePanel panel;
        QImage shot;
        whenModalShown<SamplePanel>([&](SamplePanel *content, AppDialog *host) {
            // The panel slides in, so the grab waits until the left margin has reached the
            // animation's end value. In a window 1300 wide that is 879: the panel's 420 px and one
            // more are left free on the right.
            const int end = host->slideInAnimation()->endValue().toInt();
            QTRY_COMPARE(host->animationLeftMargin(), end);
            QCOMPARE(end, 1300 - 421);
            shot = composeOver(&window, {host});
            content->accept();
        });
        QCOMPARE(panel.exec(nullptr), 1);
        QVERIFY(shot.save(screenshotPath(QStringLiteral("kit_side_panel.png"))));
    }

    void screenshotNavigator()
    {
        SampleNavigator navigator;
        // Four buttons of 150 px, three gaps of 8 and two margins of 20 need 664 px, so the whole
        // row fits into 700.
        navigator.resize(700, 68);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        // Index 2 is "scenes", next to the selected "lights" at index 1, so one picture shows both
        // states. Hovering must not check a button: the count below stays at one.
        navigator.buttons().at(2)->setHovered(true);
        int checked = 0;
        for (GuiNavigatorButton *button : navigator.buttons())
            checked += button->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(navigator.grab().save(screenshotPath(QStringLiteral("kit_navigator.png"))));
    }
};

QTEST_MAIN(TstKivAppWindows)
#include "tst_kivappwindows.moc"
