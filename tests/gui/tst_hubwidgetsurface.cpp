// What the scene, capture and plug-in pages take from the widget kit, the application functions,
// the device layer and the scene catalogue, written as those pages use it: hooks overridden by
// their names, classes made with the arguments the pages pass, functions taken with their
// signatures. Most of it is checked by compiling; the rest runs offscreen.

#include "screenshots.h"

#include "kiv3rdparty/kivchromaoptiondialog.h"
#include "kiv3rdparty/kivoverwolfgameeditdialog.h"
#include "kiv3rdparty/kivoverwolfmodeselectdialog.h"
#include "kiv3rdparty/kivoverwolfoptiondialog.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappeditdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/kivscenemodelsetting.h"
#include "tavrimelscene/tavrimelsceneactioninfo.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <type_traits>

using namespace TavrimelApp;

namespace {

// The function dialog's building hooks and the edit dialog's five virtuals, by their names.
class PageEditDialog : public KivAppEditDialog
{
public:
    // Both flags are true here, and the tests ask this dialog for a save button and a preview
    // button. KitEditPage passes true and false and is asked for the save button alone.
    PageEditDialog() : KivAppEditDialog(true, true) {}

    QString title() override { return QStringLiteral("Page"); }
    QString topFrameStyle() override { return QStringLiteral("background:transparent;"); }
    void createCloseButton() override
    {
        // The base runs first and the name is logged after it, so the list gives the order in
        // which the overrides finish. A hook reached from inside the base call would stand earlier
        // in the list.
        KivAppEditDialog::createCloseButton();
        calls << QStringLiteral("createCloseButton");
    }
    void initTopFrame() override
    {
        KivAppEditDialog::initTopFrame();
        calls << QStringLiteral("initTopFrame");
    }
    void initContentFrame() override
    {
        KivAppEditDialog::initContentFrame();
        calls << QStringLiteral("initContentFrame");
    }
    // Forwards unchanged, so that the test sees the base's own answer. That answer must follow
    // saveChanges(): false while saves is false, true once it is set.
    bool onBtnSaveClicked() override { return KivAppEditDialog::onBtnSaveClicked(); }
    bool onBtnPreviewClicked() override { return true; }
    // Stays false even in the save test, so a save that succeeds there shows that an unchanged
    // dialog can still be saved.
    bool isChanged() override { return false; }
    bool saveChanges() override { return saves; }
    bool recoverChanges() override { return true; }

    QStringList calls;
    // Starts false so that the first save in the test is refused; the test then sets it and saves
    // again.
    bool saves = false;
};

// The same hooks by the names the dialog kit's own description gives them: a side panel and an
// edit page written that way.
class KitSidePanel : public KivAppFunctionDialog
{
public:
    KitSidePanel() : KivAppFunctionDialog(false) {}

    QString title() override { return QStringLiteral("Kit panel"); }
    void initDialogButtons() override
    {
        // The base call has to stay: the test expects exactly one push button in the panel, and
        // neither of the two hooks below creates one.
        KivAppFunctionDialog::initDialogButtons();
        calls << QStringLiteral("initDialogButtons");
    }
    // Logs only, without calling the base. Such an override has to be enough on a plain function
    // dialog.
    void initTopContent() override { calls << QStringLiteral("initTopContent"); }
    void initDialogContent() override { calls << QStringLiteral("initDialogContent"); }

    QStringList calls;
};

// Both overrides call the base before they log, because the test wants a save button from the
// finished page as well as the two names. The list is public and inherited, so FramesOverKitNames
// appends to the same one.
class KitEditPage : public KivAppEditDialog
{
public:
    KitEditPage() : KivAppEditDialog(true, false) {}

    QString title() override { return QStringLiteral("Kit page"); }
    void initTopContent() override
    {
        KivAppEditDialog::initTopContent();
        calls << QStringLiteral("initTopContent");
    }
    void initDialogContent() override
    {
        KivAppEditDialog::initDialogContent();
        calls << QStringLiteral("initDialogContent");
    }
    bool isChanged() override { return false; }
    bool saveChanges() override { return true; }
    bool recoverChanges() override { return true; }

