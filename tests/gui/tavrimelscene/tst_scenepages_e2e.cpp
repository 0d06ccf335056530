// The scene pages as a user meets them, on a real display with the daemon host and two simulated
// lights: a scene made from a template card with both lights and pinned to the home page, then
// applied from its home tile. Saves what the user sees as screenshots.

#include "../kivappcommon/kivappkittestsupport.h"
#include "daemonhost.h"
#include "kivappcommon/kivapppushbutton.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "scenelights.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenemodelinfo.h"
#include "tavrimelscene/tavrimelscenepage.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"
#include "testfiles.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

using namespace TavrimelApp;
using SceneTest::model;
using SceneTest::ready;

namespace {

// The QTRY waits return as soon as their condition holds, so this bound costs time only when a
// light or the daemon fails to answer.
constexpr int LongWaitMs = 60000;
constexpr int ChineseLangId = 2052;
// The same text finds the template in the run manager and its card on the page, so both have to
// carry it unchanged.
const QString TemplateName = QStringLiteral("Reading");

// The main window with a dialog host over it, as a compositing desktop shows them.
QImage composeOver(QWidget *main, QWidget *host)
{
    QImage image = main->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Both geometries must share one coordinate system, as those of top-level windows do: with the
    // main window at (60,40) and a host at (160,90), the host is drawn at (100,50). Translucent
    // host pixels let the main window show through.
    painter.drawPixmap(host->geometry().topLeft() - main->geometry().topLeft(), host->grab());
    return image;
}

// The main window's stand-in: the home page's scene strip above the Scene tab.
class SceneWindow : public QWidget
{
public:
    SceneWindow()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(60, 40, 1500, 960);
        // The style sheet below selects this object name, which keeps the gradient off the child
        // widgets. A QWidget subclass paints such a background only with WA_StyledBackground set.
        setObjectName(QStringLiteral("scenes"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("QWidget#scenes{background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 rgb(36,40,58), "
                                     "stop:1 rgb(22,24,32));}"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(32, 10, 32, 0);
        column->setSpacing(0);
        strip = new TavrimelScenesHomePageDisplayArea(1, this);
        column->addWidget(strip);
        page = new KivAppScenePage(this);
        // The stretch of 1 gives the page the height the strip leaves over.
        column->addWidget(page, 1);
    }

    TavrimelScenesHomePageDisplayArea *strip = nullptr;
    KivAppScenePage *page = nullptr;
};

} // namespace

class TstScenePagesE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void templateSceneIsCreatedPinnedAndApplied();

private:
    // A state without a "main" object yields an empty one, whose values read as 0, so a wait on it
    // runs into its timeout instead of crashing.
    QJsonObject mainState(const QString &did) { return lights.state(did).value("main").toObject(); }

    LogCapture logs;
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
    QStringList dids;
    QTranslator chinese;
    std::unique_ptr<KitDoubles> doubles;
    // Declared after doubles, so implicit destruction also takes the window first, the order
    // cleanupTestCase() uses.
    std::unique_ptr<SceneWindow> window;
};

void TstScenePagesE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelError);
    QVERIFY(home.isValid());
    // The translator goes in before the window is built, because a text fetched through tr() keeps
    // the language it was fetched in. installTranslator() takes no ownership, so the object has to
    // be a member that outlives the test.
    QVERIFY(chinese.load(QStringLiteral(":/i18n/TavrimelApp_zh_CN.qm")));
    QCoreApplication::installTranslator(&chinese);
    initAppLang(ChineseLangId);
    initAppFont();
    const QString config = qEnvironmentVariable("KIV_SOURCE_DIR") + "/tests/gui/tavrimelscene/scenepages_e2e_lights.json";
    // The order from here on matters: the device ids are read from the running simulator,
    // registering the lights needs those ids, and the run manager and the window come after that.
    QVERIFY2(lights.start({"--config", config}, home.filePath("records")), qPrintable(lights.lastError()));
    for (int i = 0; i < 2; ++i)
        dids << lights.describe(i).value("did").toString();
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));

    QVERIFY(SceneTest::registerLights(dids, LongWaitMs));
    QVERIFY(initTavrimelSceneRunMgr());

    doubles = std::make_unique<KitDoubles>();
    window = std::make_unique<SceneWindow>();
    setMainWindow(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->strip->refresh();
}

