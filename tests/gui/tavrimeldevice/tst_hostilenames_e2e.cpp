// Lights on the test LAN whose names and models are markup, an image of 30000 px, a link, 60000
// characters, right-to-left marks and control characters: they reach My Lights, the device
// editor, the scene editor and the discovery dialog through the daemon host, and every widget
// shows them as literal, bounded text.

#include "../kivappcommon/kivappkittestsupport.h"
#include "devicetestrig.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptooltip.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

#include "screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QTranslator>
#include <QtTest>

#include <unistd.h>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

constexpr int kLongWaitMs = 60000;
constexpr int kLights = 5;
constexpr int kMaxNameChars = 99;
// What hovering the names may add to the X server: a tip is at most a screen (8 MiB at
// 1920x1080x32), where a name read as markup had it allocate gigabytes.
constexpr qint64 kXServerGrowthBoundKiB = 256 * 1024;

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

// A name as a narrow label shows it: whole, or its start with an ellipsis.
bool showsNameOrItsStart(const QString &shown, const QString &name)
{
    const QChar ellipsis(0x2026);
    return shown == name || (shown.endsWith(ellipsis) && shown.size() > 1 && name.startsWith(shown.chopped(1)));
}

// Scrolls the list that holds the widget until the widget shows.
void scrollIntoView(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(widget);
            return;
        }
    }
}

// Resident memory of the X server this test draws on, in KiB: the Xvfb that the display script
// started beside this test; 0 when there is none (another way of running the test).
qint64 xServerRssKiB();

// My Lights alone in a test main window, shown, over the kit's doubles.
struct MyLightsWindow
{
    MyLightsWindow()
    {
        panel.initUI();
        panel.setGeometry(window.window.rect());
        panel.show();
    }

    KitDoubles doubles;
    TestMainWindow window;
    KivAppDeviceRunMgrPage panel{&window.window};
};

// The tiles whose name is elided, with the whole name in a tip.
int namesWithTips(KivAppDeviceRunMgrPage &panel)
{
    int count = 0;
    for (KivDeviceShortcutCtrl *tile : panel.tiles())
        count += KivAppToolTip::registeredTip(tile->nameLabel()) ? 1 : 0;
    return count;
}

