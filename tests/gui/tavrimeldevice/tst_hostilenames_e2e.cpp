// Lights on the test LAN whose names and models are markup, an image of 30000 px, a link, 60000
// characters, right-to-left marks and control characters: they reach My Lights and the device
// editor through the daemon host, and every widget shows them as literal, bounded text.

#include "../kivappcommon/kivappkittestsupport.h"
#include "devicetestrig.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptooltip.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"

#include "screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

constexpr int kLongWaitMs = 60000;
constexpr int kLights = 5;
constexpr int kMaxNameChars = 99;

// What a light's text must never become: markup that Qt reads.
const QStringList hostileMarks{QStringLiteral("<img"), QStringLiteral("<a href"), QStringLiteral("<b>")};

bool holdsHostileMark(const QString &text)
{
    for (const QString &mark : hostileMarks) {
        if (text.contains(mark))
            return true;
    }
    return false;
}

// Every visible or hidden label that would read a light's markup as rich text, and every Qt tool
// tip that holds it unescaped.
QStringList richShownHostileTexts()
{
    QStringList found;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const bool rich = label->textFormat() == Qt::RichText
                              || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (rich && holdsHostileMark(label->text()))
                found << QStringLiteral("label %1: %2").arg(label->objectName(), label->text().left(80));
        }
        if (holdsHostileMark(widget->toolTip()))
            found << QStringLiteral("tool tip of %1: %2").arg(widget->metaObject()->className(), widget->toolTip().left(80));
    }
    return found;
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

class TestHostileNamesE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void namesAreBoundedAtTheDoor();
    void myLightsShowsNamesLiterally();
    void deviceEditorShowsNamesLiterally();

private:
    TavrimelDeviceAppInfo *model(int light) const { return rig.model(DeviceTestRig::Light(light)); }

    DeviceTestRig rig;
    QTranslator english;
};

void TestHostileNamesE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
    QCoreApplication::installTranslator(&english);
    // The program's font, as at start: labels are sized with it.
    initAppFont();
    QString error;
    QVERIFY2(rig.start(KivTest::deviceTestFile(QStringLiteral("hostilenames_lights.json")), error), qPrintable(error));
    InitTavrimelConnectRunMgr();
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(GetTavrimelConnectRunMgr()->beginDiscover(120));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), kLights, kLongWaitMs);
    for (int light = 0; light < kLights; ++light)
        model(light)->setRegistered(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), kLongWaitMs);
}

void TestHostileNamesE2e::cleanupTestCase()
{
    QVERIFY(rig.stop());
}

void TestHostileNamesE2e::namesAreBoundedAtTheDoor()
{
    for (int light = 0; light < kLights; ++light) {
        const QString name = model(light)->getDisplayName();
        QVERIFY2(name.size() <= kMaxNameChars, qPrintable(QStringLiteral("a name of %1 characters").arg(name.size())));
        QVERIFY2(!hasControlCharacter(name), qPrintable(name));
        QVERIFY(model(light)->getModel().size() <= kMaxNameChars);
        const QString published = rig.node(DeviceTestRig::Light(light)).value(QStringLiteral("name")).toString();
        QVERIFY(published.size() <= kMaxNameChars && !hasControlCharacter(published));
    }
    QCOMPARE(model(0)->getDisplayName(),
             QStringLiteral("<img src=\"nothing.png\" width=\"30000\" height=\"30000\"> and some text").left(kMaxNameChars));
    QCOMPARE(model(2)->getDisplayName(), QString(kMaxNameChars, QLatin1Char('L')));
    QCOMPARE(model(3)->getDisplayName(), QStringLiteral("\u200F\u202Emark-right-to-left"));
    QCOMPARE(model(4)->getDisplayName(), QStringLiteral("nulandcontrolsend"));
}

void TestHostileNamesE2e::myLightsShowsNamesLiterally()
{
    KitDoubles doubles;
    TestMainWindow window;
    KivAppDeviceRunMgrPage panel(&window.window);
    panel.initUI();
    panel.setGeometry(window.window.rect());
    panel.show();
    QTRY_COMPARE_WITH_TIMEOUT(panel.tiles().size(), kLights, kLongWaitMs);
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));

    for (KivDeviceShortcutCtrl *tile : panel.tiles()) {
        QTRY_VERIFY2(tile->nameLabel()->textFormat() == Qt::PlainText, qPrintable(tile->lightId()));
        QVERIFY(!tile->nameLabel()->text().isEmpty());
    }

    // The elided names carry the whole name in a tip: hovering each shows it as text, in a tip no
    // larger than the screen. Names are fitted once the tiles have been laid out.
    const auto tipCount = [&panel] {
        int count = 0;
        for (KivDeviceShortcutCtrl *tile : panel.tiles())
            count += KivAppToolTip::registeredTip(tile->nameLabel()) ? 1 : 0;
        return count;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(tipCount() >= 2, "the two longest names to be elided with a tip", kLongWaitMs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    int tipsShown = 0;
    for (KivDeviceShortcutCtrl *tile : panel.tiles()) {
        QPointer<KivAppToolTip> tip = KivAppToolTip::registeredTip(tile->nameLabel());
        if (!tip)
            continue;
        QEvent enter(QEvent::HoverEnter);
        QCoreApplication::sendEvent(tile->nameLabel(), &enter);
        QTRY_VERIFY2(tip && tip->isVisible(), "the name's tip to show");
        const QLabel *text = tip->findChild<QLabel *>();
        QVERIFY(text);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QVERIFY2(tip->width() <= screen.width() && tip->height() <= screen.height(),
                 qPrintable(QStringLiteral("a tip of %1x%2").arg(tip->width()).arg(tip->height())));
        ++tipsShown;
        QEvent leave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(tile->nameLabel(), &leave);
        QTRY_VERIFY2(!tip || !tip->isVisible(), "the name's tip to hide");
    }
    QVERIFY2(tipsShown > 0, "no name was long enough to be elided");

    const QStringList rich = richShownHostileTexts();
    QVERIFY2(rich.isEmpty(), qPrintable(rich.join(QLatin1Char('\n'))));
    QVERIFY(window.window.grab().save(KivTest::screenshotPath(QStringLiteral("hostile_names_my_lights.png"))));
    // The tiles of the markup names, wherever the list has scrolled them.
    for (KivDeviceShortcutCtrl *tile : panel.tiles()) {
        const int light = rig.dids.indexOf(tile->lightId());
        if (light == 0 || light == 1)
            QVERIFY(tile->grab().save(KivTest::screenshotPath(QStringLiteral("hostile_names_tile_%1.png").arg(light))));
    }
}

void TestHostileNamesE2e::deviceEditorShowsNamesLiterally()
{
    KitDoubles doubles;
    TestMainWindow window;
    KivAppDeviceRunMgrPage panel(&window.window);
    panel.initUI();
    QTRY_COMPARE_WITH_TIMEOUT(panel.tiles().size(), kLights, kLongWaitMs);
    for (const int light : {0, 1, 4}) {
        auto found = std::make_shared<QStringList>();
        auto shown = std::make_shared<bool>(false);
        whenModalShown<KivDeviceEditDialog>([found, shown](KivDeviceEditDialog *, AppDialog *host) {
            *found = richShownHostileTexts();
            *shown = true;
            host->reject();
        });
        panel.onEditDevice(rig.dids.at(light));
        QVERIFY2(*shown, "the device editor did not show");
        QVERIFY2(found->isEmpty(), qPrintable(found->join(QLatin1Char('\n'))));
    }
}

int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TestHostileNamesE2e, QApplication>(argc, argv);
}

#include "tst_hostilenames_e2e.moc"