    QStringList calls;
};

// The pages' names on a plain function dialog, which leaves both frames to its subclasses.
class FrameSidePanel : public KivAppFunctionDialog
{
public:
    FrameSidePanel() : KivAppFunctionDialog(false) {}

    QString title() override { return QStringLiteral("Frame panel"); }
    // The only hook of this panel that calls its base. The two frame hooks below log and build
    // nothing, and the test still expects one push button.
    void createCloseButton() override
    {
        KivAppFunctionDialog::createCloseButton();
        calls << QStringLiteral("createCloseButton");
    }
    void initTopFrame() override { calls << QStringLiteral("initTopFrame"); }
    void initContentFrame() override { calls << QStringLiteral("initContentFrame"); }

    QStringList calls;
};

// One name over a class written with the other.
class FramesOverKitNames : public KitEditPage
{
public:
    // KitEditPage declares no initContentFrame, so the qualified call runs the version it
    // inherits. The name goes into KitEditPage's own list, which shows how the two names
    // interleave across the two class levels.
    void initContentFrame() override
    {
        KitEditPage::initContentFrame();
        calls << QStringLiteral("initContentFrame");
    }
};

// The reverse mix: kit names laid over a class that already overrides the frame names. Each
// override passes on to PageEditDialog, so nothing the base builds is cut off, and all five names
// land in one list.
class KitNamesOverFrames : public PageEditDialog
{
public:
    void initDialogButtons() override
    {
        PageEditDialog::initDialogButtons();
        calls << QStringLiteral("initDialogButtons");
    }
    void initDialogContent() override
    {
        PageEditDialog::initDialogContent();
        calls << QStringLiteral("initDialogContent");
    }
};

// Stops the build as soon as a base gains a pure virtual that one of these four leaves open,
// before any test has to create the dialog.
static_assert(!std::is_abstract_v<KitSidePanel> && !std::is_abstract_v<KitEditPage>
              && !std::is_abstract_v<FrameSidePanel> && !std::is_abstract_v<PageEditDialog>);

// A light's segment row as the capture and Chroma pages derive it.
class AreaRow : public KivDeviceSegmentSelectCtrl
{
public:
    AreaRow(TavrimelDeviceAppInfo *light, const QString &tips) : KivDeviceSegmentSelectCtrl(light, tips) {}
    void refreshMarks() override {}
    // Keeps the key it was given and does nothing else. The row is not created at run time in
    // these tests; the constructibility check further down is its whole use, and that would also
    // fail if the class were still abstract.
    void applySelectedSegments(const QVariant &areaKey) override { chosen = areaKey; }
    QVariant chosen;
};

// The Chroma page and dialog, making their rows and page with the arguments alone.
class OwnChromaPage : public KivChromaDevicesSelectPage
{
public:
    // The return type is the general row, so the Chroma row must derive from it for this to
    // compile. The class has no Q_OBJECT, so tr() is the inherited one and looks the text up under
    // a base class's context.
    KivDeviceSelectCtrl *createSelectCtrl(TavrimelDeviceAppInfo *light) override
    {
        return new KivChromaDeviceSelectCtrl(light, tr("框选后拖拽分段至左侧Chroma分区"));
    }
};

// Inherits the constructors, so it is made from the interface info just as its base is. Only the
// page factory differs.
class OwnChromaDialog : public KivChromaOptionDialog
{
public:
    using KivChromaOptionDialog::KivChromaOptionDialog;
    // Each call makes a new page without a parent. The test that calls it directly therefore takes
    // the result into a unique_ptr.
    KivDevicesSelectPage *createDevicesSelectPage() override { return new OwnChromaPage; }
};

// A Chroma zone written as the Chroma page writes its zones: the dropped text arrives by value.
class NotingZone : public KivChromaGroupDropFrame
{
public:
    // The using line below makes dropEvent public in this class, because QWidget declares it
    // protected and the test calls it directly.
    NotingZone() : KivChromaGroupDropFrame(QStringLiteral("A")) {}
    using KivChromaGroupDropFrame::dropEvent;
    void onDropText(const QString &text) override
    {
        // Noted before the base sees it, so the list holds the text whatever the base then does
        // with it.
        drops << text;
        KivChromaGroupDropFrame::onDropText(text);
    }
    QStringList drops;
};

// A scene tile and a display area written against their bases.
class PlainTile : public TavrimelSceneShortcutCtrl
{
public:
    explicit PlainTile(const TavrimelSceneInfo *scene) : TavrimelSceneShortcutCtrl(scene) {}
    void onHoverChanged(bool hovered) override { TavrimelSceneShortcutCtrl::onHoverChanged(hovered); }
    void updateOptionButton() override { TavrimelSceneShortcutCtrl::updateOptionButton(); }
    QString optionIconPath() override { return QString(); }
    void waiting_tick() override { TavrimelSceneShortcutCtrl::waiting_tick(); }
    void onbtnOptionClicked() override {}
};

class PlainArea : public TavrimelScenesDisplayArea
{
public:
    void refresh() override { TavrimelScenesDisplayArea::refresh(); }
    // The class has no Q_OBJECT of its own. A call by name finds the slot in the base's
    // meta-object, and virtual dispatch brings it here, which the counter proves.
    void onHomePageSceneChanged() override { ++changes; }
    void updateItemWidth() override { TavrimelScenesDisplayArea::updateItemWidth(); }
    void updateContentSize() override { TavrimelScenesDisplayArea::updateContentSize(); }
    // The width comes from the inherited itemWidth, so it follows whatever updateItemWidth()
    // leaves there; the height is fixed.
    QSize itemSize() override { return QSize(itemWidth, 132); }
    int rowCount() override { return 1; }
    void layoutItems() override {}
    void createItems() override {}
    int changes = 0;
};

// The methods a class declares itself, in meta-object order.
QStringList ownMethods(const QMetaObject &meta)
{
    QStringList names;
    // methodCount() includes the inherited methods and methodOffset() is the index of the first
    // own one. With an offset of 30 and a count of 34, the entries 30 to 33 are returned. Names
    // come without parameters, so overloads would repeat a name.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        names << QString::fromLatin1(meta.method(i).name());
    return names;
}

// Whether the label shows a pixel near the colour.
bool shows(QLabel *label, const QColor &colour)
{
    // grab() renders the widget into a pixmap itself, so this also works offscreen. A label
    // without any size gives no pixels, and the answer is then false.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // All three channels must lie within 11 of the colour. For the amber 255, 188, 109
            // that means red from 244, green 177 to 199 and blue 98 to 120. White fails on green,
            // 255 against 188, while slightly blended text pixels still count.
            if (qAbs(pixel.red() - colour.red()) < 12 && qAbs(pixel.green() - colour.green()) < 12
                && qAbs(pixel.blue() - colour.blue()) < 12)
                return true;
        }
    }
    return false;
}

} // namespace

