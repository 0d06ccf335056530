// The device pages as a user meets them, on a real display with the daemon host and three
// simulated lights: discovery opened from My Lights, a light added by a click, switched off at its
// tile, and dimmed by a drag in the device editor. Saves what the user sees as screenshots.

#include "screenshots.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "devicetestrig.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdevicepowerswitchctrl.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// Drives the real pages against simulated lights and checks each user action at both ends: what
// the window shows, and what the light received or the daemon's topology reports. The rig, the
// device host and the home window are set up once and shared, so the tests build on each other:
// the first registers light 0, the second adds lights 1 and 2 and leaves light 0 switched off, the
// third switches it on again and dims it. Code that works inside a dialog is handed to
// whenModalShown before the click that opens the dialog. This constant bounds the slow waits,
// those for the daemon and the lights.
constexpr int kLongWaitMs = 60000;

// The main window with a dialog host over it, as a compositing desktop shows them.
QImage composeOver(QWidget *main, QWidget *host)
{
    QImage image = main->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Applies pending layout changes first, so that the grab below shows the final arrangement.
    if (host->layout())
        host->layout()->activate();
    QPainter painter(&image);
    // The difference of the two positions is the host's place within the image. With the main
    // window at 100,100 and the host at 870,100, it is painted at 770,0.
    painter.drawPixmap(host->geometry().topLeft() - main->geometry().topLeft(), host->grab());
    return image;
}

// A side panel has slid in once its margin reached the animation's end.
void waitSlidIn(AppDialog *host)
{
    // The target is read from the animation, so no width is fixed here. On a timeout the macro
    // fails the test and returns from this helper alone.
    QTRY_COMPARE(host->animationLeftMargin(), host->slideInAnimation()->endValue().toInt());
    QTest::qWait(100);
}

// The main window's stand-in: the home page's place on the left, My Lights on the right.
class HomeWindow : public QWidget
{
public:
    HomeWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(100, 100, 1200, 860);
        // The style sheet's selector matches this name, which keeps the gradient off the child
        // widgets.
        setObjectName(QStringLiteral("home"));
        // A QWidget subclass without a paint handler of its own needs this attribute for its style
        // sheet background to be drawn.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#home{background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 rgb(36,40,58), "
                                     "stop:1 rgb(22,24,32));}"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the width the panel leaves: with 1200 in all and a fixed 430 for the
        // panel, 770 remain on the left.
        row->addStretch();
        panel = new KivAppDeviceRunMgrPage(this);
        panel->setFixedWidth(430);
        row->addWidget(panel);
    }

    // Owned by the window as its child. Its initUI is not called here but by initTestCase, once
    // the device host is ready and the window is exposed.
    KivAppDeviceRunMgrPage *panel = nullptr;
};