void TstScenePagesE2e::cleanupTestCase()
{
    // The window is null when initTestCase() ended before making it. Its registration as main
    // window is withdrawn while the object still exists.
    if (window)
        clearMainWindow(window.get());
    window.reset();
    doubles.reset();
    disposeTavrimelSceneRunMgr();
    DisposeTavrimelConnectRunMgr();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TstScenePagesE2e::templateSceneIsCreatedPinnedAndApplied()
{
    QVERIFY(window->page->isShowingEmptyView());
    QVERIFY(window->strip->isShowingEmptyPage());
    QVERIFY(window->strip->getAddButton());
    const TavrimelSceneModelInfo *reading = getTavrimelSceneRunMgr()->findTavrimelSceneModelInfo(TemplateName);
    QVERIFY(reading);
    TavrimelSceneModelShortcutCtrl *card = nullptr;
    // A card that does not match leaves the earlier find in place; without a match the pointer
    // stays null and the next check stops the test.
    for (TavrimelSceneModelShortcutCtrl *candidate : window->page->getModelListPage()->cards())
        card = candidate->getTemplateName() == TemplateName ? candidate : card;
    QVERIFY(card);

    // Start both lights away from the template's state, so the scene visibly changes them.
    for (const QString &did : qAsConst(dids))
        GetTavrimelConnectRunMgr()->setScene_ColorTemprature(did, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, 2700, 20,
                                                             Tavrimel::ETAVRIMEL_EFFECT_SUDDEN, 0);
    for (const QString &did : qAsConst(dids))
        QTRY_COMPARE_WITH_TIMEOUT(mainState(did).value("bright").toInt(), 20, LongWaitMs);

    bool saved = false;
    // This is set up before the click that opens the dialog. A failing check inside returns from
    // the lambda alone, so the test body learns of success through saved, which is set last.
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *editorHost) {
        QCOMPARE(dialog->getActionCtrls().size(), 2);
        for (TavrimelSceneActionInfoEditCtrl *row : dialog->getActionCtrls()) {
            QTRY_VERIFY(row->isVisible() && row->isInitialised());
            // The click lands a third of the way across and halfway down: a row of 300 by 60 is
            // hit at (100,30).
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 3, row->height() / 2));
        }
        for (TavrimelSceneActionInfoEditCtrl *row : dialog->getActionCtrls())
            QTRY_VERIFY(row->isChecked());
        QTRY_VERIFY(dialog->getSaveButton()->isClickable());
        QVERIFY(dialog->getAddToHomeButton() && dialog->getAddToHomeButton()->isChecked());
        // The event loop keeps running during this wait, so pending repaints still reach the
        // picture.
        QTest::qWait(300);
        QVERIFY(composeOver(window.get(), editorHost).save(KivTest::screenshotPath("scene-editor.png")));
        QTest::mouseClick(dialog->getSaveButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog->isSaved());
        saved = true;
    });
    QTest::mouseClick(card, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(saved, LongWaitMs);
    // The saved flag is set while the dialog is still open, so its closing is awaited separately
    // before the main window is used again.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

    QCOMPARE(getTavrimelSceneRunMgr()->getSceneCount(), 1);
    const QString sceneName = getTavrimelSceneRunMgr()->getSceneInfoList().first()->getName();
    // The three lists of tiles are polled because they may catch up with the store after the
    // dialog has closed; the scene must appear once in each.
    QTRY_VERIFY(!window->page->isShowingEmptyView());
    QTRY_COMPARE(window->page->getManagementArea()->getItems().size(), 1);
    QTRY_COMPARE(window->page->getHomePageArea()->getItems().size(), 1);
    QTRY_COMPARE(window->strip->getItems().size(), 1);
    QCOMPARE(window->strip->getItems().first()->getSceneName(), sceneName);
    QTest::qWait(300);
    QVERIFY(window->grab().save(KivTest::screenshotPath("scene-page-with-tile.png")));

    TavrimelSceneShortcutCtrl *tile = window->strip->getItems().first();
    QTest::mouseClick(tile, Qt::LeftButton);
    // The success text replaces the scene name for a while, so the screenshot is taken right after
    // it appears. Once isApplying() turns false the label must show the name again.
    QTRY_COMPARE(tile->getNameLabel()->text(), TavrimelSceneShortcutCtrl::tr("应用成功"));
    QVERIFY(window->grab().save(KivTest::screenshotPath("scene-home-tile-applied.png")));
    const TavrimelSceneParamInfo *param = reading->getParam(0);
    for (const QString &did : qAsConst(dids)) {
        // The expected values come from the template itself, so editing the template needs no
        // change here. Both lights must reach its temperature and brightness.
        QTRY_COMPARE_WITH_TIMEOUT(mainState(did).value("ct").toInt(), int(param->getCt()), LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(mainState(did).value("bright").toInt(), int(param->getBright()), LongWaitMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!tile->isApplying(), 5000);
    QCOMPARE(tile->getNameLabel()->text(), sceneName);
}

int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TstScenePagesE2e, QApplication>(argc, argv);
}

#include "tst_scenepages_e2e.moc"
