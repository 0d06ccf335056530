// The scene pages offscreen: tiles, display areas, the editor with its light rows and menus, the
// logo dialog and the Scene tab, over a real scene store and the real device bridge.

#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "logcapture.h"
#include "testfiles.h"
#include "scenelights.h"
#include "scenepagesupport.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelscenelogoeditdialog.h"
#include "tavrimelscene/tavrimelscenemodelinfo.h"
#include "tavrimelscene/tavrimelscenepage.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace TavrimelApp;
using SceneTest::ShownBox;

namespace {

// The ids are used by name throughout: "plain" is also the default light of storeScene(). "plain"
// has light type 0 alone, while "bg" has type 0 for its main light and type 2 for its background
// light.
const QList<SceneTest::Light> Lights = {{"plain"}, {"bg", 0, true}};
constexpr int English = 1033;

TavrimelSceneRunMgr *runMgr()
{
    // Looked up anew at each call, because init(), cleanup() and restartRunMgr() replace the
    // manager. A pointer kept from an earlier call must not be used after that.
    return getTavrimelSceneRunMgr();
}

// The row of that light in a shown editor.
TavrimelSceneActionInfoEditCtrl *rowOf(TavrimelSceneEditDialog *dialog, const QString &did)
{
    for (TavrimelSceneActionInfoEditCtrl *row : dialog->getActionCtrls()) {
        if (row->getDeviceId() == did)
            return row;
    }
    // The callers use the result without a check, so the light must be one the bridge knows.
    return nullptr;
}

// A finished name edit with that text, as the user's typing and leaving the field make it.
void editName(TavrimelSceneEditDialog *dialog, const QString &text)
{
    // Setting the text alone does not finish an edit; leaving the field does. The focus events are
    // sent directly, so no real window focus is needed, and the posted events are delivered before
    // returning so that callers can compare the name at once. A message box caused by the name
    // opens during this call, so its answer must be armed beforehand.
    KivAppNameLineEdit *edit = dialog->getNameEdit();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    edit->setPlainText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    QCoreApplication::sendPostedEvents();
}

QString modelDisplayName(const QString &modelName)
{
    // The template must exist, as the result of the lookup is used unchecked.
    return runMgr()->findTavrimelSceneModelInfo(modelName)->getModelDisplayName();
}

void setParam(TavrimelSceneActionInfo *action, int lightType, const QString &kind)
{
    // A kind that paramOf() does not know, such as an empty one, clears the parameter.
    action->setParam(lightType, SceneTest::paramOf(kind));
}

// Which of a group's three actions carry the check mark: "on", "off", "param" or "".
QString checkedChoice(const TavrimelSceneActionParamInfoActionGroup *group)
{
    // The order matters if more than one entry were checked: "on" would hide the others. An empty
    // result is a valid state, which rowMenus_data() expects for a main light showing a colour or
    // a flow on "bg".
    if (group->getActionOn()->isChecked())
        return "on";
    if (group->getActionOff()->isChecked())
        return "off";
    return group->getActionParam()->isChecked() ? "param" : "";
}

} // namespace

// The bridge, the log capture, the test doubles and the main window are made once and shared by
// the tests, while the scene store is renewed around each one. Tests must therefore count requests
// relative to a starting value, and may not rely on scenes stored by another test.
class TstScenePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tileAppliesOnceAndAnimates();
    void tileTicksShowLoadingThenSuccessThenName();
    void tilePinRules();
    void areaGeometry_data();
    void areaGeometry();
    void homeStripShowsFirstFourPins();
    void stripBuiltBeforeTheManagerRefreshes();
    void editingInPlaceRebuildsHomeStrips();
    void defaultNames();
    void templateAsTheLookupGivesIt();
    void nameRules_data();
    void nameRules();
    void nameIsCutToTheLanguagesLimit_data();
    void nameIsCutToTheLanguagesLimit();
    void addToHomeSwitch_data();
    void addToHomeSwitch();
    void isChangedMatrix_data();
    void isChangedMatrix();
    void saveWithoutRowsStoresNothing();
    void previewAppliesWithoutStoring();
    void failedSaveKeepsTheEdit();
    void restoreResetsParametersKeepsChecks();
    void restoreWithoutTemplateChangesNothing();
    void templateCardCreatesAScene();
    void rowMenus_data();
    void rowMenus();
    void menuChoiceChecksTheRow();
    void confirmedParameterIsStored();
    void popupPlacement_data();
    void popupPlacement();
    void logoCells_data();
    void logoCells();
    void logoClickSelectsAndCloses();
    void scenePageSwitchesViews();

private:
    void restartRunMgr();

    LogCapture logs;
    SceneTest::SceneBridge bridge;
    std::unique_ptr<KitDoubles> doubles;
    std::unique_ptr<TestMainWindow> mainWindow;
};

// The bridge has to hold both lights before a test builds rows for them or sends them a scene.
void TstScenePages::initTestCase()
{
    QVERIFY(logs.start());
    initAppFont();
    initAppLang(English);
    QVERIFY(bridge.start(Lights));
    doubles = std::make_unique<KitDoubles>();
    mainWindow = std::make_unique<TestMainWindow>(QRect(0, 0, 1200, 800));
}

// The window and the doubles go first, then the toast the tests made appear, and the bridge they
// worked over goes last.
void TstScenePages::cleanupTestCase()
{
    mainWindow.reset();
    doubles.reset();
    disposeAppToast();
    bridge.stop();
}

void TstScenePages::init()
{
    // The file is removed while no manager is running, so that the new one starts without scenes
    // or pins. This also drops whatever a test wrote into the database itself, such as the trigger
    // of failedSaveKeepsTheEdit().
    SceneTest::removeDb();
    QVERIFY(initTavrimelSceneRunMgr());
}