// Functions taken with the signatures the pages use.
static_assert(std::is_same_v<decltype(static_cast<void (*)(const QString &, int)>(&showAppToast)),
                             void (*)(const QString &, int)>);
// The address is taken without a cast, so this also requires that the function has no overloads.
// Default arguments are not part of the type and may change freely.
static_assert(std::is_same_v<decltype(&showAppMessageBox), int (*)(int, const QString &, QWidget *)>);
static_assert(std::is_same_v<decltype(&showAppQuestionBox), bool (*)(const QString &, const QString &, QWidget *)>);
// The cast picks one function out of a possible overload set. The cast is the real check: without
// an overload of exactly this signature the line does not compile.
static_assert(std::is_same_v<decltype(static_cast<double (*)(const QString &, double, bool, bool)>(&getTextWidth)),
                             double (*)(const QString &, double, bool, bool)>);
static_assert(std::is_same_v<decltype(static_cast<double (*)(double, bool, bool)>(&getTextHeight)),
                             double (*)(double, bool, bool)>);
static_assert(
    std::is_same_v<decltype(static_cast<double (*)(const QString &, double, double, bool, bool)>(&getFitFontPixelSize)),
                   double (*)(const QString &, double, double, bool, bool)>);
static_assert(std::is_same_v<decltype(static_cast<void (*)(QSizeF &, const QString &, double, double, bool, bool, QString &)>(
                                 &wrapText)),
                             void (*)(QSizeF &, const QString &, double, double, bool, bool, QString &)>);