qint64 xServerRssKiB()
{
    const QDir proc(QStringLiteral("/proc"));
    const QByteArray parent = QByteArray::number(qint64(::getppid()));
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...".
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (!text.contains("(Xvfb)") || fields.value(1) != parent)
            continue;
        QFile status(proc.filePath(entry + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    return 0;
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
    void sceneEditorShowsNamesLiterally();
    void discoveryDialogShowsModelsLiterally();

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
    InitTavrimelConnectRunMgr(&rig.deviceHost);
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
    MyLightsWindow shown;
    KivAppDeviceRunMgrPage &panel = shown.panel;
    QTRY_COMPARE_WITH_TIMEOUT(panel.tiles().size(), kLights, kLongWaitMs);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window.window));

    for (KivDeviceShortcutCtrl *tile : panel.tiles()) {
        QTRY_VERIFY2(tile->nameLabel()->textFormat() == Qt::PlainText, qPrintable(tile->lightId()));
        QVERIFY(!tile->nameLabel()->text().isEmpty());
    }

    // The elided names carry the whole name in a tip: hovering each shows it as text, in a tip no
    // larger than the screen. Names are fitted once the tiles have been laid out.
    QTRY_VERIFY2_WITH_TIMEOUT(namesWithTips(panel) >= 2, "the two longest names to be elided with a tip", kLongWaitMs);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const qint64 xBeforeKiB = xServerRssKiB();
    int tipsShown = 0;
    for (KivDeviceShortcutCtrl *tile : panel.tiles()) {
        QPointer<KivAppToolTip> tip = KivAppToolTip::registeredTip(tile->nameLabel());
        if (!tip)
            continue;
        QEvent enter(QEvent::HoverEnter);
        QCoreApplication::sendEvent(tile->nameLabel(), &enter);
        QTRY_VERIFY2(tip && tip->isVisible(), "the name's tip to show");
        QVERIFY2(QTest::qWaitForWindowExposed(tip.data()), "the name's tip to be drawn");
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
    const qint64 xAfterKiB = xServerRssKiB();
    qInfo("X server resident memory: %lld KiB before hovering %d names, %lld KiB after", xBeforeKiB, tipsShown,
          xAfterKiB);
    if (xBeforeKiB > 0)
        QVERIFY2(xAfterKiB - xBeforeKiB < kXServerGrowthBoundKiB,
                 qPrintable(QStringLiteral("the X server grew by %1 KiB").arg(xAfterKiB - xBeforeKiB)));

    const QStringList rich = richShownHostileTexts();
    QVERIFY2(rich.isEmpty(), qPrintable(rich.join(QLatin1Char('\n'))));
    QVERIFY(shown.window.window.grab().save(KivTest::screenshotPath(QStringLiteral("hostile_names_my_lights.png"))));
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

// Every registered light has a row in a new scene, its name shown as text (whole or its start).
void TestHostileNamesE2e::sceneEditorShowsNamesLiterally()
{
    KitDoubles doubles;
    TestMainWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    QVERIFY(initTavrimelSceneRunMgr());
    const auto disposeScenes = qScopeGuard([] { disposeTavrimelSceneRunMgr(); });
    QMap<QString, QString> names;
    for (int light = 0; light < kLights; ++light)
        names.insert(rig.dids.at(light), model(light)->getDisplayName());

    auto problems = std::make_shared<QStringList>();
    auto rows = std::make_shared<int>(-1);
    whenModalShown<TavrimelSceneEditDialog>([problems, rows, names](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        *rows = dialog->getActionCtrls().size();
        for (TavrimelSceneActionInfoEditCtrl *row : dialog->getActionCtrls()) {
            // A row is built when it is first shown: scrolled to, in a list longer than the page.
            scrollIntoView(row);
            if (!QTest::qWaitFor([row] { return row->isInitialised() && row->getNameLabel(); }, kLongWaitMs)) {
                *problems << QStringLiteral("row of %1 not built").arg(row->getDeviceId());
                continue;
            }
            const QLabel *label = row->getNameLabel();
            if (label->textFormat() != Qt::PlainText)
                *problems << QStringLiteral("name of %1 not plain text").arg(row->getDeviceId());
            if (!showsNameOrItsStart(label->text(), names.value(row->getDeviceId())))
                *problems << QStringLiteral("row of %1 shows [%2]").arg(row->getDeviceId(), label->text());
        }
        *problems << richShownHostileTexts();
        // The list as the editor opens it, from its first row.
        if (!dialog->getActionCtrls().isEmpty())
            scrollIntoView(dialog->getActionCtrls().first());
        QTest::qWait(300);
        if (!host->grab().save(KivTest::screenshotPath(QStringLiteral("hostile_names_scene_editor.png"))))
            *problems << QStringLiteral("no screenshot");
        host->reject();
    });
    TavrimelSceneEditDialog editor(nullptr);
    editor.exec(nullptr);
    QCOMPARE(*rows, kLights);
    QVERIFY2(problems->isEmpty(), qPrintable(problems->join(QLatin1Char('\n'))));
}

// Lights not yet added are offered with their model as the caption, shown literally.
void TestHostileNamesE2e::discoveryDialogShowsModelsLiterally()
{
    const QList<int> offered{0, 1, 4};
    for (const int light : offered) {
        model(light)->setRegistered(false);
        QVERIFY(!model(light)->isInTopology());
    }
    const auto registerAgain = qScopeGuard([this] {
        for (int light = 0; light < kLights; ++light) {
            if (model(light) && !model(light)->isRegistered())
                model(light)->setRegistered(true);
        }
        QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), kLongWaitMs);
    });
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(true).size(), kLights - offered.size(), kLongWaitMs);
    QMap<QString, QString> models;
    for (const int light : offered)
        models.insert(rig.dids.at(light), model(light)->getModel());
    QCOMPARE(models.value(rig.dids.at(4)), QStringLiteral("<b>bold</b>model"));

    MyLightsWindow shown;
    KivAppDeviceRunMgrPage &panel = shown.panel;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window.window));
    // The tiles left behind the dialog, their names fitted as the user sees them.
    QTRY_COMPARE_WITH_TIMEOUT(panel.tiles().size(), kLights - offered.size(), kLongWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(namesWithTips(panel) > 0, "the long name to be fitted to its tile", kLongWaitMs);
    auto problems = std::make_shared<QStringList>();
    auto captions = std::make_shared<QMap<QString, QString>>();
    whenModalShown<KivDeviceDiscoverDialog>([problems, captions, models](KivDeviceDiscoverDialog *dialog, AppDialog *host) {
        if (!QTest::qWaitFor([&] { return dialog->view()->itemCount() == models.size(); }, kLongWaitMs))
            *problems << QStringLiteral("%1 lights offered").arg(dialog->view()->itemCount());
        for (const KivDeviceDiscoverItem *item : dialog->view()->items()) {
            captions->insert(item->lightId(), item->caption());
            if (holdsHostileMark(item->toolTip()))
                *problems << QStringLiteral("tool tip of %1: %2").arg(item->lightId(), item->toolTip());
        }
        *problems << richShownHostileTexts();
        QTest::qWait(300);
        if (!host->grab().save(KivTest::screenshotPath(QStringLiteral("hostile_names_discovery.png"))))
            *problems << QStringLiteral("no screenshot");
        host->reject();
    });
    panel.onDiscoverDevice();
    QVERIFY2(problems->isEmpty(), qPrintable(problems->join(QLatin1Char('\n'))));
    QCOMPARE(*captions, models);
}

int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TestHostileNamesE2e, QApplication>(argc, argv);
}

#include "tst_hostilenames_e2e.moc"