void TstScenePages::cleanup()
{
    disposeTavrimelSceneRunMgr();
    // nameIsCutToTheLanguagesLimit() changes the language, while other tests compare English
    // default names such as "Scene".
    initAppLang(English);
    // Objects given to deleteLater() normally wait for an event loop. Asking for this event type
    // by name deletes them now, before the next test sets up its manager.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Unlike init() this keeps the database file, so the new manager loads what was stored. Scene and
// template pointers taken earlier are not to be used afterwards; ids and values have to be copied
// out first.
void TstScenePages::restartRunMgr()
{
    disposeTavrimelSceneRunMgr();
    QVERIFY(initTavrimelSceneRunMgr());
}

// The stored scene has one power-on action for "plain", so one application shows up as one more
// request. Clicks during the loading phase and during the success phase must not send another.
void TstScenePages::tileAppliesOnceAndAnimates()
{
    const QString id = SceneTest::storeScene("Evening");
    TavrimelSceneShortcutCtrl_HomePage tile(runMgr()->findTavrimelSceneInfo(id));
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // The bridge lives through the whole run, so earlier tests may already have sent requests to
    // this light.
    const int before = SceneTest::sentTo(bridge, "plain");

    QTest::mouseClick(&tile, Qt::RightButton);
    QTest::mouseClick(&tile, Qt::MiddleButton);
    // Nothing can be waited for when no request is expected, so a fixed time is given for a wrong
    // one to arrive.
    QTest::qWait(300);
    QCOMPARE(SceneTest::sentTo(bridge, "plain"), before);
    QVERIFY(!tile.isApplying());

    QTest::mouseClick(&tile, Qt::LeftButton);
    QTRY_COMPARE(SceneTest::sentTo(bridge, "plain"), before + 1);
    QTRY_VERIFY(tile.isApplying());
    // This click falls into the loading phase; the one after the next wait falls into the success
    // phase.
    QTest::mouseClick(&tile, Qt::LeftButton);
    QTRY_VERIFY(tile.getNameLabel()->text() == TavrimelSceneShortcutCtrl::tr("应用成功"));
    QTest::mouseClick(&tile, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!tile.isApplying(), 5000);
    QCOMPARE(tile.getNameLabel()->text(), QString("Evening"));
    QVERIFY(tile.getStatusIcon()->isHidden());
    // A request caused by the extra clicks would arrive with a delay, so the final count is taken
    // after a pause.
    QTest::qWait(300);
    QCOMPARE(SceneTest::sentTo(bridge, "plain"), before + 1);
}

void TstScenePages::tileTicksShowLoadingThenSuccessThenName()
{
    // The tile of a scene the manager no longer holds still plays the whole animation.
    const std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    // The blanks around the name show that the tile displays it trimmed.
    scene->setName("  Night  ");
    TavrimelSceneShortcutCtrl_ManageArea tile(scene.get());
    // The buttons need both conditions, enabled and hovered; tilePinRules() covers a tile that is
    // hovered but not enabled.
    tile.setOptionEnabled(true);
    tile.setHovered(true);
    tile.show();
    QVERIFY(!tile.getEditButton()->isHidden());
    QVERIFY(!tile.getOptionButton()->isHidden());
    QCOMPARE(tile.getNameLabel()->text(), QString("Night"));
    const QString loading = TavrimelSceneShortcutCtrl::tr("应用中...");
    const QString done = TavrimelSceneShortcutCtrl::tr("应用成功");
    // The ticks are driven by hand, so the test does not depend on timer speed. Ticks 1 to 8 show
    // loading, 9 to 13 success, and tick 14 restores the name. The loading picture repeats after
    // four: tick 4 shows picture 4, tick 5 picture 1 again and tick 8 picture 4.
    for (int tick = 1; tick <= 14; ++tick) {
        tile.waiting_tick();
        const QString expected = tick <= 8 ? loading : tick <= 13 ? done : QString("Night");
        QCOMPARE(tile.getNameLabel()->text(), expected);
        QCOMPARE(tile.getStatusIcon()->isHidden(), tick == 14);
        // The buttons give way to the animation and come back at its end, because the tile is
        // still hovered.
        QCOMPARE(tile.getEditButton()->isHidden(), tick != 14);
        QCOMPARE(tile.getOptionButton()->isHidden(), tick != 14);
        if (tick <= 8)
            QVERIFY(tile.getStatusIcon()->styleSheet().contains(QString("loading_%1.png").arg((tick - 1) % 4 + 1)));
        else if (tick <= 13)
            QVERIFY(tile.getStatusIcon()->styleSheet().contains("scene_check.png"));
    }
    QVERIFY(!tile.isApplying());
}

// Four of the five scenes are pinned, which is the limit. Scene A has both a management tile and a
// home page tile, and E is the scene left out, so one tile meets the limit and the other two share
// a pin.
void TstScenePages::tilePinRules()
{
    QStringList ids;
    for (const char *name : {"A", "B", "C", "D", "E"})
        ids << SceneTest::storeScene(name);
    TavrimelSceneShortcutCtrl_ManageArea pinned(runMgr()->findTavrimelSceneInfo(ids.at(0)));
    TavrimelSceneShortcutCtrl_ManageArea loose(runMgr()->findTavrimelSceneInfo(ids.at(4)));
    TavrimelSceneShortcutCtrl_HomePage home(runMgr()->findTavrimelSceneInfo(ids.at(0)));
    // The tiles were built before these pins existed, so each is told to update its button below.
    for (int i = 0; i < 4; ++i)
        QVERIFY(runMgr()->addHomePageScene(ids.at(i)));
    for (TavrimelSceneShortcutCtrl *tile : {static_cast<TavrimelSceneShortcutCtrl *>(&pinned),
                                            static_cast<TavrimelSceneShortcutCtrl *>(&loose),
                                            static_cast<TavrimelSceneShortcutCtrl *>(&home)}) {
        tile->setHovered(true);
        tile->updateOptionButton();
    }
    // Never enabled: no button on hover.
    QVERIFY(home.getOptionButton()->isHidden());
    for (TavrimelSceneShortcutCtrl *tile : {static_cast<TavrimelSceneShortcutCtrl *>(&pinned),
                                            static_cast<TavrimelSceneShortcutCtrl *>(&loose)}) {
        tile->setOptionEnabled(true);
        tile->updateOptionButton();
    }
    // A pinned scene shows a badge and no button even while hovered, and an unpinned one shows the
    // opposite.
    QVERIFY(!pinned.getBadgeLabel()->isHidden());
    QVERIFY(pinned.getOptionButton()->isHidden());
    QVERIFY(loose.getBadgeLabel()->isHidden());
    QVERIFY(!loose.getOptionButton()->isHidden());

    // Created after the four pins, so the count starts at zero and a refused pin must leave it
    // there.
    QSignalSpy changed(runMgr(), &TavrimelSceneRunMgr::homePageSceneChanged);
    QTest::mouseClick(loose.getOptionButton(), Qt::LeftButton);
    QCOMPARE(getAppToast()->text(), TavrimelSceneShortcutCtrl_ManageArea::tr("首页至多允许添加4个情景"));
    QCOMPARE(runMgr()->homePageSceneCount(), 4);
    QVERIFY(!runMgr()->isHomePageScene(ids.at(4)));
    QCOMPARE(changed.count(), 0);

    // On a home page tile the same button takes the pin away. The management tile of that scene
    // then changes from badge to button once it is updated.
    home.onbtnOptionClicked();
    QVERIFY(!runMgr()->isHomePageScene(ids.at(0)));
    QCOMPARE(changed.count(), 1);
    pinned.updateOptionButton();
    QVERIFY(pinned.getBadgeLabel()->isHidden());
    QVERIFY(!pinned.getOptionButton()->isHidden());
}

// In the grid the create button takes one cell and four cells make a row: seven scenes need 8
// cells and 2 rows, eight need 9 cells and 3 rows. The tile widths agree with gaps of 20: (1000 -
// 60) / 4 = 235 and (700 - 60) / 4 = 160 in the grid, (800 - 60) / 4 = 185 in the strip without
// add button, and (800 - 40) / 3 = 253, rounded down, in the one with three pins.
void TstScenePages::areaGeometry_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("scenes");
    QTest::addColumn<int>("pins");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<int>("rows");

    QTest::newRow("grid without scenes") << "grid" << 0 << 0 << 1000 << QSize(235, 210) << 1;
    QTest::newRow("grid of seven") << "grid" << 7 << 0 << 1000 << QSize(235, 210) << 2;
    QTest::newRow("grid of eight") << "grid" << 8 << 0 << 1000 << QSize(235, 210) << 3;
    QTest::newRow("narrow grid squares its tiles") << "grid" << 1 << 0 << 700 << QSize(160, 160) << 1;
    QTest::newRow("strip with add button, three pins") << "strip+add" << 3 << 3 << 800 << QSize(253, 132) << 1;
    // Without a pin the strip shows its empty page, and the tile size takes the full width of 800.
    QTest::newRow("strip with add button, no pin") << "strip+add" << 0 << 0 << 800 << QSize(800, 132) << 1;
    QTest::newRow("strip without add button") << "strip" << 3 << 3 << 800 << QSize(185, 132) << 1;
}