// The centre of a slider's handle, where a drag starts.
QPoint handleCentre(QSlider *slider)
{
    // QSlider's own way to fill this option is protected, so the fields the style needs are copied
    // by hand.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    // The rectangle is in the slider's own coordinates, which is what sendMouse expects.
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Runs the event loop until `done`, looking after every pass at what the panel shows: the card
// counts exactly the tiles that show their light on-line. False, with what was seen, when that
// broke or `done` did not come within the bound.
bool cardFollowsTheTilesUntil(const KivAppDeviceRunMgrPage *panel, const std::function<bool()> &done, QString &seen)
{
    const QDeadlineTimer deadline(kLongWaitMs);
    for (;;) {
        // The tiles are fetched anew in every pass, because the list grows while this loop runs.
        const QList<KivDeviceShortcutCtrl *> tiles = panel->tiles();
        int online = 0;
        // isHidden reads the icon's own flag and does not depend on whether its parents are
        // visible. Of three tiles with one icon shown, two count and the expected text is "2/3".
        for (const KivDeviceShortcutCtrl *tile : tiles)
            online += tile->offlineIcon()->isHidden() ? 1 : 0;
        const QString counted = QStringLiteral("%1/%2").arg(online).arg(tiles.size());
        // Checked before done, so the pass that ends the wait must be consistent too. Without
        // tiles there is no count to compare.
        if (!tiles.isEmpty() && panel->countText() != counted) {
            seen = QStringLiteral("the card reads %1 beside %2 tiles on-line").arg(panel->countText(), counted);
            return false;
        }
        if (done())
            return true;
        // Comes after done, so a condition met in the last pass still counts as success even when
        // the time is up.
        if (deadline.hasExpired()) {
            seen = QStringLiteral("still waiting after %1 ms; the card reads %2").arg(kLongWaitMs).arg(panel->countText());
            return false;
        }
        // The panel's refresh timer wakes this at least twice a second.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Delivers the event synchronously, so the caller can read the widget's new state on return. The
// buttons argument is what is held after the event: the left button for press and move, none for
// release.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    // A move is not caused by a button, so Qt expects NoButton there, with the held one given in
    // buttons.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The record keeps the command as text, so its "message" string is parsed as JSON once more.
// Missing or malformed text gives an empty array, and reading an element of that gives an
// undefined value, so a comparison fails without a crash.
QJsonArray paramsOf(const QJsonObject &record)
{
    return QJsonDocument::fromJson(record.value(QStringLiteral("message")).toString().toUtf8())
        .object()
        .value(QStringLiteral("params"))
        .toArray();
}

// A message without a method, or one that is no JSON object, yields an empty string and so does
// not match the names asked for.
bool isMethod(const QJsonObject &record, const QString &method)
{
    return QJsonDocument::fromJson(record.value(QStringLiteral("message")).toString().toUtf8())
               .object()
               .value(QStringLiteral("method"))
               .toString()
           == method;
}

} // namespace

// Qt Test runs the slots in the order declared here, and the tests rely on it; moving one changes
// the lights it starts with.
class TestKivDevicePagesE2E : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void discoveryAddsTheClickedLight();
    void tileToggleSwitchesTheLightOff();
    void editorDragDimsTheLightSmoothly();

private:
    // Looks the tile up by light id each time, since its position may change as other lights join.
    // Returns null when the light has no tile; callers use the result directly, so the light must
    // have been added before.
    KivDeviceShortcutCtrl *bulbTile() const
    {
        for (KivDeviceShortcutCtrl *tile : window->panel->tiles()) {
            if (tile->lightId() == rig.dids.at(0))
                return tile;
        }
        return nullptr;
    }

    // Declared first, so it outlives the window and the doubles even if cleanup does not get to
    // release them.
    DeviceTestRig rig;
    QTranslator english;
    std::unique_ptr<KitDoubles> doubles;
    std::unique_ptr<HomeWindow> window;
};

void TestKivDevicePagesE2E::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
    QCoreApplication::installTranslator(&english);
    initAppFont();
    QString error;
    QVERIFY2(rig.start(KivTest::deviceTestFile(QStringLiteral("devicepages_e2e_lights.json")), error), qPrintable(error));
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    // The window is created after this wait, so the panel starts with a working connection.
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);

    doubles = std::make_unique<KitDoubles>();
    window = std::make_unique<HomeWindow>();
    setMainWindow(window.get());
    window->show();
    // Grabs and mouse clicks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->panel->initUI();
    // No light is registered yet; the first test depends on that, as it clicks the button of the
    // empty view.
    QVERIFY(window->panel->isShowingEmptyView());
}

void TestKivDevicePagesE2E::cleanupTestCase()
{
    // Cleanup also runs when initTestCase failed, possibly before a window existed.
    if (window)
        clearMainWindow(window.get());
    // The widgets go before the rig is stopped, so no page is left showing lights whose host has
    // gone.
    window.reset();
    doubles.reset();
    QVERIFY(rig.stop());
}

