// The My Lights panel, its tiles and power toggles, the discovery dialog and the address dialogs
// offscreen, over a bridge whose topology the test publishes (no daemon: commands show in the
// wrappers' log lines).

#include "../kivappcommon/kivappkittestsupport.h"
#include "devicepagerig.h"
#include "screenshots.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/tavrimeldevicelogoctrl.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdevicemanualdiscoverdialog.h"
#include "tavrimeldevice/kivdevicepowerswitchctrl.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using KivTest::pageLight;
using KivTest::pageLightId;

namespace {

// Gives the ids in the order of the panel's tiles, so comparing the list checks which lights are
// shown and where they stand.
QList<int> tileIds(const KivAppDeviceRunMgrPage &panel)
{
    QList<int> ids;
    for (const KivDeviceShortcutCtrl *tile : panel.tiles())
        ids << tile->internalId();
    return ids;
}

// A count of this process from /proc (VmRSS in KiB, Threads).
qint64 selfStatus(const QByteArray &field)
{
    // Gives -1 when the file can't be opened or has no such field, as on a system without /proc.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Read in one go: files under /proc report a size of 0, so reading by size or testing for the
    // end beforehand is unreliable.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The colon is part of the match, so a field can't match a longer name that begins the
        // same way. For a line "VmRSS:   1234 kB" the rest is trimmed to "1234 kB", and the part
        // before the first blank gives 1234.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The card as the tiles show their lights: "on-line/all".
QString shownCount(const KivAppDeviceRunMgrPage &panel)
{
    // Counts from the tiles' own off-line icons and not from the panel's text, so the two can be
    // compared. isHidden() tells whether the icon itself was hidden, which also works while the
    // panel has never been shown.
    int online = 0;
    for (const KivDeviceShortcutCtrl *tile : panel.tiles())
        online += tile->offlineIcon()->isHidden() ? 1 : 0;
    return QStringLiteral("%1/%2").arg(online).arg(panel.tiles().size());
}

} // namespace

// The tests share one pattern: publish a topology to the bridge, let the panel or dialog take it
// over, then read the widgets. A panel adds and removes tiles only in updateTavrimelInfos() or
// initUI(), whereas a tile follows its own light through queued signals, which need a turn of the
// event loop. Commands reach no light; they are checked through the lines that the bridge's
// wrappers log.
class TestKivAppDeviceRunMgrPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(rig.logs.start());
        initAppFont();
        // The tests compare shown texts such as "off-line" and "Main Light", so the English
        // translation has to be loaded, and installed before a widget is made.
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
    }

    // Qt Test calls this and cleanup() around each row of a data table too, so a row never sees
    // the models of the row before it.
    void init() { QVERIFY(rig.startBridge()); }
    void cleanup() { rig.stopBridge(); }

    void tilesInsertedInOrder_data()
    {
        QTest::addColumn<QString>("arrivals");
        QTest::addColumn<QString>("order");
        // Refreshes separated by "|"; "*" marks a light the user has just added.
        QTest::newRow("one refresh, larger ids first") << "3 9 5" << "9 5 3";
        // The first refresh gives 9 5 3; light 7 arrives alone in the second and has to go between
        // 9 and 5 instead of to the end.
        QTest::newRow("a later light between its neighbours") << "3 9 5|7" << "9 7 5 3";
        QTest::newRow("a newly added light first") << "3 9 5|1*" << "1 9 5 3";
        // After 9 3, light 4 goes to the front (4 9 3). Light 2 is newly added as well, so it
        // passes 9 and 3 but stays behind the larger 4: 4 2 9 3.
        QTest::newRow("newly added behind newly added") << "3 9|4*|2*" << "4 2 9 3";
    }

    void tilesInsertedInOrder()
    {
        QFETCH(QString, arrivals);
        QFETCH(QString, order);
        KivAppDeviceRunMgrPage panel;
        panel.initUI();
        // Counts the panel's signal for each refresh; it is cleared right before the call under
        // test, so that earlier signals don't add to the count.
        QSignalSpy counted(&panel, &KivAppDeviceRunMgrPage::deviceCountChanged);
        QList<Tavrimel::TavrimelInfo> lights;
        QList<int> newlyAdded;
        for (const QString &refresh : arrivals.split(QLatin1Char('|'))) {
            QList<int> arriving;
            // Taken by value because the mark is removed from the token in place.
            for (QString token : refresh.split(QLatin1Char(' '))) {
                const bool added = token.endsWith(QLatin1Char('*'));
                const int id = token.remove(QLatin1Char('*')).toInt();
                // The list grows over the refreshes, since a published topology is the full set of
                // lights; publishing the new one alone would take the others' tiles away.
                lights << pageLight(id);
                arriving << id;
                if (added)
                    newlyAdded << id;
            }
            rig.publish(lights);
            // The model exists only after the publish, and the panel reads the mark when it places
            // the tile, so the mark has to be set between the two.
            for (const int id : qAsConst(arriving))
                rig.model(id)->setNewAdded(newlyAdded.contains(id));
            counted.clear();
            panel.updateTavrimelInfos();
            // One signal for a refresh, however many tiles it brought: the first refresh here adds
            // two or three at once.
            QCOMPARE(counted.count(), 1);
        }
        QStringList shown;
        for (const int id : tileIds(panel))
            shown << QString::number(id);
        QCOMPARE(shown.join(QLatin1Char(' ')), order);
        // The badge must show on exactly the lights marked as added, including those marked in an
        // earlier refresh.
        for (const KivDeviceShortcutCtrl *tile : panel.tiles())
            QCOMPARE(!tile->badgeLabel()->isHidden(), newlyAdded.contains(tile->internalId()));
        // Nothing new: no signal, no move.
        counted.clear();
        panel.updateTavrimelInfos();
        QCOMPARE(counted.count(), 0);
    }

    // Three lights added one by one, the daemon listing them by device id and giving internal ids
    // in the order of the adds; then the program starts again and builds the panel from the
    // daemon's records alone (nothing newly added any more): the tiles stand as they stood.
    void orderKeptAfterRestart()
    {
        // Adding a light makes the device host record a toast. The guard forgets them also when a
        // check fails half-way, so that later tests which count toasts start from none.
        const auto forgetToasts = qScopeGuard([this] { rig.deviceHost.clear(); });
        const QList<int> listed{3, 5, 7};
        const QList<int> addOrder{7, 3, 5};
        // Maps a light to the internal id the simulated daemon gave it: here 7 gets 1, 3 gets 2
        // and 5 gets 3. A light missing from the map counts as not registered.
        QMap<int, int> givenIds;
        const auto topology = [&] {
            QList<Tavrimel::TavrimelInfo> lights;
            // The records come in the order 3, 5, 7 at each publish, whatever the order of the
            // adds, so the panel can't owe its order to the list.
            for (const int light : listed) {
                Tavrimel::TavrimelInfo record = pageLight(light);
                record.setRegistered(givenIds.contains(light));
                record.setId(static_cast<uint16_t>(givenIds.value(light, 0)));
                lights << record;
            }
            return lights;
        };
        const auto shownOrder = [](const KivAppDeviceRunMgrPage &panel) {
            QStringList ids;
            for (const KivDeviceShortcutCtrl *tile : panel.tiles())
                ids << tile->lightId();
            return ids;
        };

        QStringList before;
        {
            KivAppDeviceRunMgrPage panel;
            panel.initUI();
            rig.publish(topology());
            for (const int light : addOrder) {
                QVERIFY(rig.model(light));
                // The first refresh after this sees the add only in the model; the second, after
                // the publish, sees it confirmed by the daemon's record and with its internal id.
                rig.model(light)->setRegistered(true);
                panel.updateTavrimelInfos();
                // The size is read before the entry is inserted, so the ids start at 1.
                givenIds.insert(light, givenIds.size() + 1);
                rig.publish(topology());
                QCoreApplication::processEvents();
                panel.updateTavrimelInfos();
            }
            // Read while the panel still exists: the scope ends before the bridge is stopped, as
            // the window would be gone before the program starts again.
            before = shownOrder(panel);
        }
        // Larger internal ids first: 5 has 3, 3 has 2 and 7 has 1. This is also the latest add
        // first.
        QCOMPARE(before, (QStringList{pageLightId(5), pageLightId(3), pageLightId(7)}));

        rig.stopBridge();
        QVERIFY(rig.startBridge());
        // The topology is in place before the panel is made, so initUI() alone has to build the
        // tiles; no refresh follows it here.
        rig.publish(topology());
        KivAppDeviceRunMgrPage restarted;
        restarted.initUI();
        QCOMPARE(shownOrder(restarted), before);
    }

    void countEmptyViewAndRemoval()
    {
        KivAppDeviceRunMgrPage panel;
        panel.initUI();
        // A panel starts with the empty view when no light has been published yet.
        QVERIFY(panel.isShowingEmptyView());
        rig.publish({pageLight(1), pageLight(2, false), pageLight(3)});
        QSignalSpy counted(&panel, &KivAppDeviceRunMgrPage::deviceCountChanged);
        panel.updateTavrimelInfos();
        QVERIFY(!panel.isShowingEmptyView());
        // Two of the three lights are connected, and the card shows "on-line/all".
        QCOMPARE(panel.countText(), QStringLiteral("2/3"));

        // Tiles stand with the larger id first (3, 2, 1), so index 1 is the off-line light 2.
        KivDeviceShortcutCtrl *offline = panel.tiles().at(1);
        QCOMPARE(offline->internalId(), uint16_t(2));
        QCOMPARE(offline->stateLabel()->text(), QStringLiteral("off-line"));
        QVERIFY(offline->stateLabel()->styleSheet().contains(QStringLiteral("rgb(228,63,105)")));
        QVERIFY(!offline->offlineIcon()->isHidden());
        // value() gives null for an empty list, so a missing toggle fails the next check instead
        // of ending the program in at().
        KivDeviceToogleButton *toggle = offline->powerSwitch()->toggles().value(0);
        QVERIFY(toggle);
        // An off-line light's toggle is invalid and carries the help text as a tool tip, so the
        // user learns why it can't be switched.
        QCOMPARE(toggle->state(), int(KivDeviceToogleButton::Invalid));
        QVERIFY(KivAppToolTip::registeredTip(toggle));
        QCOMPARE(KivAppToolTip::registeredTip(toggle)->text(), getDeviceDiscoverHelpText());
        QVERIFY(panel.tiles().at(0)->offlineIcon()->isHidden());

        // A light gone from the topology loses its tile at the next refresh, with one signal.
        counted.clear();
        rig.publish({pageLight(1), pageLight(2, false)});
        panel.updateTavrimelInfos();
        QCOMPARE(tileIds(panel), (QList<int>{2, 1}));
        // Losing one tile gives one signal; the refresh after it shows that a change of connection
        // alone gives none.
        QCOMPARE(counted.count(), 1);
        QCOMPARE(panel.countText(), QStringLiteral("1/2"));

        // A light that comes back on-line only changes the count.
        counted.clear();
        rig.publish({pageLight(1), pageLight(2)});
        panel.updateTavrimelInfos();
        QCOMPARE(counted.count(), 0);
        QCOMPARE(panel.countText(), QStringLiteral("2/2"));

        rig.publish({});
        panel.updateTavrimelInfos();
        QVERIFY(panel.isShowingEmptyView());
        QCOMPARE(panel.countText(), QStringLiteral("0/0"));
        // The spy was last cleared before the light came back on-line, so this single signal
        // belongs to the refresh that removed both remaining tiles.
        QCOMPARE(counted.count(), 1);
    }

    // Add All, then the daemon's reports as they come: the discovery's record once more (the add
    // not taken yet; a found light has no internal id), the registered lights before their
    // sessions open, then the sessions' own. The tiles come with the first report of the lights
    // registered, off-line until their sessions report; the card counts them then. It follows the
    // tiles at once, not at the next refresh, when a light later goes off-line and comes back. A
    // light whose add the daemon never takes gets no tile.
    void addedLightsComeWithTheDaemonsReport()
    {
        // The adds' toasts are this test's own.
        const auto forgetToasts = qScopeGuard([this] { rig.deviceHost.clear(); });
        KivAppDeviceRunMgrPage panel;
        panel.initUI();
        const QList<int> ids{4, 5, 6};
        // Imitates the daemon's record at a given stage: while a light is not registered its
        // internal id is 0, and it gets its real one together with the registration.
        const auto record = [](int id, bool registered, bool connected) {
            Tavrimel::TavrimelInfo light = pageLight(id, connected);
            light.setRegistered(registered);
            if (!registered)
                light.setId(0);
            return light;
        };
        // One round of the daemon: publish, let the queued signals reach the widgets, then the
        // panel's refresh.
        const auto report = [&](bool registered, bool connected) {
            QList<Tavrimel::TavrimelInfo> lights;
            for (const int id : ids)
                lights << record(id, registered, connected);
            rig.publish(lights);
            QCoreApplication::processEvents();
            panel.updateTavrimelInfos();
        };
        // Found and connected but not registered: such lights belong to the discovery dialog, not
        // to the panel.
        report(false, true);
        QVERIFY(panel.isShowingEmptyView());
        for (const int id : ids) {
            // Sets the registration in the model and marks the light as newly added. The panel
            // must still wait for the daemon's record, as the next checks show.
            rig.model(id)->setRegistered(true);
            QVERIFY(rig.model(id)->isNewAdded());
        }
        panel.updateTavrimelInfos();
        QVERIFY(panel.isShowingEmptyView());

        // The daemon's record from before it took the add arrives once more. It must not bring
        // tiles, nor may it lose the add, whose badge is checked after the next report.
        report(false, true);
        QVERIFY(panel.isShowingEmptyView());
        // Registered but without a session yet: the tiles appear now, with their badges, and are
        // counted as 0 of 3.
        report(true, false);
        QCOMPARE(panel.tiles().size(), ids.size());
        for (const KivDeviceShortcutCtrl *tile : panel.tiles()) {
            QVERIFY(!tile->badgeLabel()->isHidden());
            QCOMPARE(tile->stateLabel()->text(), QStringLiteral("off-line"));
        }
        QCOMPARE(shownCount(panel), QStringLiteral("0/3"));
        QCOMPARE(panel.countText(), QStringLiteral("0/3"));
        report(true, true);
        QCOMPARE(shownCount(panel), QStringLiteral("3/3"));
        QCOMPARE(panel.countText(), QStringLiteral("3/3"));

        // Only the light in the middle of the list changes its connection, first off and then on
        // again. The panel's refresh is left out on purpose, so the count can follow only through
        // the tile's own signal.
        for (const bool connected : {false, true}) {
            QList<Tavrimel::TavrimelInfo> lights{pageLight(4), pageLight(5, connected), pageLight(6)};
            rig.publish(lights);
            // The tile hears of its light through a queued signal, already posted.
            QCoreApplication::processEvents();
            QCOMPARE(shownCount(panel), connected ? QStringLiteral("3/3") : QStringLiteral("2/3"));
            QCOMPARE(panel.countText(), shownCount(panel));
        }

        // Light 7 is added in the program but never appears as registered in a published record,
        // and in the next topology it is gone. The count of tiles stays at 3 through both.
        rig.publish({pageLight(4), pageLight(5), pageLight(6), record(7, false, true)});
        rig.model(7)->setRegistered(true);
        QVERIFY(rig.model(7)->isNewAdded());
        panel.updateTavrimelInfos();
        QCOMPARE(panel.tiles().size(), 3);
        rig.publish({pageLight(4), pageLight(5), pageLight(6)});
        panel.updateTavrimelInfos();
        // Added in the order of the list, so given ids in that order: the latest first, as a
        // restart shows them.
        QCOMPARE(tileIds(panel), QList<int>({6, 5, 4}));
        QCOMPARE(panel.countText(), QStringLiteral("3/3"));
    }

    void tileShowsTheLight()
    {
        const QString longName = QStringLiteral("The reading lamp beside the big window of the living room");
        rig.publish({pageLight(1, true, true, QStringLiteral("Desk")), pageLight(2, true, false, longName)});
        KivAppDeviceRunMgrPage panel;
        // The panel needs a real size and has to be shown, because the fitting of the name depends
        // on the width that its label gets.
        panel.resize(420, 900);
        panel.initUI();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.updateTavrimelInfos();
        QCoreApplication::processEvents();
        // Refreshed again after the events ran: the layout settles only in the event loop, and the
        // tile made by the first refresh had no final width yet.
        panel.updateTavrimelInfos();
        // Light 2 has the larger id and so the first tile; it is the one with the single light and
        // the long name.
        KivDeviceShortcutCtrl *single = panel.tiles().at(0);
        KivDeviceShortcutCtrl *twoLights = panel.tiles().at(1);
        QCOMPARE(single->internalId(), uint16_t(2));

        // Shrunk to 14 px, then elided, with the whole name in the tool tip.
        QVERIFY(single->nameLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(single->nameLabel()->styleSheet().contains(QStringLiteral("font:14px")));
        QCOMPARE(KivAppToolTip::registeredTip(single->nameLabel())->text(), longName);
        QCOMPARE(twoLights->nameLabel()->text(), QStringLiteral("Desk"));
        QVERIFY(twoLights->nameLabel()->styleSheet().contains(QStringLiteral("font:16px")));
        // A name that fits at 16 px gets no tool tip, since it would only repeat the label.
        QVERIFY(!KivAppToolTip::registeredTip(twoLights->nameLabel()));

        // One light: its toggle shows the action text; two: titled by light type.
        const QList<KivDeviceToogleButton *> one = single->powerSwitch()->toggles();
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.at(0)->shownTitle(), QStringLiteral("On"));
        QCOMPARE(one.at(0)->state(), int(KivDeviceToogleButton::PoweredOn));
        const QList<KivDeviceToogleButton *> two = twoLights->powerSwitch()->toggles();
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(0)->shownTitle(), QStringLiteral("Main Light"));
        QCOMPARE(two.at(1)->shownTitle(), QStringLiteral("Back Light"));
        QCOMPARE(two.at(1)->state(), int(KivDeviceToogleButton::PoweredOff));
        // One part for each light in the order main, back: the main light is on at 80 %, the back
        // light is off.
        QCOMPARE(twoLights->stateLabel()->text(), QStringLiteral("80% | Off"));
        QVERIFY(twoLights->logoCtrl()->isConnected() && twoLights->logoCtrl()->isPowered());
        QCOMPARE(twoLights->logoCtrl()->currentImagePath(), rig.model(1)->getLogoOnline());
        // The whole tile fits the panel's column.
        QCOMPARE(twoLights->height(), KivDeviceShortcutCtrl::TileHeight);
        // The lower edge of a toggle must lie inside the tile's fixed height, or the tile would
        // cut it off.
        QVERIFY(two.at(0)->geometry().bottom() < twoLights->height());
    }

    void togglePressSwitchesTheLightAtOnce()
    {
        rig.publish({pageLight(4)});
        // Marked as new so that the press can be seen to clear the mark.
        rig.model(4)->setNewAdded(true);
        KivAppDeviceRunMgrPage panel;
        panel.initUI();
        panel.updateTavrimelInfos();
        KivDeviceShortcutCtrl *tile = panel.tiles().at(0);
        KivDeviceToogleButton *toggle = tile->powerSwitch()->toggles().at(0);
        // Remembers the end of the log, so that only lines written after the press are looked at.
        const int from = rig.lineCount();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(rig.linesSince(from, QStringLiteral("setPower")),
                 QStringList{QStringLiteral("setPower [light:%1] [power_on:0] [effect:1] [duration:0] [isBgCmd:0]")
                                 .arg(pageLightId(4))});
        // The model has changed as soon as the click returns, without a report from a daemon. The
        // toggle itself follows through the event loop, which is why its state is waited for
        // below.
        QVERIFY(!rig.model(4)->isPowerOn());
        QVERIFY(!rig.model(4)->isNewAdded());
        QTRY_COMPARE(toggle->state(), int(KivDeviceToogleButton::PoweredOff));
        QCOMPARE(tile->stateLabel()->text(), QStringLiteral("Off"));
        QVERIFY(!tile->logoCtrl()->isPowered());
        QCOMPARE(tile->logoCtrl()->currentImagePath(), rig.model(4)->getLogoOffline());
        // A right press does nothing.
        QTest::mouseClick(toggle, Qt::RightButton);
        // Still the one line of the left press: the right press has sent no second command.
        QCOMPARE(rig.linesSince(from, QStringLiteral("setPower")).size(), 1);
    }

    // Side by side, a light's two toggles carry their light types' names, on-line or not; off-line
    // they show the invalid state.
    void twoTogglesKeepTheirNamesOffline()
    {
        rig.publish({pageLight(8, true, true)});
        QWidget host;
        // The control is a layout: setLayout() gives it to the host widget, which then owns it and
        // becomes the parent of its toggles. It is therefore not deleted here.
        auto *power = new KivDevicePowerSwitchCtrl(pageLightId(8), false);
        host.setLayout(power);
        power->initUI();
        const auto titles = [power] {
            QStringList shown;
            for (const KivDeviceToogleButton *toggle : power->toggles())
                shown << toggle->shownTitle();
            return shown;
        };
        QCOMPARE(titles(), (QStringList{QStringLiteral("Main Light"), QStringLiteral("Back Light")}));
        rig.publish({pageLight(8, false, true)});
        // No panel drives the control in this test, so it has to be told to read the new state of
        // the light.
        power->updateButtons();
        QCOMPARE(titles(), (QStringList{QStringLiteral("Main Light"), QStringLiteral("Back Light")}));
        for (const KivDeviceToogleButton *toggle : power->toggles())
            QCOMPARE(toggle->state(), int(KivDeviceToogleButton::Invalid));
        rig.publish({pageLight(8, true, true)});
        power->updateButtons();
        QCOMPARE(titles(), (QStringList{QStringLiteral("Main Light"), QStringLiteral("Back Light")}));
    }

    void toggleStates_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("title");
        // States are 0 for invalid, 1 for on and 2 for off. The text column is what the caller
        // passes in, the title column what the toggle is expected to show for it.
        QTest::newRow("small off-line") << false << 0 << "" << "device_power_invalid.png" << "Power";
        // A small toggle has no separate state label, so when it is on it shows the text in place
        // of its title. The large one keeps "Power" and puts the text in its state label.
        QTest::newRow("small on with its text") << false << 1 << "55%" << "device_power_on.png" << "55%";
        QTest::newRow("small off") << false << 2 << "" << "device_power_off.png" << "Power";
        QTest::newRow("large on") << true << 1 << "55%" << "device_power_on_2x.png" << "Power";
        QTest::newRow("large off-line") << true << 0 << "off-line" << "device_power_invalid_2x.png" << "Power";
    }

    void toggleStates()
    {
        QFETCH(bool, large);
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QString, image);
        QFETCH(QString, title);
        KivDeviceToogleButton toggle(large, 0, QStringLiteral("Power"));
        QSignalSpy asked(&toggle, &KivDeviceToogleButton::needSwitchPowerStatus);
        toggle.setStatus(state, text);
        QVERIFY(toggle.styleSheet().contains(image));
        QCOMPARE(toggle.shownTitle(), title);
        // Only the invalid state carries a tool tip; in the other two none may be registered.
        QCOMPARE(KivAppToolTip::registeredTip(&toggle) != nullptr, state == 0);
        if (large)
            QCOMPARE(toggle.stateLabel()->text(), text);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        if (state == 0) {
            // A press on an invalid toggle asks for nothing, so no command goes out for a light
            // that can't be reached.
            QCOMPARE(asked.count(), 0);
        } else {
            QCOMPARE(asked.count(), 1);
            // The signal carries the power state that is wanted, not the present one: pressed
            // while off (2) it asks for true, pressed while on (1) for false.
            QCOMPARE(asked.at(0).at(0).toBool(), state == 2);
        }
    }

    void toggleSizesByLanguage_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("metrics");
        // The numbers are, in this order, the height, the title's pixel size, the line height in
        // percent, the image padding, and 1 when the title wraps.
        QTest::newRow("large English") << true << 1033 << "82 18 105 20 0";
        QTest::newRow("large Spanish") << true << 1034 << "82 16 105 20 0";
        QTest::newRow("large French") << true << 1036 << "90 18 80 20 1";
        QTest::newRow("large Russian") << true << 1049 << "90 18 80 20 1";
        QTest::newRow("large Japanese") << true << 1041 << "82 18 100 20 0";
        QTest::newRow("small Chinese") << false << 2052 << "42 14 100 20 0";
        QTest::newRow("small Traditional Chinese") << false << 1028 << "42 14 100 20 0";
        QTest::newRow("small Russian") << false << 1049 << "50 12 105 10 1";
        QTest::newRow("small Arabic") << false << 1025 << "42 12 105 10 1";
    }

    void toggleSizesByLanguage()
    {
        QFETCH(bool, large);
        QFETCH(int, lang);
        QFETCH(QString, metrics);
        // The language is a setting of the whole program, so the old one is put back right after
        // the toggle is made. This also shows that the toggle fixes its measures when it is
        // constructed and doesn't look at the language later.
        const int before = getAppLang();
        initAppLang(lang);
        KivDeviceToogleButton toggle(large, 0, QStringLiteral("Power"));
        initAppLang(before);
        const KivDeviceToogleButton::Metrics &m = toggle.metrics();
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5").arg(m.height).arg(m.titlePixelSize).arg(m.lineHeightPercent).arg(m.imagePadding).arg(int(m.wordWrap)),
                 metrics);
        // The measures must also have been applied to the widget, not just chosen.
        QCOMPARE(toggle.height(), m.height);
        QCOMPARE(toggle.titleLabel()->wordWrap(), m.wordWrap);
    }

    void logoControlForms()
    {
        // Made with one picture, the control shows it without regard to connection or power.
        TavrimelDeviceLogoCtrl plain(QStringLiteral(":/lightlogo/logos/light/miral.png"));
        QCOMPARE(plain.currentImagePath(), QStringLiteral(":/lightlogo/logos/light/miral.png"));
        // Made with two pictures, it shows the first only while it is both connected and powered;
        // the steps below change one flag at a time and get the second picture in the other cases.
        TavrimelDeviceLogoCtrl state(QStringLiteral("on.png"), QStringLiteral("off.png"));
        QCOMPARE(state.currentImagePath(), QStringLiteral("off.png"));
        state.setConnected(true);
        QCOMPARE(state.currentImagePath(), QStringLiteral("off.png"));
        state.setPowered(true);
        QCOMPARE(state.currentImagePath(), QStringLiteral("on.png"));
        state.setConnected(false);
        QCOMPARE(state.currentImagePath(), QStringLiteral("off.png"));
        // Setting a single logo ends the two-picture form. The control is still powered but not
        // connected here, and shows the new picture all the same.
        state.setLogo(QStringLiteral("plain.png"));
        QCOMPARE(state.currentImagePath(), QStringLiteral("plain.png"));
    }

    void typedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        // Blanks around an address are dropped and the address is sent. An empty second column
        // means that nothing may be sent, as for broadcast, multicast, site-local and unreadable
        // input.
        QTest::newRow("blanks around an address") << " 192.168.1.20 " << "192.168.1.20";
        QTest::newRow("plain address") << "10.77.0.30" << "10.77.0.30";
        QTest::newRow("broadcast") << "255.255.255.255" << "";
        QTest::newRow("multicast") << "239.1.2.3" << "";
        QTest::newRow("site-local") << "fec0::1" << "";
        QTest::newRow("no address") << "abc" << "";
        QTest::newRow("empty") << "" << "";
    }

    void typedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        KitDoubles doubles;
        TestMainWindow window;
        // Has to be called before the dialog is opened: the modal dialog blocks the caller, so the
        // typing and confirming are prepared beforehand and run once it is shown. The text is
        // captured by value because the step runs later.
        const auto typeAndConfirm = [typed]() {
            whenModalShown<KivDeviceManualDiscoverDialog>([typed](KivDeviceManualDiscoverDialog *dialog, AppDialog *) {
                dialog->lineEdit()->setText(typed);
                dialog->onBtnPushButtonDiscover();
            });
        };
        int from = rig.lineCount();
        typeAndConfirm();
        KivDeviceDiscoverDialog discover;
        discover.onNeedDiscoverManual();
        // For a refused address the expected list is empty, so this also checks that no command
        // was logged at all.
        QCOMPARE(rig.linesSince(from, QStringLiteral("discoverDeviceByIP")),
                 sent.isEmpty() ? QStringList() : QStringList{QStringLiteral("discoverDeviceByIP:") + sent});

        // The same addresses go through the second way in, the edit dialog's repair button, which
        // logs setDeviceIP with the light's id instead of a discovery by address.
        from = rig.lineCount();
        typeAndConfirm();
        KivDeviceEditDialog editor(pageLightId(7));
        editor.onRepairButtonClicked();
        QCOMPARE(rig.linesSince(from, QStringLiteral("setDeviceIP")),
                 sent.isEmpty() ? QStringList()
                                : QStringList{QStringLiteral("setDeviceIP [light:%1] [ip:%2]").arg(pageLightId(7), sent)});
    }

    void discoveryShowsTheLightsNotYetAdded()
    {
        KitDoubles doubles;
        TestMainWindow window;
        QList<Tavrimel::TavrimelInfo> lights;
        for (int id = 1; id <= 4; ++id) {
            lights << pageLight(id);
            lights.last().setRegistered(false);
        }
        // Light 9 is registered already, so the dialog must leave it out: four items are expected
        // from five lights.
        lights << pageLight(9);
        rig.publish(lights);
        for (int id = 1; id <= 4; ++id)
            QVERIFY(!rig.model(id)->isRegistered());

        KivDeviceDiscoverDialog dialog;
        // The steps run inside the exec() further down, while the dialog is open, so the lists
        // captured by reference are still alive.
        whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *content, AppDialog *) {
            KivDeviceDiscoverView *view = content->view();
            QTRY_COMPARE(view->itemCount(), 4);
            QCOMPARE(view->rowCount(), 2);
            // Two rows at 195.84 each plus 32 make 423.68, the least height at which the scene can
            // scroll to the last row.
            QVERIFY(view->scene()->sceneRect().height() >= 2 * 195.84 + 32);
            QVERIFY(!view->isWaitingShown() && !view->isHelpShown());
            QTRY_VERIFY(content->canAddAll() && content->addAllButton()->isClickable());
            QStringList ids;
            for (const KivDeviceDiscoverItem *item : view->items())
                ids << item->lightId();
            QCOMPARE(ids, (QStringList{pageLightId(1), pageLightId(2), pageLightId(3), pageLightId(4)}));

            // Sent once, however often it is clicked; "added" only once the daemon confirms.
            view->items().at(1)->addLight();
            view->items().at(1)->addLight();
            // The second click adds no second toast. The item is "adding" at this point, although
            // the model already counts as registered.
            QCOMPARE(rig.deviceHost.count(QStringLiteral("toast:add light succeed:3")), 1);
            QVERIFY(rig.model(2)->isRegistered() && rig.model(2)->isNewAdded());
            QVERIFY(view->items().at(1)->isAdding());
            QVERIFY(!view->items().at(1)->isAdded());

            // A light gone off-line leaves; its cell takes the next new light. The daemon
            // confirms the registration.
            lights[1].setRegistered(true);
            // Light 1, in the first cell, goes off-line while light 5 is new. Light 5 is expected
            // in the first cell and light 2 keeps its place, so an item never moves under the
            // user's pointer.
            lights[0].setConnected(false);
            lights << pageLight(5);
            lights.last().setRegistered(false);
            rig.publish(lights);
            view->refreshDeviceDisplay();
            QCOMPARE(view->items().first()->lightId(), pageLightId(5));
            QCOMPARE(view->items().at(1)->lightId(), pageLightId(2));
            QVERIFY(view->items().at(1)->isAdded());

            // Adds the lights still offered and closes the dialog as accepted, which is why exec()
            // returns 1 below.
            content->on_addAllButtonClicked();
        });
        QCOMPARE(dialog.exec(&window.window), 1);
        for (const int id : {2, 3, 4, 5})
            QVERIFY(rig.model(id)->isRegistered());
        // Light 1 had left the view before everything was added, so it must not have been
        // registered with the others.
        QVERIFY(!rig.model(1)->isRegistered());
    }

    // What a click on a found light ends as: "added" once the daemon's topology shows it
    // registered; "not added" (and offered again) when the bridge is not ready or the light is gone.
    void discoveredLightAddedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("added");
        QTest::newRow("daemon confirms") << "confirmed" << true << true;
        // The add was sent but the daemon's record still shows the light as unregistered: the item
        // keeps waiting and is neither "added" nor "not added".
        QTest::newRow("daemon has not confirmed yet") << "unconfirmed" << true << false;
        QTest::newRow("light gone before the click") << "gone" << false << false;
        QTest::newRow("light gone after the click") << "gone later" << true << false;
        QTest::newRow("bridge not ready") << "no bridge" << false << false;
    }

    void discoveredLightAddedOnlyWhenConfirmed()
    {
        QFETCH(QString, when);
        QFETCH(bool, sent);
        QFETCH(bool, added);
        Tavrimel::TavrimelInfo light = pageLight(6);
        light.setRegistered(false);
        if (when == QLatin1String("no bridge")) {
            // A bridge that has just been started has no topology yet and so isn't ready, which is
            // the state this row needs.
            rig.stopBridge();
            QVERIFY(rig.startBridge());
            QVERIFY(!IsTavrimelConnectRunMgrReady());
        } else {
            rig.publish(when == QLatin1String("gone") ? QList<Tavrimel::TavrimelInfo>{pageLight(9)}
                                                       : QList<Tavrimel::TavrimelInfo>{light, pageLight(9)});
        }
        Tavrimel::TavrimelInfo offered = light;
        offered.setModel("Bulb");
        // The item keeps the light's id, model text and logo, not the model it was made from.
        auto offeredModel = std::make_unique<TavrimelDeviceAppInfo>(offered);
        KivDeviceDiscoverItem item(offeredModel.get());
        // Freed before the item is used, so a pointer kept by the item would be read after its
        // model has gone.
        offeredModel.reset();
        // The device host keeps its toasts from one row to the next, so the test compares the
        // difference and not the total.
        const int toasts = rig.deviceHost.count(QStringLiteral("toast:add light succeed:3"));
        item.addLight();
        QCOMPARE(item.isAdding(), sent);
        QCOMPARE(rig.deviceHost.count(QStringLiteral("toast:add light succeed:3")) - toasts, sent ? 1 : 0);
        if (when == QLatin1String("confirmed")) {
            light.setRegistered(true);
            rig.publish({light, pageLight(9)});
        } else if (when == QLatin1String("unconfirmed")) {
            rig.publish({light, pageLight(9)});
        } else if (when == QLatin1String("gone later")) {
            rig.publish({pageLight(9)});
        }
        item.checkRegistration();
        QCOMPARE(item.isAdded(), added);
        // "Not added" covers the light that was gone before the click or after it, and the bridge
        // that wasn't ready. Waiting for the daemon is not a failure and leaves the item as it
        // was.
        QCOMPARE(item.isNotAdded(), !added && when != QLatin1String("unconfirmed"));
        QCOMPARE(item.caption(), item.isNotAdded() ? QStringLiteral("Not added") : QStringLiteral("Bulb"));
        if (when == QLatin1String("no bridge")) {
            // What the user sees of a light that could not be added.
            QImage shown(item.boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(QColor(48, 47, 59));
            QPainter painter(&shown);
            // Painted without a scene, so the item's own coordinates have to be shifted until the
            // top left of its bounding rectangle lies at 0,0 of the image.
            painter.translate(-item.boundingRect().topLeft());
            item.paint(&painter, nullptr, nullptr);
            painter.end();
            QVERIFY(shown.save(KivTest::screenshotPath(QStringLiteral("discovery-not-added.png"))));
        }
        if (item.isNotAdded() && when != QLatin1String("gone later")) {
            // Still offered: a later click tries again.
            rig.publish({light, pageLight(9)});
            // The publish just above brings the light back, or makes the fresh bridge ready, so
            // the same item can now send the add that failed before.
            item.addLight();
            QVERIFY(item.isAdding());
        }
    }

    // Sleep and wake swap the bridge: model pointers a reader took before stay valid while the
    // new bridge lives; the new bridge shows its own models once its topology has them.
    void modelsOutliveABridgeSwap()
    {
        rig.publish({pageLight(1), pageLight(2)});
        // A plain pointer on purpose: it is read again after the swap, as code that took a model
        // before the swap would do.
        TavrimelDeviceAppInfo *held = rig.model(1);
        QList<TavrimelDeviceAppInfo *> registered;
        GetTavrimelDeviceAppInfoList(registered, true);
        QCOMPARE(registered.size(), 2);
        rig.stopBridge();
        QVERIFY(rig.startBridge());
        QCOMPARE(held->getDeviceId(), pageLightId(1));
        for (const TavrimelDeviceAppInfo *model : qAsConst(registered))
            QVERIFY(model->isRegistered());
        QList<TavrimelDeviceAppInfo *> shown;
        GetTavrimelDeviceAppInfoList(shown, false);
        // The old models are still alive but no longer listed; the new bridge lists only what its
        // own topology has brought.
        QVERIFY(shown.isEmpty());
        rig.publish({pageLight(1)});
        GetTavrimelDeviceAppInfoList(shown, false);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->getDeviceId(), pageLightId(1));
        QCOMPARE(held->getDeviceId(), pageLightId(1));
    }

    // A flood of found lights (forged discovery replies) while the dialog is open: it lists a
    // bounded number and says that more were found, its event loop keeps turning, its memory
    // stays bounded, and closing it gives back every item's timer thread.
    void discoveryFloodStaysBounded()
    {
        constexpr int Flood = 1000;
        // The limit is read from the view, so the counts below follow when it is changed.
        constexpr int Shown = KivDeviceDiscoverView::MaxShownLights;
        KitDoubles doubles;
        TestMainWindow window;
        QList<Tavrimel::TavrimelInfo> lights{pageLight(9)};
        rig.publish(lights);
        // Both values are taken before the dialog exists, so the later readings show what the
        // dialog and its items have added.
        const qint64 threadsBefore = selfStatus("Threads");
        const qint64 rssBeforeKiB = selfStatus("VmRSS");
        {
            KivDeviceDiscoverDialog dialog;
            whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *content, AppDialog *host) {
                KivDeviceDiscoverView *view = content->view();
                QTRY_VERIFY(view->scene());
                // The picture shows the panel where it rests, not half-way in.
                QTRY_COMPARE(host->animationLeftMargin(), host->slideInAnimation()->endValue().toInt());
                for (int batch = 0; batch < 10; ++batch) {
                    // Ten batches of 100 lights with the ids 1000 to 1999. Each publish carries
                    // the whole list so far, and the refresh after it works on a topology that
                    // keeps growing.
                    for (int i = 0; i < Flood / 10; ++i) {
                        lights << pageLight(1000 + batch * Flood / 10 + i);
                        lights.last().setRegistered(false);
                    }
                    rig.publish(lights);
                    view->refreshDeviceDisplay();
                    bool turned = false;
                    // A timer of 0 ms fires only when control gets back to the event loop, so its
                    // flag shows that the loop still turns after this batch.
                    QTimer::singleShot(0, content, [&turned] { turned = true; });
                    QTRY_VERIFY2_WITH_TIMEOUT(turned, "the dialog's event loop to turn during the flood", 30000);
                }
                QCOMPARE(view->itemCount(), Shown);
                // Lights over the limit are counted without getting an item; shown and not shown
                // together make up the 1000 found.
                QCOMPARE(view->notShownCount(), Flood - Shown);
                // The first light found keeps the first cell: a flood doesn't push out lights that
                // are already listed.
                QCOMPARE(view->items().first()->lightId(), pageLightId(1000));
                QTRY_VERIFY(!content->notShownLine()->isHidden());
                QCOMPARE(content->notShownLine()->text(),
                         QStringLiteral("More lights than shown: %1 of %2 found lights are listed").arg(Shown).arg(Flood));
                QVERIFY(content->canAddAll());
                // At most one timer thread for each shown item, with 8 more allowed for threads
                // that are not the items'. A thread for each found light would go far beyond this.
                QVERIFY(selfStatus("Threads") <= threadsBefore + Shown + 8);
                const qint64 grownKiB = selfStatus("VmRSS") - rssBeforeKiB;
                qInfo("resident memory grown by %lld KiB with %d lights found", grownKiB, Flood);
                // The bound is 100 MiB, compared in KiB because that is the unit of VmRSS.
                QVERIFY2(grownKiB < 100 * 1024, qPrintable(QString::number(grownKiB)));
                QVERIFY(content->host()->grab().save(KivTest::screenshotPath(QStringLiteral("discovery-flood.png"))));
                content->accept();
            });
            QCOMPARE(dialog.exec(&window.window), 1);
        }
        // The dialog has been destroyed with the scope above, and its items with it. Their threads
        // end in their own time, so the count is waited for instead of being read once.
        QTRY_VERIFY2_WITH_TIMEOUT(selfStatus("Threads") <= threadsBefore, "the items' timer threads to end", 60000);
    }

    void discoveryWithoutLightsWaitsThenHelps()
    {
        KitDoubles doubles;
        TestMainWindow window;
        rig.publish({pageLight(9)});
        KivDeviceDiscoverDialog dialog;
        whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *content, AppDialog *) {
            KivDeviceDiscoverView *view = content->view();
            QTRY_VERIFY(view->scene());
            // With no light to offer, the view first shows that it is searching; the help comes
            // only after a delay.
            QVERIFY(view->isWaitingShown());
            QVERIFY(!view->isHelpShown());
            QVERIFY(!content->addAllButton()->isClickable());
            QCOMPARE(KivAppToolTip::registeredTip(content->addAllButton())->text(), QStringLiteral("No lights found yet"));
            // With no delay left, the next refresh is enough to change from waiting to help, and
            // the test doesn't have to sit through the real delay.
            view->setHelpDelayMs(0);
            view->refreshDeviceDisplay();
            QVERIFY(view->isHelpShown());
            QVERIFY(!view->isWaitingShown());
            // With nothing to add, the slot must leave the dialog open although it is called
            // directly, past the button that can't be clicked.
            content->on_addAllButtonClicked();
            QVERIFY(content->host()->isVisible());
            content->reject();
        });
        // 0 is the result of the reject above; an accepted dialog returns 1 in the other tests.
        QCOMPARE(dialog.exec(&window.window), 0);
    }

private:
    KivTest::PageBridgeRig rig;
    // A member and not a local of initTestCase(): installing a translator doesn't hand over its
    // ownership, and it has to live as long as texts are translated.
    QTranslator english;
};

// Widgets need a QApplication, which this main creates when the widgets module is in use; the
// guiless form would not do here.
QTEST_MAIN(TestKivAppDeviceRunMgrPage)
#include "tst_kivappdevicerunmgrpage.moc"