void TstScenePages::areaGeometry()
{
    QFETCH(QString, area);
    QFETCH(int, scenes);
    QFETCH(int, pins);
    QFETCH(int, width);
    QFETCH(QSize, tile);
    QFETCH(int, rows);

    for (int i = 0; i < scenes; ++i) {
        const QString id = SceneTest::storeScene(QString("S%1").arg(i));
        if (i < pins)
            QVERIFY(runMgr()->addHomePageScene(id));
    }
    std::unique_ptr<TavrimelScenesDisplayArea> displayArea;
    if (area == "grid")
        displayArea = std::make_unique<TavrimelScenesManagmentArea>();
    else
        displayArea = std::make_unique<TavrimelScenesHomePageDisplayArea>(area == "strip+add" ? 1 : 0);
    // A hidden widget gets its resize event only when shown, so refresh() is called by hand after
    // the width is set.
    displayArea->resize(width, 600);
    displayArea->refresh();
    QCOMPARE(displayArea->itemSize(), tile);
    QCOMPARE(displayArea->rowCount(), rows);
    // For seven scenes at width 1000 this gives 235 * 4 + 80 = 1020 by 2 * (210 + 20) = 460. The
    // width counts four tiles even where fewer are shown.
    QCOMPARE(displayArea->getContentWidget()->size(), QSize(tile.width() * 4 + 80, rows * (tile.height() + 20)));
    for (TavrimelSceneShortcutCtrl *item : displayArea->getItems())
        QCOMPARE(item->size(), tile);

    // The cast tells the two kinds of area apart. Two kinds are created above, so the other branch
    // may cast without a check.
    if (auto *grid = qobject_cast<TavrimelScenesManagmentArea *>(displayArea.get())) {
        QCOMPARE(grid->getItems().size(), scenes);
        QVERIFY(grid->getCreateButton());
        QCOMPARE(grid->getCreateButton()->size(), tile);
        auto *layout = qobject_cast<QGridLayout *>(grid->getContentWidget()->layout());
        QVERIFY(layout);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(grid->getCreateButton()), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(QPoint(column, row), QPoint(0, 0));
        for (int k = 0; k < grid->getItems().size(); ++k) {
            layout->getItemPosition(layout->indexOf(grid->getItems().at(k)), &row, &column, &rowSpan, &columnSpan);
            // The create button holds cell 0, so scene k goes to cell k + 1. Scene 2 ends the
            // first row at column 3, and scene 3 starts the second one at column 0. The points are
            // written as column, then row.
            QCOMPARE(QPoint(column, row), QPoint((k + 1) % 4, (k + 1) / 4));
        }
    } else {
        auto *strip = static_cast<TavrimelScenesHomePageDisplayArea *>(displayArea.get());
        QCOMPARE(strip->isShowingEmptyPage(), pins == 0);
        QCOMPARE(strip->getAddButton() != nullptr, area == "strip+add");
    }
}

// A management tile refuses the fifth pin, so the six pins are written straight into the table and
// then loaded.
void TstScenePages::homeStripShowsFirstFourPins()
{
    QStringList ids;
    for (int i = 0; i < 6; ++i)
        ids << SceneTest::storeScene(QString("P%1").arg(i));
    QStringList values;
    for (int i = 0; i < 6; ++i)
        values << QStringLiteral("('%1', %2)").arg(ids.at(i)).arg(i + 1);
    // The old rows go first, so the table holds just the six pins, numbered 1 to 6 in the order of
    // ids.
    QVERIFY(SceneTest::SceneDb().run({"DELETE FROM dbtavrimelhomepagesceneinfo",
                                      "INSERT INTO dbtavrimelhomepagesceneinfo VALUES " + values.join(", ")}));
    restartRunMgr();
    // The manager keeps all six; the cut to four is made by the strip.
    QCOMPARE(runMgr()->homePageSceneCount(), 6);
    TavrimelScenesHomePageDisplayArea strip(1);
    strip.resize(1100, TavrimelScenesHomePageDisplayArea::StripHeight);
    strip.refresh();
    QList<QString> shown;
    for (TavrimelSceneShortcutCtrl *item : strip.getItems()) {
        // A tile without a parent widget is not placed in the strip, so it does not count as
        // shown.
        if (item->parentWidget())
            shown << item->getSceneId();
    }
    QCOMPARE(shown, ids.mid(0, 4));
}

// The strip is built and refreshed while there is no manager, and must cope with that by showing
// its empty page. The two scenes survive in the database file, so their ids are valid again once a
// new manager has loaded it.
void TstScenePages::stripBuiltBeforeTheManagerRefreshes()
{
    const QString first = SceneTest::storeScene("First");
    const QString second = SceneTest::storeScene("Second");
    disposeTavrimelSceneRunMgr();
    TavrimelScenesHomePageDisplayArea strip(1);
    strip.refresh();
    QVERIFY(strip.isShowingEmptyPage());
    QVERIFY(initTavrimelSceneRunMgr());
    QVERIFY(runMgr()->addHomePageScene(first));
    // This refresh is called by hand. The second pin gets no such call, so its tile appears only
    // if the strip now follows the new manager's changes by itself.
    strip.refresh();
    QCOMPARE(strip.getItems().size(), 1);
    QVERIFY(runMgr()->addHomePageScene(second));
    QTRY_COMPARE(strip.getItems().size(), 2);
    QVERIFY(!strip.isShowingEmptyPage());
}

// The grid updates its existing tile after an edit, while the home strip builds new ones. The
// "gone" light is unknown to the bridge, which gives the stored scene one action that the editor
// cannot show.
void TstScenePages::editingInPlaceRebuildsHomeStrips()
{
    const QString id = SceneTest::storeScene("Before", {"plain", "gone"});
    QVERIFY(runMgr()->addHomePageScene(id));
    TavrimelScenesManagmentArea grid;
    grid.resize(1100, 600);
    grid.refresh();
    grid.setOptionEnabled(true);
    TavrimelScenesHomePageDisplayArea strip(1);
    strip.refresh();
    TavrimelSceneShortcutCtrl *tile = grid.getItems().first();
    // Kept for its address alone: after the rebuild the old tile may be deleted and must not be
    // read through this pointer.
    const TavrimelSceneShortcutCtrl *stripTile = strip.getItems().first();

    // Opening the editor stores the scene without the unknown light's action at once; closing
    // without saving changes nothing else.
    whenModalShown<TavrimelSceneEditDialog>([](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        QCOMPARE(dialog->getEditScene().getActionInfoCount(), 1);
        host->reject();
    });
    // The call returns once the editor is closed, so the step that closes it has to be armed
    // before.
    grid.onEditClicked(id);
    QCOMPARE(runMgr()->findTavrimelSceneInfo(id)->getActionInfoCount(), 1);
    QCOMPARE(grid.getItems().first(), tile);

    whenModalShown<TavrimelSceneEditDialog>([](TavrimelSceneEditDialog *dialog, AppDialog *) {
        editName(dialog, "After");
        dialog->accept();
    });
    grid.onEditClicked(id);
    QCOMPARE(grid.getItems().first(), tile);
    QCOMPARE(tile->getSceneName(), QString("After"));
    QCOMPARE(tile->getNameLabel()->text(), QString("After"));
    // The strip may rebuild a little later than the editor closes, so this waits, unlike the
    // checks on the grid.
    QTRY_VERIFY(strip.getItems().value(0) != stripTile);
    QCOMPARE(strip.getItems().first()->getSceneName(), QString("After"));
    QCOMPARE(runMgr()->findTavrimelSceneInfo(id)->getActionInfoCount(), 1);
}