// Compares the whole type, so the two output parameters must remain non-const references in this
// order.
static_assert(std::is_same_v<decltype(&parseDeviceStripIndexsJson), bool (*)(const QString &, QString &, QVector<int> &)>);
static_assert(std::is_same_v<decltype(static_cast<QString (*)(int)>(&getLightTypeName)), QString (*)(int)>);
static_assert(std::is_same_v<decltype(static_cast<void (KivDeviceSegmentSelectView::*)(QMap<QString, QList<int>>)>(
                                 &KivDeviceSegmentSelectView::setSegmentMarks)),
                             void (KivDeviceSegmentSelectView::*)(QMap<QString, QList<int>>)>);
static_assert(std::is_same_v<decltype(&KivDeviceSegmentSelectView::clearSegmentMarks), void (KivDeviceSegmentSelectView::*)()>);
// The trailing const is part of a member function's type, so dropping it from the method would
// break this line.
static_assert(std::is_same_v<decltype(&KivDeviceActionInfoEditCtrl::isBackgroundSelected),
                             bool (KivDeviceActionInfoEditCtrl::*)() const>);
static_assert(std::is_same_v<decltype(&KivDeviceActionInfoEditCtrl::clearSlidersFocus), void (KivDeviceActionInfoEditCtrl::*)()>);

// Classes made with the arguments the pages pass.
static_assert(std::is_constructible_v<KivAppToolTip, QWidget *>);
// These checks ask only whether the arguments are accepted, implicit conversions included. They
// create nothing, and they are false for an abstract class or an inaccessible constructor or
// destructor.
static_assert(std::is_constructible_v<KivAppCheckBox, QWidget *, int, int>);
static_assert(std::is_constructible_v<PlainTile, const TavrimelSceneInfo *>);
static_assert(!std::is_abstract_v<PlainTile> && !std::is_abstract_v<PlainArea>);
static_assert(std::is_constructible_v<TavrimelSceneShortcutCtrl_HomePage, const TavrimelSceneInfo *>);
static_assert(std::is_constructible_v<TavrimelSceneShortcutCtrl_ManageArea, const TavrimelSceneInfo *>);
static_assert(std::is_constructible_v<TavrimelScenesHomePageDisplayArea, int>);
static_assert(std::is_constructible_v<TavrimelScenesManagmentArea>);
// Together with the next line this requires that the dialog can be made both for a given scene and
// without one.
static_assert(std::is_constructible_v<TavrimelSceneEditDialog, const TavrimelSceneInfo *>);
static_assert(std::is_default_constructible_v<TavrimelSceneEditDialog>);
// The menu (action, light-type bits, edit button); the parameter dialog (edit button, light-type
// bits, light type).
static_assert(std::is_constructible_v<TavrimelSceneActionInfoEditMenu, TavrimelSceneActionInfo *, int, QWidget *>);
static_assert(std::is_constructible_v<TavrimelSceneActionParamEditDialog, QWidget *, int, int>);
static_assert(std::is_constructible_v<KivChromaOptionFrame, const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *>);
static_assert(std::is_constructible_v<KivChromaDeviceSelectCtrl, TavrimelDeviceAppInfo *, QString>);
static_assert(std::is_default_constructible_v<KivChromaDevicesSelectPage>);
static_assert(std::is_constructible_v<KivChromaOptionDialog, const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *>);
static_assert(std::is_constructible_v<KivChromaGroupDropFrame, QString>);
static_assert(std::is_constructible_v<KivChromaToolTip, QWidget *>);
static_assert(std::is_constructible_v<KivOverwolfOptionDialog, const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *>);
static_assert(std::is_constructible_v<KivOverwolfGameEditDialog, Tavrimel::KivOverwolfGameInfo *>);
static_assert(std::is_constructible_v<KivOverwolfEventSelectCtrl, QString, QString>);
static_assert(std::is_constructible_v<KivOverwolfLogoCtrl, QString, int, int>);
static_assert(std::is_constructible_v<KivOverwolfModeSelectDialog, QString>);
static_assert(std::is_constructible_v<AreaRow, TavrimelDeviceAppInfo *, QString>);