void TestKivDevicePagesE2E::discoveryAddsTheClickedLight()
{
    // A failed check in the handler returns from the handler alone. The flag then stays false, and
    // the wait after the click fails the test as well.
    bool added = false;
    whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *dialog, AppDialog *host) {
        waitSlidIn(host);
        KivDeviceDiscoverView *view = dialog->view();
        QTRY_COMPARE_WITH_TIMEOUT(view->itemCount(), 3, kLongWaitMs);
        QTRY_VERIFY(dialog->addAllButton()->isClickable());
        QTest::qWait(300);
        QVERIFY(composeOver(window.get(), host).save(KivTest::screenshotPath(QStringLiteral("discovery-found.png"))));

        KivDeviceDiscoverItem *bulb = nullptr;
        for (KivDeviceDiscoverItem *item : view->items()) {
            // Found by id, because the order in which lights are discovered is not fixed.
            if (item->lightId() == rig.dids.at(0))
                bulb = item;
        }
        QVERIFY(bulb);
        // The centre goes from item to scene to viewport coordinates, and mapFromScene gives the
        // latter; that is why the click is sent to the viewport and not to the view.
        const QPoint centre = view->mapFromScene(bulb->mapToScene(QPointF(KivDeviceDiscoverItem::Size / 2.0,
                                                                          KivDeviceDiscoverItem::Size / 2.0)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // "Added" once the daemon's topology shows the light registered.
        QVERIFY(bulb->isAdding() || bulb->isAdded());
        QTRY_VERIFY_WITH_TIMEOUT(bulb->isAdded(), kLongWaitMs);
        added = true;
        QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
    });
    QTest::mouseClick(window->panel->emptyViewAddButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(added, kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
    // The tile is there as the dialog closes, not at the panel's next refresh.
    QCOMPARE(window->panel->tiles().size(), 1);
    KivDeviceShortcutCtrl *tile = window->panel->tiles().first();
    QCOMPARE(tile->lightId(), rig.dids.at(0));
    // The badge marks a light as newly added. The next test expects it gone once the light has
    // been switched.
    QTRY_VERIFY(!tile->badgeLabel()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(rig.node(DeviceTestRig::Light(0)).value("registered").toBool(), kLongWaitMs);
}

void TestKivDevicePagesE2E::tileToggleSwitchesTheLightOff()
{
    // The other two lights join the list as lights added earlier; the card follows the tiles
    // while their sessions open.
    for (const int light : {1, 2}) {
        TavrimelDeviceAppInfo *model = rig.model(DeviceTestRig::Light(light));
        QVERIFY(model);
        model->setRegistered(true);
        // Cleared so that these two count as lights the user already knows, without a badge.
        model->setNewAdded(false);
    }
    QString seen;
    QVERIFY2(cardFollowsTheTilesUntil(window->panel,
                                  [this] {
                                      // All three must hold together: the tiles exist, the
                                      // sessions are open and the card has caught up with both.
                                      return window->panel->tiles().size() == 3 && rig.allRegisteredAndConnected()
                                             && window->panel->countText() == QStringLiteral("3/3");
                                  },
                                  seen),
             qPrintable(seen));

    KivDeviceShortcutCtrl *tile = bulbTile();
    // For an empty list value(0) gives a null pointer, which the check below reports.
    KivDeviceToogleButton *toggle = tile->powerSwitch()->toggles().value(0);
    QVERIFY(toggle);
    QTRY_COMPARE_WITH_TIMEOUT(toggle->state(), int(KivDeviceToogleButton::PoweredOn), kLongWaitMs);
    // Taken before the click, so that the search for set_power starts behind the records of
    // earlier commands.
    const int from = rig.lights.recordCount(rig.dids.at(0));
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The click itself does not change the tile; the new state arrives once the event loop runs
    // again.
    QCOMPARE(toggle->state(), int(KivDeviceToogleButton::PoweredOn));
    QTRY_COMPARE(toggle->state(), int(KivDeviceToogleButton::PoweredOff));
    QVERIFY(tile->badgeLabel()->isHidden());
    const QJsonObject record = rig.lights.waitForRecord(
        rig.dids.at(0), [](const QJsonObject &r) { return isMethod(r, QStringLiteral("set_power")); }, from);
    QCOMPARE(paramsOf(record).at(0).toString(), QStringLiteral("off"));
    QCOMPARE(paramsOf(record).at(1).toString(), QStringLiteral("sudden"));
    // The command was received; this checks that the light also carried it out.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.lights.state(rig.dids.at(0)).value("main").toObject().value("power").toBool(), 10000);
    // The topology confirms it and the tile stays off.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.node(DeviceTestRig::Light(0)).value("power").toBool()
                                 || rig.node(DeviceTestRig::Light(0)).value("power").toString() == QLatin1String("off"),
                             kLongWaitMs);
    // Two refresh periods give the panel time to redraw from the model, which would bring out a
    // tile that falls back to on.
    QTest::qWait(2 * KivAppDeviceRunMgrPage::RefreshMs);
    QCOMPARE(toggle->state(), int(KivDeviceToogleButton::PoweredOff));
    QVERIFY(window->grab().save(KivTest::screenshotPath(QStringLiteral("my-lights.png"))));
}

void TestKivDevicePagesE2E::editorDragDimsTheLightSmoothly()
{
    // Set at the light itself, not through the app. The previous test left it off, and an editor
    // disables its rows for a light that is off.
    QVERIFY(rig.lights.setProperties(rig.dids.at(0), QJsonObject{{"power", "on"}, {"bright", 20}}));
    TavrimelDeviceAppInfo *bulb = rig.model(DeviceTestRig::Light(0));
    // The app's model must have both changes before the editor opens, or the slider would start
    // from old values.
    QTRY_VERIFY_WITH_TIMEOUT(bulb->isPowerOn() && bulb->getActionInfo(0)->getBright() == 20, kLongWaitMs);

    // Stays at -1 until the drag is over, so the wait after the click can tell that the handler
    // got that far.
    int finalValue = -1;
    qint64 dragMs = 0;
    int from = 0;
    whenModalShown<KivDeviceEditDialog>([&](KivDeviceEditDialog *editor, AppDialog *host) {
        waitSlidIn(host);
        TavrimelSlider *slider = editor->actionPage()->editor(0)->brightRow()->slider();
        QTRY_VERIFY(slider->isEnabled());
        QTRY_COMPARE(slider->value(), 20);
        // Counted just before the press, so the commands checked later begin with this drag.
        from = rig.lights.recordCount(rig.dids.at(0));
        QPoint at = handleCentre(slider);
        const int end = slider->width() - 4;
        // The drag's length on the clock the editor's throttle reads.
        const KivDeviceEditClock *clock = KivDeviceEditClock::system();
        const qint64 dragStartMs = clock->nowMs();
        sendMouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
        while (at.x() < end) {
            // Steps of 12 pixels, with the last one cut short to land exactly on the end. At 25 ms
            // a step, about four moves fall into each 100 ms, more than may be sent.
            at.setX(qMin(end, at.x() + 12));
            sendMouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
            QTest::qWait(25);
        }
        sendMouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
        dragMs = clock->nowMs() - dragStartMs;
        finalValue = slider->value();
        QTest::qWait(300);
        QVERIFY(composeOver(window.get(), host).save(KivTest::screenshotPath(QStringLiteral("device-editor.png"))));
        // Closes the dialog, which the test waits for before it checks the light.
        editor->reject();
    });
    QTest::mouseClick(bulbTile(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 40));
    QTRY_VERIFY_WITH_TIMEOUT(finalValue > 0, kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
    // The drag stops 4 pixels before the slider's edge, so a little less than 100 is accepted.
    QVERIFY2(finalValue >= 95, qPrintable(QString::number(finalValue)));

    // The last value reaches the light; each step smoothly over 100 ms, at most one per 100 ms.
    QTRY_COMPARE_WITH_TIMEOUT(rig.lights.state(rig.dids.at(0)).value("main").toObject().value("bright").toInt(), finalValue,
                              10000);
    int sent = 0;
    for (const QJsonValue &value : rig.lights.records(rig.dids.at(0), from)) {
        const QJsonObject record = value.toObject();
        if (!isMethod(record, QStringLiteral("set_bright")))
            continue;
        ++sent;
        const QJsonArray params = paramsOf(record);
        QCOMPARE(params.at(1).toString(), QStringLiteral("smooth"));
        QCOMPARE(params.at(2).toInt(), 100);
    }
    // A single command would mean that the light jumped to the final value and did not follow the
    // drag.
    QVERIFY(sent >= 2);
    // The division rounds down, and two are allowed on top for the command at the start and the
    // last value after the release. A drag of 1050 ms may give at most 12.
    QVERIFY2(sent <= dragMs / 100 + 2, qPrintable(QStringLiteral("%1 commands in %2 ms").arg(sent).arg(dragMs)));
}

int main(int argc, char **argv)
{
    // The pages are widgets, so QApplication is named as the application type.
    return KivTest::execInPrivateTempFolder<TestKivDevicePagesE2E, QApplication>(argc, argv);
}
#include "tst_kivdevicepages_e2e.moc"