// The name is chosen when the editor is constructed, so these editors are never opened. A name
// already taken gets a number: with "Scene" stored the next is "Scene1", and a template's display
// name gets "1" in the same way.
void TstScenePages::defaultNames()
{
    TavrimelSceneEditDialog first(nullptr);
    QCOMPARE(first.getEditScene().getName(), QString("Scene"));
    SceneTest::storeScene("Scene");
    TavrimelSceneEditDialog second(nullptr);
    QCOMPARE(second.getEditScene().getName(), QString("Scene1"));

    const TavrimelSceneModelInfo *model = runMgr()->getSceneModelInfoList().first();
    SceneTest::storeScene(model->getModelDisplayName());
    TavrimelSceneEditDialog fromTemplate(*model);
    QCOMPARE(fromTemplate.getEditScene().getName(), model->getModelDisplayName() + "1");
    QCOMPARE(fromTemplate.getEditMode(), int(TavrimelSceneEditDialog::NewFromTemplate));
}

// Here the editor gets the pointer from the lookup, where defaultNames() passes a template by
// reference. It must be taken as a template, not as a scene. For an unknown name the lookup's
// result has to lead to a blank scene with the default name.
void TstScenePages::templateAsTheLookupGivesIt()
{
    const TavrimelSceneModelInfo *model = runMgr()->getSceneModelInfoList().first();
    TavrimelSceneEditDialog found(runMgr()->findTavrimelSceneModelInfo(model->getModelName()));
    QCOMPARE(found.getEditMode(), int(TavrimelSceneEditDialog::NewFromTemplate));
    QCOMPARE(found.getEditScene().getRefModel(), model->getModelName());
    QCOMPARE(found.getEditScene().getName(), model->getModelDisplayName());

    TavrimelSceneEditDialog missing(runMgr()->findTavrimelSceneModelInfo(QStringLiteral("no such template")));
    QCOMPARE(missing.getEditMode(), int(TavrimelSceneEditDialog::NewBlank));
    QVERIFY(!missing.getEditScene().hasRefModel());
    QCOMPARE(missing.getEditScene().getName(), QString("Scene"));
}

// A box type of -1 means that no box is expected, which is also the value ShownBox starts with.
// The name column is what remains after the edit: a refused name brings back "Mine".
void TstScenePages::nameRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("boxType");
    QTest::addColumn<QString>("name");

    QTest::newRow("blank") << "   " << 1 << "Mine";
    QTest::newRow("another scene's name") << "Other" << 1 << "Mine";
    // The scene being edited must not count as a duplicate of itself.
    QTest::newRow("own name") << "Mine" << -1 << "Mine";
    QTest::newRow("new name, trimmed") << "  Fresh " << -1 << "Fresh";
}

void TstScenePages::nameRules()
{
    QFETCH(QString, typed);
    QFETCH(int, boxType);
    QFETCH(QString, name);

    const QString id = SceneTest::storeScene("Mine");
    SceneTest::storeScene("Other");
    ShownBox box;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        // The box blocks editName() until it is answered, so the answer is armed first, and just
        // for rows that expect a box, since otherwise it would stay waiting.
        if (boxType >= 0)
            SceneTest::answerNextBox(box);
        editName(dialog, typed);
        // The edited scene and the input field must agree, also after a refused name.
        QCOMPARE(dialog->getEditScene().getName(), name);
        QCOMPARE(dialog->getNameEdit()->name(), name);
        host->reject();
    });
    TavrimelSceneEditDialog dialog(runMgr()->findTavrimelSceneInfo(id));
    dialog.exec(nullptr);
    QCOMPARE(box.shown, boxType >= 0);
    QCOMPARE(box.type, boxType);
    if (typed.trimmed().isEmpty())
        QCOMPARE(box.text, TavrimelSceneEditDialog::tr("The scene name cannot be empty"));
    else if (boxType >= 0)
        QCOMPARE(box.text, TavrimelSceneEditDialog::tr("The scene name is duplicate"));
}

void TstScenePages::nameIsCutToTheLanguagesLimit_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("kept");
    // The typed text has 25 letters, so English keeps a to t and the two Chinese settings keep a
    // to j.
    QTest::newRow("en") << English << 20;
    QTest::newRow("zh_CN") << 2052 << 10;
    QTest::newRow("zh_TW") << 1028 << 10;
}

void TstScenePages::nameIsCutToTheLanguagesLimit()
{
    QFETCH(int, lang);
    QFETCH(int, kept);
    // The language is set before the editor is built; cleanup() sets it back to English.
    initAppLang(lang);
    const QString typed = QString("abcdefghijklmnopqrstuvwxy");
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        editName(dialog, typed);
        QCOMPARE(dialog->getEditScene().getName(), typed.left(kept));
        host->reject();
    });
    TavrimelSceneEditDialog dialog(nullptr);
    dialog.exec(nullptr);
}

// The switch is offered for a new scene while fewer than four are pinned: with three pins the new
// scene becomes the fourth. Where it is not shown, switchOn has no effect and the saved scene
// stays unpinned.
void TstScenePages::addToHomeSwitch_data()
{
    QTest::addColumn<int>("pinned");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("pinsTheNewScene");

    QTest::newRow("new, three pinned, switch on") << 3 << false << true << true << true;
    QTest::newRow("new, switch turned off") << 0 << false << false << true << false;
    QTest::newRow("new, four pinned") << 4 << false << true << false << false;
    QTest::newRow("existing") << 0 << true << true << false << false;
}

void TstScenePages::addToHomeSwitch()
{
    QFETCH(int, pinned);
    QFETCH(bool, existing);
    QFETCH(bool, switchOn);
    QFETCH(bool, shown);
    QFETCH(bool, pinsTheNewScene);

    for (int i = 0; i < pinned; ++i)
        QVERIFY(runMgr()->addHomePageScene(SceneTest::storeScene(QString("Pin%1").arg(i))));
    const QString existingId = existing ? SceneTest::storeScene("Old") : QString();
    QString savedId;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *) {
        // An editor that does not offer the switch has no button at all, so the pointer is null.
        QCOMPARE(dialog->getAddToHomeButton() != nullptr, shown);
        if (shown) {
            QVERIFY(dialog->getAddToHomeButton()->isChecked());
            dialog->getAddToHomeButton()->setChecked(switchOn);
        }
        rowOf(dialog, "plain")->setChecked(true);
        dialog->updateStatistics();
        dialog->accept();
        // A new scene has no id known to the test, so it is read from the editor to look up the
        // pin later.
        savedId = dialog->getEditScene().getId();
    });
    TavrimelSceneEditDialog dialog(existing ? runMgr()->findTavrimelSceneInfo(existingId) : nullptr);
    dialog.exec(nullptr);
    QVERIFY(dialog.isSaved());
    QCOMPARE(runMgr()->isHomePageScene(savedId), pinsTheNewScene);
    // There are three messages: one for a saved existing scene and two for a new one, depending on
    // whether it was also pinned.
    const QString toast = getAppToast()->text();
    if (existing)
        QCOMPARE(toast, TavrimelSceneEditDialog::tr("情景保存成功"));
    else if (pinsTheNewScene)
        QCOMPARE(toast, TavrimelSceneEditDialog::tr("情景创建成功，并已添加至首页"));
    else
        QCOMPARE(toast, TavrimelSceneEditDialog::tr("情景创建成功"));
}