// The class has no members, so the test functions share no state through it and each builds its
// own widgets. The toast and the scene catalogue are reached through free functions and belong to
// the whole program.
class TstHubWidgetSurface : public QObject
{
    Q_OBJECT

private slots:
    void functionDialogBuildsThroughItsHooks()
    {
        PageEditDialog dialog;
        // Called directly, without showing the dialog. The hooks have to run from here rather than
        // from the base constructor, where a virtual call would not yet reach the overrides and
        // the list would stay empty.
        dialog.onDialogShowing();
        QCOMPARE(dialog.calls, (QStringList{"createCloseButton", "initTopFrame", "initContentFrame"}));
        QVERIFY(dialog.getSaveButton());
        QVERIFY(dialog.getPreviewButton());
        // Save answers whether the dialog took it.
        QVERIFY(!dialog.onBtnSaveClicked());
        // Only this flag changes between the two save calls, so the different answers can come
        // from nothing else.
        dialog.saves = true;
        QVERIFY(dialog.onBtnSaveClicked());
    }

    // Whichever name a subclass overrides a building hook under, its override runs once, in the
    // order the dialog builds, and the base's part of the hook is there.
    void hooksAnswerToBothNames()
    {
        KitSidePanel kitPanel;
        kitPanel.onDialogShowing();
        QCOMPARE(kitPanel.calls, (QStringList{"initDialogButtons", "initTopContent", "initDialogContent"}));
        // Exactly one: none would mean the base's part of the button hook was lost, two that it
        // was built once under each name.
        QCOMPARE(kitPanel.findChildren<QPushButton *>().size(), 1);

        KitEditPage kitPage;
        kitPage.onDialogShowing();
        // This page does not override the button hook, so that step leaves no entry in the list.
        QCOMPARE(kitPage.calls, (QStringList{"initTopContent", "initDialogContent"}));
        QVERIFY(kitPage.getSaveButton());

        FrameSidePanel framePanel;
        framePanel.onDialogShowing();
        QCOMPARE(framePanel.calls, (QStringList{"createCloseButton", "initTopFrame", "initContentFrame"}));
        QCOMPARE(framePanel.findChildren<QPushButton *>().size(), 1);

        FramesOverKitNames framesOverKit;
        framesOverKit.onDialogShowing();
        // The first two entries come from KitEditPage and the last from the subclass. The content
        // step therefore answers under both names, kit name first, and each override runs once.
        QCOMPARE(framesOverKit.calls, (QStringList{"initTopContent", "initDialogContent", "initContentFrame"}));
        QVERIFY(framesOverKit.getSaveButton());

        KitNamesOverFrames kitOverFrames;
        kitOverFrames.onDialogShowing();
        // Two steps carry both names here, and in each the kit name is logged first:
        // initDialogButtons before createCloseButton, initDialogContent before initContentFrame.
        // The top step appears only as initTopFrame, since no class here overrides initTopContent.
        QCOMPARE(kitOverFrames.calls, (QStringList{"initDialogButtons", "createCloseButton", "initTopFrame",
                                                   "initDialogContent", "initContentFrame"}));
        QVERIFY(kitOverFrames.getSaveButton());
        QVERIFY(kitOverFrames.getPreviewButton());
    }