// A change counts when there is something to save. A new scene without a light has nothing,
// choosing the logo it already has alters nothing, and after a delete there is no scene left to
// ask about.
void TstScenePages::isChangedMatrix_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("changed");

    QTest::newRow("new without a row") << "" << false << false;
    QTest::newRow("new with a row") << "check" << false << true;
    QTest::newRow("existing unchanged") << "" << true << false;
    QTest::newRow("existing, name") << "name" << true << true;
    QTest::newRow("existing, logo") << "logo" << true << true;
    QTest::newRow("existing, same logo chosen") << "same logo" << true << false;
    QTest::newRow("existing, parameter") << "param" << true << true;
    QTest::newRow("existing, another light") << "check" << true << true;
    QTest::newRow("existing, deleted") << "delete" << true << false;
}

void TstScenePages::isChangedMatrix()
{
    QFETCH(QString, edit);
    QFETCH(bool, existing);
    QFETCH(bool, changed);

    const QString id = existing ? SceneTest::storeScene("Stored") : QString();
    const QString otherLogo = QStringLiteral(":/scenelogo/logos/scene/ocean.png");
    bool closedByDelete = false;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        if (edit == "check") {
            // The stored scene has an action for "plain" alone, so checking "bg" adds a light.
            rowOf(dialog, "bg")->setChecked(true);
        } else if (edit == "name") {
            editName(dialog, "Renamed");
        } else if (edit == "logo" || edit == "same logo") {
            const QString wanted = edit == "logo" ? otherLogo : dialog->getEditScene().getLogo();
            // The logo dialog opens inside the editor's own modal loop. Its step must be armed
            // before editSceneLogo(), which returns after the click has closed it.
            whenModalShown<TavrimelSceneLogoEditDialog>([wanted](TavrimelSceneLogoEditDialog *logos, AppDialog *) {
                for (KivAppLogoCtrl *logo : logos->getLogoCtrls()) {
                    if (logo->logo() == wanted)
                        QTest::mouseClick(logo, Qt::LeftButton);
                }
            });
            dialog->editSceneLogo();
            QCOMPARE(dialog->getLogoCtrl()->logo(), wanted);
        } else if (edit == "param") {
            // storeScene() made this action a power-on, so power off differs from what is stored.
            // The row's own action is changed directly, without its menu.
            rowOf(dialog, "plain")->getActionInfo()->setPowerOff(0);
        } else if (edit == "delete") {
            ShownBox question;
            SceneTest::answerNextBox(question);
            // Deleting asks a question first and, once accepted, closes the editor by itself. That
            // is why this branch returns before the reject() further down.
            dialog->onDeleteButtonClicked();
            QVERIFY(question.shown);
            QVERIFY(dialog->isDeleted());
            QVERIFY(!runMgr()->findTavrimelSceneInfo(id));
            QCOMPARE(getAppToast()->text(), TavrimelSceneEditDialog::tr("情景删除成功"));
            closedByDelete = true;
            QCOMPARE(dialog->isChanged(), changed);
            return;
        }
        QCOMPARE(dialog->isChanged(), changed);
        host->reject();
    });
    TavrimelSceneEditDialog dialog(existing ? runMgr()->findTavrimelSceneInfo(id) : nullptr);
    // Closing by reject and closing by delete both give 0, so isSaved() and isDeleted() tell what
    // happened.
    QCOMPARE(dialog.exec(nullptr), 0);
    QCOMPARE(closedByDelete, edit == "delete");
    QVERIFY(!dialog.isSaved());
    // None of the edits was saved, so the number of stored scenes changes for the delete alone.
    QCOMPARE(runMgr()->getSceneCount(), existing && edit != "delete" ? 1 : 0);
}

// The save and preview buttons are not clickable without a checked row, but accept() can still be
// called directly. It must then make its own check, show a hint and leave the editor open.
void TstScenePages::saveWithoutRowsStoresNothing()
{
    ShownBox hint;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        QVERIFY(!dialog->getSaveButton()->isClickable());
        QVERIFY(!dialog->getPreviewButton()->isClickable());
        QCOMPARE(dialog->getStatisticsLabel()->text(), TavrimelSceneEditDialog::tr("选择执行设备"));
        SceneTest::answerNextBox(hint);
        dialog->accept();
        QVERIFY(hint.shown);
        QVERIFY(host->isVisible());
        // Closing a new scene without a light asks nothing.
        dialog->reject();
    });
    TavrimelSceneEditDialog dialog(nullptr);
    QCOMPARE(dialog.exec(nullptr), 0);
    QCOMPARE(hint.type, 0);
    QCOMPARE(hint.text, TavrimelSceneEditDialog::tr("     请至少选择一个设备，并设置情景效果。"));
    QVERIFY(!dialog.isSaved());
    QCOMPARE(runMgr()->getSceneCount(), 0);
    // Read through a separate connection, so it shows what the file holds and not what the manager
    // remembers. A failed query gives an "error:" text and does not match either.
    QCOMPARE(SceneTest::SceneDb().rows("SELECT COUNT(*) FROM dbtavrimelsceneinfo"), QStringList{"0"});
}

// The first press has no light checked and gives a hint; the second has "plain" checked and sends.
// One more request at the end therefore stands for the second press alone.
void TstScenePages::previewAppliesWithoutStoring()
{
    const int before = SceneTest::sentTo(bridge, "plain");
    ShownBox hint;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        SceneTest::answerNextBox(hint);
        dialog->onBtnPreviewClicked();
        QVERIFY(hint.shown);
        rowOf(dialog, "plain")->setChecked(true);
        dialog->onBtnPreviewClicked();
        host->reject();
    });
    TavrimelSceneEditDialog dialog(nullptr);
    dialog.exec(nullptr);
    QCOMPARE(hint.type, 0);
    QTRY_COMPARE(SceneTest::sentTo(bridge, "plain"), before + 1);
    QCOMPARE(runMgr()->getSceneCount(), 0);
}

// The trigger makes the database refuse to update a scene that is already stored. The save must
// then leave both sides as they were: the editor keeps the new parameter, and the manager keeps
// the old one.
void TstScenePages::failedSaveKeepsTheEdit()
{
    const QString id = SceneTest::storeScene("Kept");
    // The trigger is part of the database file, so it outlives this short connection until init()
    // removes the file.
    QVERIFY(SceneTest::SceneDb().run(
        {"CREATE TRIGGER refuse BEFORE UPDATE ON dbtavrimelsceneinfo BEGIN SELECT RAISE(ABORT, 'read-only'); END"}));
    ShownBox failure;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        rowOf(dialog, "plain")->getActionInfo()->setPowerOff(0);
        SceneTest::answerNextBox(failure);
        dialog->accept();
        QVERIFY(failure.shown);
        QVERIFY(host->isVisible());
        QVERIFY(dialog->isChanged());
        // Mode 5 is power off, the edit just made. After the dialog closes, the manager's scene
        // must still have mode 4, power on, so the failed write did not reach the scene in memory.
        QCOMPARE(rowOf(dialog, "plain")->getActionInfo()->getParam(0)->getParamMode(), 5);
        host->reject();
    });
    TavrimelSceneEditDialog dialog(runMgr()->findTavrimelSceneInfo(id));
    dialog.exec(nullptr);
    QCOMPARE(failure.type, 1);
    QCOMPARE(failure.text, TavrimelSceneEditDialog::tr("情景保存失败,请重试。"));
    QVERIFY(!dialog.isSaved());
    QCOMPARE(runMgr()->findTavrimelSceneInfo(id)->getActionInfoList().first()->getParam(0)->getParamMode(), 4);
}