    void slotsInTheirOrder()
    {
        // Only the first four are compared, so further slots may be added behind them. moc lists
        // signals ahead of slots, so a signal added to this class would shift the list and fail
        // the test.
        QCOMPARE(ownMethods(KivAppEditDialog::staticMetaObject).mid(0, 4),
                 (QStringList{"accept", "reject", "onBtnSaveClicked", "onBtnPreviewClicked"}));
        // Compared in full, unlike the others: any signal or slot added to this class has to be
        // added here too.
        QCOMPARE(ownMethods(KivOverwolfEventSelectCtrl::staticMetaObject),
                 (QStringList{"checkStateChanged", "mousePressEvent", "onLogoCtrlClicked", "onBtnPreviewClicked",
                              "onCheckBoxClicked"}));
        QCOMPARE(ownMethods(TavrimelScenesDisplayArea::staticMetaObject).mid(0, 2),
                 (QStringList{"refresh", "onHomePageSceneChanged"}));
        QCOMPARE(ownMethods(TavrimelSceneShortcutCtrl::staticMetaObject).mid(0, 2),
                 (QStringList{"waiting_tick", "onbtnOptionClicked"}));
    }

    void connectionsByName()
    {
        TavrimelScenesManagmentArea grid;
        TavrimelScenesHomePageDisplayArea strip(1);
        QVERIFY(connect(&strip, &TavrimelScenesHomePageDisplayArea::btnAddSceneClicked, &grid,
                        &TavrimelScenesDisplayArea::refresh));
        QVERIFY(connect(&strip, &TavrimelScenesHomePageDisplayArea::btnAddSceneClicked, &grid,
                        &TavrimelScenesDisplayArea::onHomePageSceneChanged));
        // The caller owns the created scene. It is declared before the two tiles that receive its
        // raw pointer, so it is destroyed after them.
        std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
        TavrimelSceneShortcutCtrl_ManageArea tile(scene.get());
        QVERIFY(connect(&tile, &TavrimelSceneShortcutCtrl_ManageArea::editclicked, &grid,
                        &TavrimelScenesManagmentArea::onEditClicked));
        PlainTile plain(scene.get());
        QCOMPARE(plain.getLogoCtrl()->width(), TavrimelSceneShortcutCtrl::HomeLogoSize);

        PlainArea area;
        // Sender and receiver share a thread, so the call is made at once and the counter can be
        // read on the next line without an event loop.
        QVERIFY(QMetaObject::invokeMethod(&area, "onHomePageSceneChanged"));
        QCOMPARE(area.changes, 1);
    }

    // The template catalogue taken as its list; there is none before the first load.
    void sceneCatalogueTakenAsItsList()
    {
        // The answer before loading is a null pointer, not an empty list, so callers must test it
        // before use. The check holds only while no earlier test function in this run loads the
        // catalogue.
        QList<KivSceneModelItem> *models = getSceneModels();
        QVERIFY(!models);
    }

    void controlsMadeWithTheirArguments()
    {
        // Declared before its check boxes so that they are destroyed first. In the other order the
        // parent would delete children that live on the stack.
        QWidget parent;
        KivAppCheckBox tick(&parent, 24, KivAppCheckBox::TickLook);
        QCOMPARE(tick.size(), QSize(24, 24));
        KivAppCheckBox switchBox(&parent, 24, KivAppCheckBox::SwitchLook);
        // The same 24 gives a 24 by 24 tick but a 58 by 30 switch, so the argument is not the
        // outer size in every look.
        QCOMPARE(switchBox.size(), QSize(58, 30));
        QCOMPARE(switchBox.parentWidget(), &parent);
        QVERIFY(connect(&tick, &KivAppCheckBox::clicked, &switchBox, &KivAppCheckBox::setChecked));

        QWidget target;
        // Made with new and never deleted here, because the target is its parent and deletes it.
        auto *tip = new KivAppToolTip(&target);
        QCOMPARE(tip->parentWidget(), &target);
        QVERIFY(tip->text().isEmpty());

        KivChromaGroupDropFrame zone(QStringLiteral("B"));
        QCOMPARE(zone.getZoneName(), QStringLiteral("B"));
        // Without a run manager there is no cache to take the segments.
        zone.onDropText(serializeDeviceStripIndexsJson(QStringLiteral("0x1"), {1, 2}));

        // Shared by pointer with both dialogs and the frame below, and declared first so that it
        // outlives them.
        KivQtCommonLib::Kiv3rdPartyInterfaceInfo info;
        info.title = QStringLiteral("Razer Chroma");
        info.ctrlflag = 8;
        KivChromaOptionDialog dialog(&info);
        QCOMPARE(dialog.ctrlFlag(), 8);
        QVERIFY(!dialog.isChanged());

        OwnChromaDialog own(&info);
        std::unique_ptr<KivDevicesSelectPage> page(own.createDevicesSelectPage());
        // The factory returns the base type; the cast shows that the override made the page.
        QVERIFY(dynamic_cast<OwnChromaPage *>(page.get()));
        KivChromaOptionFrame frame(&info);
        QCOMPARE(frame.description(), dialog.getOptionFrame()->description());
    }

    // The row's menu and parameter dialog made with the arguments alone: a group per light type,
    // and the background light's editor.
    void sceneActionEditorsFromTheirArguments()
    {
        QWidget editButton;
        TavrimelSceneActionInfo action;
        action.setPowerOn(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN);
        action.setPowerOn(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG);
        // Only one bit is set in 2, yet the menu is expected to have two groups: the main light
        // needs no bit of its own.
        constexpr int withBackgroundLight = 2;
        TavrimelSceneActionInfoEditMenu menu(&action, withBackgroundLight, &editButton);
        QCOMPARE(menu.groupCount(), 2);
        // The last two arguments are both plain integers, light-type bits first and then the light
        // type. Swapped, they would still compile.
        TavrimelSceneActionParamEditDialog paramDialog(&editButton, withBackgroundLight, Tavrimel::ETAVRIMEL_LIGHTTYPE_BG);
        QCOMPARE(paramDialog.getEditCtrl()->lightType(), int(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG));
    }

    // The parameter dialog takes its tall form exactly while its editor's background is
    // selected, which is while the colour row is the chosen one, whichever light it edits.
    void backgroundSelectedIsTheTallForm_data()
    {
        QTest::addColumn<int>("lightType");
        QTest::addColumn<int>("colorMode");
        QTest::addColumn<bool>("selected");
        // Mode 1 stands for the colour row and mode 2 for temperature. Both lights are crossed
        // with both modes, so the result has to follow the mode and not the light.
        QTest::newRow("main light, colour") << int(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN) << 1 << true;
        QTest::newRow("main light, temperature") << int(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN) << 2 << false;
        QTest::newRow("background light, colour") << int(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG) << 1 << true;
        QTest::newRow("background light, temperature") << int(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG) << 2 << false;
    }

    void backgroundSelectedIsTheTallForm()
    {
        QFETCH(int, lightType);
        QFETCH(int, colorMode);
        QFETCH(bool, selected);
        QWidget editButton;
        constexpr int withBackgroundLight = 2;
        TavrimelSceneActionParamEditDialog dialog(&editButton, withBackgroundLight, lightType);
        // Temperature and colour are both filled in for every row, so the colour mode alone
        // decides which one is chosen.
        Tavrimel::TavrimelActionInfo state;
        state.setPower(true);
        state.setBright(50);
        state.setColorMode(colorMode);
        state.setCt(4000);
        state.setRgb(0x112233);
        dialog.getEditCtrl()->setActionInfo(state);
        // Asked for explicitly, so that the height compared below belongs to the state just set in
        // the editor.
        dialog.resizeDialog();
        QCOMPARE(dialog.getEditCtrl()->isBackgroundSelected(), selected);
        QCOMPARE(dialog.height(), selected ? int(TavrimelSceneActionParamEditDialog::ColourHeight)
                                           : int(TavrimelSceneActionParamEditDialog::WhiteHeight));
    }