// The scene refers to the template, but storeScene() gives its action no template name, so "plain"
// opens as stored with power on. Restore must bring both rows to the template's values, whether
// checked or not, and leave the check marks alone.
void TstScenePages::restoreResetsParametersKeepsChecks()
{
    const TavrimelSceneModelInfo *model = runMgr()->findTavrimelSceneModelInfo("Reading");
    QVERIFY(model);
    const QString id = SceneTest::storeScene("Read", {"plain"}, "Reading");
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        QVERIFY(dialog->getTemplateLabel());
        QVERIFY(dialog->getRestoreButton());
        TavrimelSceneActionInfoEditCtrl *plain = rowOf(dialog, "plain");
        TavrimelSceneActionInfoEditCtrl *bg = rowOf(dialog, "bg");
        QVERIFY(plain->isChecked());
        QVERIFY(!bg->isChecked());
        QCOMPARE(plain->getActionInfo()->getParam(0)->getParamMode(), 4);
        // The unchosen light starts from the template.
        QCOMPARE(bg->getActionInfo()->getParam(0)->getParamMode(), 2);
        // Now both rows differ from the template, modes 4 and 5 against 2, so a restore that
        // skipped a row would be noticed.
        bg->getActionInfo()->setPowerOff(0);
        QTest::mouseClick(dialog->getRestoreButton(), Qt::LeftButton);
        for (TavrimelSceneActionInfoEditCtrl *row : {plain, bg}) {
            const TavrimelSceneParamInfo *param = row->getActionInfo()->getParam(0);
            QCOMPARE(param->getParamMode(), 2);
            QCOMPARE(param->getCt(), model->getParam(0)->getCt());
            QCOMPARE(param->getBright(), model->getParam(0)->getBright());
        }
        QVERIFY(plain->isChecked());
        QVERIFY(!bg->isChecked());
        QVERIFY(!plain->chip(0)->isHidden());
        // Restored actions carry the template's name, which templateCardCreatesAScene() shows is
        // stored with the scene.
        for (TavrimelSceneActionInfoEditCtrl *row : {plain, bg})
            QCOMPARE(row->getActionInfo()->getModelName(), QString("Reading"));
        host->reject();
    });
    TavrimelSceneEditDialog dialog(runMgr()->findTavrimelSceneInfo(id));
    dialog.exec(nullptr);
}

// A scene whose template is no longer known shows the restore button; its press has nothing to
// restore from and leaves every row as it was.
void TstScenePages::restoreWithoutTemplateChangesNothing()
{
    const QString id = SceneTest::storeScene("Orphan", {"plain"}, "NoSuchTemplate");
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        QVERIFY(dialog->getTemplateLabel());
        QVERIFY(dialog->getRestoreButton());
        TavrimelSceneActionInfoEditCtrl *plain = rowOf(dialog, "plain");
        TavrimelSceneActionInfoEditCtrl *bg = rowOf(dialog, "bg");
        // Without a known template an unchosen light starts as power on, where a known one would
        // give it the template's parameter.
        QCOMPARE(bg->getActionInfo()->getParam(0)->getParamMode(), 4);
        bg->getActionInfo()->setPowerOff(0);
        QTest::mouseClick(dialog->getRestoreButton(), Qt::LeftButton);
        QCOMPARE(plain->getActionInfo()->getParam(0)->getParamMode(), 4);
        QCOMPARE(bg->getActionInfo()->getParam(0)->getParamMode(), 5);
        QVERIFY(plain->isChecked());
        QVERIFY(!bg->isChecked());
        // "bg" was switched to power off, yet the row is not checked, so its parameter is not part
        // of the scene and does not count as a change.
        QVERIFY(!dialog->isChanged());
        host->reject();
    });
    TavrimelSceneEditDialog dialog(runMgr()->findTavrimelSceneInfo(id));
    dialog.exec(nullptr);
}

// Follows a template from its card to a stored scene: the editor opens with the template's logo,
// name and parameters, saving emits createdNewSceneInfo, and the result survives a restart of the
// manager.
void TstScenePages::templateCardCreatesAScene()
{
    TavrimelSceneModelListPage page;
    page.initUI();
    const QList<TavrimelSceneModelShortcutCtrl *> cards = page.cards();
    QCOMPARE(cards.size(), runMgr()->getSceneModelInfoList().size());
    // Each card takes 90 and the margins 40, so six cards would make 580.
    QCOMPARE(page.getContent()->height(), cards.size() * 90 + 40);
    TavrimelSceneModelShortcutCtrl *reading = nullptr;
    for (TavrimelSceneModelShortcutCtrl *card : cards)
        reading = card->getTemplateName() == "Reading" ? card : reading;
    QVERIFY(reading);
    QSignalSpy created(&page, &TavrimelSceneModelListPage::createdNewSceneInfo);

    // A right click opens nothing; an editor closed without saving emits nothing.
    QTest::mouseClick(reading, Qt::RightButton);
    // Armed after the right click, so the editor it closes is the one opened by the left click.
    whenModalShown<TavrimelSceneEditDialog>([](TavrimelSceneEditDialog *, AppDialog *host) { host->reject(); });
    QTest::mouseClick(reading, Qt::LeftButton);
    QCOMPARE(created.count(), 0);

    const TavrimelSceneModelInfo *model = runMgr()->findTavrimelSceneModelInfo("Reading");
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *) {
        QCOMPARE(dialog->getEditScene().getLogo(), model->getLogo());
        QCOMPARE(dialog->getEditScene().getRefModel(), QString("Reading"));
        QCOMPARE(dialog->getEditScene().getName(), modelDisplayName("Reading"));
        QVERIFY(dialog->getTemplateLabel());
        for (TavrimelSceneActionInfoEditCtrl *row : dialog->getActionCtrls()) {
            QVERIFY(!row->isChecked());
            // The lights start with the template's colour temperature, mode 2, but unchecked: the
            // user decides which of them join the scene.
            QCOMPARE(row->getActionInfo()->getParam(0)->getParamMode(), 2);
        }
        QCOMPARE(dialog->getActionCtrls().size(), 2);
        rowOf(dialog, "plain")->setChecked(true);
        dialog->accept();
    });
    QTest::mouseClick(reading, Qt::LeftButton);
    QCOMPARE(created.count(), 1);
    QCOMPARE(runMgr()->getSceneCount(), 1);
    const TavrimelSceneInfo *scene = runMgr()->getSceneInfoList().first();
    QCOMPARE(scene->getRefModel(), QString("Reading"));
    QCOMPARE(scene->getLogo(), model->getLogo());
    QCOMPARE(scene->getActionInfoCount(), 1);
    QCOMPARE(scene->getActionInfoList().first()->getDeviceId(), QString("plain"));
    // The switch for the home page starts turned on and there are no other pins, so the new scene
    // is pinned without further action.
    QVERIFY(runMgr()->isHomePageScene(scene->getId()));
    // The action made from the template carries its name, so the stored scene follows the
    // template at the next load.
    QCOMPARE(scene->getActionInfoList().first()->getModelName(), QString("Reading"));
    const QString id = scene->getId();
    // Copied by value, together with the id, because the pointers taken from the old manager are
    // not to be used after the restart.
    const uint32_t templateCt = model->getParam(0)->getCt();
    restartRunMgr();
    const TavrimelSceneActionInfo *loaded = runMgr()->findTavrimelSceneInfo(id)->getActionInfoList().first();
    QCOMPARE(loaded->getModelName(), QString("Reading"));
    QCOMPARE(loaded->getParam(0)->getCt(), templateCt);
}