    void lightTypeNames()
    {
        QCOMPARE(getLightTypeName(2), QStringLiteral("Back Light"));
        QCOMPARE(getLightTypeName(0), QStringLiteral("Main Light"));
        QCOMPARE(TavrimelDeviceAppInfo::getLightTypeName(2), getLightTypeName(2));
    }

    void wrapTextFillsItsOutParameter()
    {
        QSizeF size;
        QString wrapped;
        // The limit is the width of a single "a", measured with the same size and flags as the
        // wrapping. "ab" does not fit in it, so it breaks into two lines, and the height must be
        // twice that of one.
        wrapText(size, QStringLiteral("ab"), 16, getTextWidth(QStringLiteral("a"), 16, true, true), true, true, wrapped);
        QCOMPARE(wrapped, QStringLiteral("a\nb"));
        QCOMPARE(size.height(), 2 * getTextHeight(16, true, true));
        // Italic measures in the italic font.
        QVERIFY(getTextWidth(QStringLiteral("Scene"), 16, false, true) > 0);
        // With 10000 of room the text fits at once, so the size stays at the 16 asked for and is
        // not enlarged to fill the width.
        QCOMPARE(getFitFontPixelSize(QStringLiteral("Scene"), 16, 10000, false, true), 16.0);
    }

    // A drop on the zone reaches its subclass with the dropped text.
    void dropReachesTheZoneOverride()
    {
        NotingZone zone;
        // The drop event keeps only a pointer to this data, so the data has to be declared first
        // and outlive it.
        QMimeData payload;
        payload.setText(serializeDeviceStripIndexsJson(QStringLiteral("0x1"), {1, 2}));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &payload, Qt::LeftButton, Qt::NoModifier);
        zone.dropEvent(&drop);
        // Exactly one entry, equal to the payload: the text arrives once and unaltered.
        QCOMPARE(zone.drops, QStringList{payload.text()});
    }

    // Type 3 is the warning style: amber text in an amber frame; any other type reads white.
    void warningToastShowsTheWarningStyle()
    {
        const QColor amber(255, 188, 109);
        showAppToast(QStringLiteral("Scene saved successfully"), AppToastPlain);
        KivAppToastWidget *toast = getAppToast();
        QVERIFY(toast && toast->isVisible());
        auto *label = toast->findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(toast->type(), int(AppToastPlain));
        // Checked before the warning is shown, so that finding amber later can only come from the
        // change of type.
        QVERIFY(!shows(label, amber));

        // The type is passed as a bare 3, and the check below compares it with AppToastWarning,
        // which ties the number to the name.
        showAppToast(QStringLiteral("The \"Home\" allows adding up to 4 scenes at most"), 3);
        // The second message must reuse the same widget; the label found above is still read after
        // this.
        QCOMPARE(getAppToast(), toast);
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("The \"Home\" allows adding up to 4 scenes at most"));
        QCOMPARE(toast->type(), int(AppToastWarning));
        QVERIFY(shows(label, amber));
        QVERIFY(toast->grab().save(KivTest::screenshotPath(QStringLiteral("toast_warning.png"))));

        // The next plain message loses the warning look again.
        showAppToast(QStringLiteral("add light succeed"), AppToastPlain);
        QVERIFY(!shows(label, amber));
        // Ends the toast shared by the whole program, so toast and label must not be used past
        // this line.
        disposeAppToast();
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared. The slot ending in _data only feeds rows to its namesake.
QTEST_MAIN(TstHubWidgetSurface)
#include "tst_hubwidgetsurface.moc"