// The chips and checks columns have one entry per light type, and texts has three per type in the
// order on, off, parameter. An empty chip stands for a hidden one. The second group of "bg" adds
// 132 to the menu's height, 290 against 158.
void TstScenePages::rowMenus_data()
{
    QTest::addColumn<QString>("did");
    QTest::addColumn<QString>("mainParam");
    QTest::addColumn<QString>("bgParam");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("checks");
    QTest::addColumn<QList<bool>>("subMenus");
    QTest::addColumn<int>("height");

    // On a light with two light types the chip names the type it belongs to; on "plain" the chip
    // has no such prefix.
    const QString main = TavrimelDeviceAppInfo::getLightTypeName(0) + TavrimelSceneActionInfoEditCtrl::tr("：");
    const QString back = TavrimelDeviceAppInfo::getLightTypeName(2) + TavrimelSceneActionInfoEditCtrl::tr("：");
    QTest::newRow("plain, on") << "plain" << "on" << "" << QStringList{"开灯"} << QStringList{"开灯", "关灯", "开灯并调光"}
                               << QStringList{"on"} << QList<bool>{true} << 158;
    QTest::newRow("plain, off") << "plain" << "off" << "" << QStringList{"关灯"} << QStringList{"开灯", "关灯", "开灯并调光"}
                                << QStringList{"off"} << QList<bool>{true} << 158;
    // The colour 0xFF8000 from paramOf() reads as red 255, green 128, blue 0, at brightness 80.
    QTest::newRow("plain, colour") << "plain" << "rgb" << "" << QStringList{"80% (255,128,0)"}
                                   << QStringList{"开灯", "关灯", "开灯并调光"} << QStringList{"param"} << QList<bool>{true} << 158;
    // A flow cannot be edited in the pop-up, so its entry has another text and no submenu.
    QTest::newRow("plain, flow") << "plain" << "cf" << "" << QStringList{"color flow"}
                                 << QStringList{"开灯", "关灯", "开灯并流光"} << QStringList{"param"} << QList<bool>{false} << 158;
    QTest::newRow("background light, off and temperature")
        << "bg" << "off" << "ct" << QStringList{main + "关灯", back + "50% 4000k"}
        << QStringList{"开主灯", "关主灯", "开主灯并调光", "开氛围灯", "关氛围灯", "开氛围灯并调光"} << QStringList{"off", "param"}
        << QList<bool>{true, true} << 290;
    // The same flow is treated differently on the two light types: on the main light of "bg" it
    // has neither chip nor check mark and the entry stays the adjustable one, while the background
    // light shows it.
    QTest::newRow("background light, flows") << "bg" << "cf" << "cf" << QStringList{"", back + "color flow"}
                                             << QStringList{"开主灯", "关主灯", "开主灯并调光", "开氛围灯", "关氛围灯", "开氛围灯并流光"}
                                             << QStringList{"", "param"} << QList<bool>{true, false} << 290;
    // A colour on the main light of "bg" still has its chip, but no menu entry is checked for it.
    QTest::newRow("background light, main colour") << "bg" << "rgb" << "on" << QStringList{main + "80% (255,128,0)", back + "开灯"}
                                                   << QStringList{"开主灯", "关主灯", "开主灯并调光", "开氛围灯", "关氛围灯", "开氛围灯并调光"}
                                                   << QStringList{"", "on"} << QList<bool>{true, true} << 290;
}

void TstScenePages::rowMenus()
{
    QFETCH(QString, did);
    QFETCH(QString, mainParam);
    QFETCH(QString, bgParam);
    QFETCH(QStringList, chips);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, checks);
    QFETCH(QList<bool>, subMenus);
    QFETCH(int, height);

    TavrimelSceneActionInfoEditCtrl row(SceneTest::model(did));
    row.resize(1000, 85);
    // The row's own action is filled before show(), after which the row counts as initialised and
    // its chips and menu can be read.
    TavrimelSceneActionInfo *action = row.getActionInfo();
    setParam(action, 0, mainParam);
    // An empty kind means that the light has no background light. It must be skipped, as
    // setParam() would put a cleared parameter under type 2.
    if (!bgParam.isEmpty())
        setParam(action, 2, bgParam);
    row.show();
    QVERIFY(row.isInitialised());
    TavrimelSceneActionInfoEditMenu *menu = row.getEditMenu();
    QCOMPARE(menu->height(), height);
    QVERIFY(menu->width() >= 250);
    QCOMPARE(menu->groupCount(), chips.size());
    const QList<int> lightTypes = action->getLightTypes();
    QStringList shownTexts;
    for (int i = 0; i < lightTypes.size(); ++i) {
        QLabel *chip = row.chip(lightTypes.at(i));
        QCOMPARE(chip->isHidden() ? QString() : chip->text(), chips.at(i));
        TavrimelSceneActionParamInfoActionGroup *group = menu->group(lightTypes.at(i));
        for (QAction *choice : {group->getActionOn(), group->getActionOff(), group->getActionParam()})
            shownTexts << choice->text();
        QCOMPARE(checkedChoice(group), checks.at(i));
        QCOMPARE(group->getActionParam()->menu() != nullptr, subMenus.at(i));
    }
    QCOMPARE(shownTexts, texts);
}

// Picking an entry in the menu includes the light in the scene: the row starts unchecked and is
// checked after the choice, without a click on its check box.
void TstScenePages::menuChoiceChecksTheRow()
{
    TavrimelSceneActionInfoEditCtrl row(SceneTest::model("plain"));
    row.resize(1000, 85);
    row.setAllPowerOn();
    row.show();
    QVERIFY(!row.isChecked());
    TavrimelSceneActionInfoEditMenu *menu = row.getEditMenu();
    menu->popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    menu->group(0)->getActionOff()->trigger();
    // Triggering an action from code does not close its menu as a mouse click would, so the menu
    // is hidden by hand.
    menu->hide();
    QTRY_VERIFY(row.isChecked());
    QCOMPARE(row.getActionInfo()->getParam(0)->getParamMode(), 5);
    QCOMPARE(row.chip(0)->text(), QString("关灯"));
    QVERIFY(row.chip(0)->styleSheet().contains("rgb(163,194,255)"));
    QCOMPARE(checkedChoice(menu->group(0)), QString("off"));
}

// updateParamMenuShow() loads the row's parameter into the pop-up, and the pop-up's result decides
// whether it is written back. Mode ct from paramOf() is 4000 at brightness 50, so these are the
// values first shown.
void TstScenePages::confirmedParameterIsStored()
{
    TavrimelSceneActionInfoEditCtrl row(SceneTest::model("plain"));
    row.resize(1000, 85);
    setParam(row.getActionInfo(), 0, "ct");
    row.show();
    TavrimelSceneActionParamInfoActionGroup *group = row.getEditMenu()->group(0);
    TavrimelSceneActionParamEditDialog *dialog = group->getParamDialog();
    group->updateParamMenuShow();
    QCOMPARE(dialog->height(), int(TavrimelSceneActionParamEditDialog::WhiteHeight));
    const TAVRIMELSWITCHSTATUS values = dialog->getEditCtrl()->getSwitchStatus();
    QCOMPARE(values.bright, 50);
    QCOMPARE(values.ct, 4000);

    // Cancelling keeps the parameter and its check mark.
    dialog->reject();
    QTRY_COMPARE(dialog->getEditResult(), int(TavrimelSceneActionParamEditDialog::Cancelled));
    // Delivers what closing the pop-up may have posted, so the comparison sees the final state and
    // not the one before.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(row.getActionInfo()->getParam(0)->getCt(), 4000u);

    // Confirming stores what the pop-up shows and moves the check mark to its entry.
    row.getActionInfo()->setPowerOn(0);
    group->updateActionTexts();
    QCOMPARE(checkedChoice(group), QString("on"));
    group->updateParamMenuShow();
    // A power-on action has no brightness or temperature of its own to expect. The shown values
    // are therefore read before accept() and compared with what was stored.
    const TAVRIMELSWITCHSTATUS shown = dialog->getEditCtrl()->getSwitchStatus();
    dialog->accept();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(checkedChoice(group), QString("param"));
    const TavrimelSceneParamInfo *param = row.getActionInfo()->getParam(0);
    QCOMPARE(param->getParamMode(), 2);
    QCOMPARE(int(param->getBright()), shown.bright);
    QCOMPARE(int(param->getCt()), shown.ct);
}

void TstScenePages::popupPlacement_data()
{
    QTest::addColumn<bool>("moved");
    QTest::newRow("near the bottom") << true;
    QTest::newRow("high up") << false;
}

// The pop-up moves up when it would reach past the screen's usable area and then ends 10 above its
// bottom edge. The horizontal position stays. The low start leaves 100 below it, and the high one
// is the top of the area, where nothing has to move.
void TstScenePages::popupPlacement()
{
    QFETCH(bool, moved);
    QPushButton button;
    TavrimelSceneActionParamEditDialog dialog(&button, 0, 0);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const int bottom = available.y() + available.height();
    const QPoint start(120, moved ? bottom - 100 : available.y());
    dialog.move(start);
    dialog.updatePosition();
    QCOMPARE(dialog.x(), start.x());
    QCOMPARE(dialog.y(), moved ? bottom - 10 - dialog.height() : start.y());
}

// The cell grows with the dialog's height up to 105, so 880 and 1000 give the same. The spacings
// fit two fifths and half of the cell, rounded down: 96 gives 38 and 48, 105 gives 42 and 52.
void TstScenePages::logoCells_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("hSpacing");
    QTest::addColumn<int>("vSpacing");
    QTest::newRow("810") << 810 << 96 << 38 << 48;
    QTest::newRow("880") << 880 << 105 << 42 << 52;
    QTest::newRow("1000") << 1000 << 105 << 42 << 52;
}

void TstScenePages::logoCells()
{
    QFETCH(int, height);
    QFETCH(int, cell);
    QFETCH(int, hSpacing);
    QFETCH(int, vSpacing);
    QCOMPARE(TavrimelSceneLogoEditDialog::cellSizeFor(height), cell);
    whenModalShown<TavrimelSceneLogoEditDialog>([&](TavrimelSceneLogoEditDialog *dialog, AppDialog *host) {
        const QList<KivAppLogoCtrl *> logos = dialog->getLogoCtrls();
        QCOMPARE(logos.size(), 8);
        int checkedCount = 0;
        for (KivAppLogoCtrl *logo : logos) {
            QCOMPARE(logo->size(), QSize(cell, cell));
            checkedCount += logo->isChecked() ? 1 : 0;
        }
        QCOMPARE(checkedCount, 1);
        auto *grid = logos.first()->parentWidget()->findChild<QGridLayout *>();
        QCOMPARE(grid->horizontalSpacing(), hSpacing);
        QCOMPARE(grid->verticalSpacing(), vSpacing);
        int row = -1, column = -1, span = 0;
        // Index 6 is the seventh logo. Finding it at column 0 of row 1 shows that a row holds six.
        // The two spans are not needed, so both go into one variable.
        grid->getItemPosition(grid->indexOf(logos.at(6)), &row, &column, &span, &span);
        QCOMPARE(QPoint(column, row), QPoint(0, 1));
        host->reject();
    });
    TavrimelSceneLogoEditDialog dialog;
    // Selected before the dialog opens, which is why exactly one logo is found checked above.
    dialog.setSelectedLogo(TavrimelSceneInfo::DefaultLogo);
    dialog.setFixedSize(900, height);
    QCOMPARE(dialog.exec(nullptr), 0);
}

// Runs once with the logo that is already selected and once with another. A click must accept the
// dialog in both cases, also when the selection does not change.
void TstScenePages::logoClickSelectsAndCloses()
{
    for (const QString &wanted : {QString(TavrimelSceneInfo::DefaultLogo), QString(":/scenelogo/logos/scene/sunset.png")}) {
        whenModalShown<TavrimelSceneLogoEditDialog>([wanted](TavrimelSceneLogoEditDialog *dialog, AppDialog *) {
            for (KivAppLogoCtrl *logo : dialog->getLogoCtrls()) {
                if (logo->logo() == wanted)
                    QTest::mouseClick(logo, Qt::LeftButton);
            }
        });
        TavrimelSceneLogoEditDialog dialog;
        dialog.setSelectedLogo(TavrimelSceneInfo::DefaultLogo);
        dialog.setFixedSize(900, 700);
        QCOMPARE(dialog.exec(nullptr), 1);
        QCOMPARE(dialog.getSelectedLogo(), wanted);
        // The selection is exclusive: the logo selected before must have lost its mark.
        for (KivAppLogoCtrl *logo : dialog.getLogoCtrls())
            QCOMPARE(logo->isChecked(), logo->logo() == wanted);
    }
}

// The page chooses between the empty view and the tiles by the manager's scenes. It must follow
// scenes stored or removed elsewhere without being told, as the calls here go to the manager and
// not to the page.
void TstScenePages::scenePageSwitchesViews()
{
    KivAppScenePage page;
    page.resize(1200, 740);
    page.show();
    QVERIFY(page.isInitialised());
    QVERIFY(page.isShowingEmptyView());
    // The list may reach its width some time after the page is shown, so this waits for it.
    QTRY_COMPARE(page.getModelListPage()->width(), int(TavrimelSceneModelListPage::ShownWidth));
    QVERIFY(page.getHomePageArea()->isOptionEnabled());
    QVERIFY(page.getManagementArea()->isOptionEnabled());

    const QString id = SceneTest::storeScene("First");
    QVERIFY(!page.isShowingEmptyView());
    // Hiding and showing the page again gives the management area a fresh start before its tiles
    // are counted.
    page.hide();
    page.show();
    QCOMPARE(page.getManagementArea()->getItems().size(), 1);
    QVERIFY(runMgr()->removeTavrimelSceneInfo(id));
    QVERIFY(page.isShowingEmptyView());

    // "Add Scene" of the empty view opens the editor for a blank scene.
    bool opened = false;
    whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *dialog, AppDialog *host) {
        opened = dialog->getEditMode() == TavrimelSceneEditDialog::NewBlank;
        host->reject();
    });
    // Returns when the editor is closed, so the flag is already set when it is checked.
    page.onBtnSceneAddClicked();
    QVERIFY(opened);
}

int main(int argc, char **argv)
{
    // The tests create widgets and so need QApplication. init() deletes the scene database under
    // the local cache path, so the run has to go through this wrapper and not through a plain
    // QTEST_MAIN.
    return KivTest::execWithPrivateDataHome<TstScenePages, QApplication>(argc, argv);
}

#include "tst_scenepages.moc"
