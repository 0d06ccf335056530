// The settings pages' and the device views' classes as their callers write them: made with the
// callers' arguments, operations taken with the callers' signatures (this program stops compiling
// when one changes), and signals and slots found by name in their declared order. Collaborators
// left out are the process-wide ones.

#include "appshell/kivupdatetabpage.h"
#include "kivappcommon/kivabouttabpage.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappstartupoptions.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivappcommon/kivfaqtabpage.h"
#include "kivappcommon/kivoptioncontrols.h"
#include "kivappcommon/kivoptiontabpage.h"
#include "kivappcommon/kivpelindeviceselectview.h"
#include "tavrimeldevice/ikivappmodeholder.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdevicelookup.h"
#include "tavrimeldevice/kivdevicemanualdiscoverdialog.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// The class's own signals and slots, in its meta-object's order.
QStringList ownMethods(const QMetaObject &meta)
{
    QStringList methods;
    // Starting at methodOffset() leaves out what the base classes declare. The meta-object lists a
    // class's signals before its slots, so an expected list has to name them in that order too.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Invokable methods that are neither signal nor slot are passed over, so they can be added
        // to a class without disturbing the lists below.
        if (method.methodType() == QMetaMethod::Signal || method.methodType() == QMetaMethod::Slot)
            methods << QString::fromLatin1(method.methodSignature());
    }
    return methods;
}

// The listed methods lead the class's own, in this order; extras may follow.
bool leadsWith(const QMetaObject &meta, const QStringList &listed)
{
    // mid() on a class with fewer methods than listed gives the shorter list, so a removed method
    // ends as a plain mismatch and not as an index out of range.
    const QStringList methods = ownMethods(meta);
    if (methods.mid(0, listed.size()) == listed)
        return true;
    // QVERIFY prints just the failed expression, so both lists are written out here to show which
    // name moved or changed.
    qWarning() << meta.className() << "declares" << methods << "expected first" << listed;
    return false;
}

// The work is done by the compiler. Callers spell out T as an exact member function pointer type,
// which picks one overload and refuses to build if the return type, an argument or constness
// differs. The comparison merely gives QVERIFY a value.
template <typename T>
bool isSet(T address)
{
    return address != nullptr;
}

// Stands in for the run manager's options. stored starts as ShowTypeNone, so any other value
// proves that a control reached this object, and just the Chroma flag reports playing devices.
class RecordingStartupOptions : public KivAppNoStartupOptions
{
public:
    void setMainWindowShowTypeStartup(KivShowType showType) override { stored = showType; }
    bool hasPlayingDevices(int flag) override { return flag == CtrlFlagChroma; }
    KivShowType stored = ShowTypeNone;
};

// Holds the mode in a public field, so a test can change it behind a dialog's back and read what
// the dialog wrote.
class RecordingAppMode : public IKivAppModeHolder
{
public:
    int getAppMode() const override { return mode; }
    void setAppMode(int value) override { mode = value; }
    int mode = 0;
};

// The inherited constructor takes two bools, page mode and preview. The tests use it for the pairs
// (true, false) and (true, true), beside the parent-taking form of PartWrittenFlagDialog.
class ChromaFlagDialog : public KivCtrlFlagEditDialog
{
public:
    using KivCtrlFlagEditDialog::KivCtrlFlagEditDialog;
    QString title() override { return QStringLiteral("Chroma lights"); }
    int ctrlFlag() override { return CtrlFlagChroma; }
};

// Written as the capture and plug-in pages write theirs: page mode, and a parent or none.
class PartWrittenFlagDialog : public KivCtrlFlagEditDialog
{
public:
    PartWrittenFlagDialog() : KivCtrlFlagEditDialog(true, nullptr) {}
    // A pointer converts silently to bool, so this call would still build if the base had just the
    // two-bool constructor, and a parent would then switch the preview on.
    // ctrlFlagDialogMadeWithItsParent() checks for that at run time.
    explicit PartWrittenFlagDialog(QWidget *parent) : KivCtrlFlagEditDialog(true, parent) {}
    QString title() override { return QStringLiteral("Overwolf lights"); }
    int ctrlFlag() override { return CtrlFlagOverwolf; }
};

// Counts the lamp drawings its base asks for.
class CountingMainLightView : public KivPelinMainLightSelectView
{
public:
    using KivPelinMainLightSelectView::KivPelinMainLightSelectView;
    // Counts first and then hands on to the base, so the view still draws as it would without the
    // count.
    void updateBackground() override
    {
        ++updates;
        KivPelinMainLightSelectView::updateBackground();
    }
    int updates = 0;
};

// A segment and a view with the hooks overridden as their callers write them.
class EveryBandItem : public KivDeviceSegmentShapeItem
{
public:
    using KivDeviceSegmentShapeItem::KivDeviceSegmentShapeItem;
    // Ignores the band's rectangle, so a selection made far from the item can come from this
    // override alone.
    bool hasCornerIn(const QRectF &) override { return true; }
    QRectF markRect() override { return QRectF(0, 0, 4, 4); }
};

class OneSegmentView : public KivDeviceSegmentSelectView
{
public:
    using KivDeviceSegmentSelectView::KivDeviceSegmentSelectView;
    // The item carries index 0, which the test later expects among the selected segments. It is
    // placed at x = 300, well away from the band the test draws near the top left corner. The
    // segment is added before finishLayout().
    void initSegments() override
    {
        addSegmentItem(new EveryBandItem(0, 40, 36), QPointF(300, 24));
        initialised = true;
        finishLayout(96);
    }
    QString viewName() override { return QStringLiteral("One segment"); }
};

// Sets the id and the model and leaves the other fields as a new record has them. A test that
// needs a device type sets it on the returned copy.
Tavrimel::TavrimelInfo lightRecord(const char *did, const char *model)
{
    Tavrimel::TavrimelInfo info;
    info.setDid(did);
    info.setModel(model);
    return info;
}

} // namespace

// A value row of the action editor with its own groove: the base hands the background by value.
class OwnGrooveRow : public TavrimelActionInfoEditSlider
{
public:
    OwnGrooveRow() : TavrimelActionInfoEditSlider(QStringLiteral("Level"), 0, 100, QStringLiteral("%"), false) {}
    QString grooveBackground() override { return QStringLiteral("background:#123456"); }
    // The parameter is a QString by value because an override must repeat the base's signature; a
    // base changed to a const reference would stop this class from compiling. Each background is
    // noted before the base builds its style sheet from it.
    QString grooveStyleSheet(QString background) override
    {
        backgrounds << background;
        return TavrimelActionInfoEditSlider::grooveStyleSheet(background);
    }
    QStringList backgrounds;
};

// Qt Test runs the private slots in declared order in one process, so anything registered
// process-wide would carry over into the next test. Each test that registers something removes it
// through a scope guard, which also runs when a failed QVERIFY returns early.
class TestKitDevicesSurface : public QObject
{
    Q_OBJECT

private slots:
    void aboutPageAndItsTabs();
    void optionsControlsUseTheProcessWideOptions();
    void faqEntryWithoutParent();
    void deviceModel();
    void discoveryDialogs();
    void lightToolTipFromTheLight();
    void lampViewsDrawThroughTheOverride();
    void ctrlFlagDialogTakesTheProcessWideMode();
    void ctrlFlagDialogMadeWithItsParent();
    void segmentHooksOverriddenAsWritten();
    void actionRowGrooveThroughTheOverride();
};

void TestKitDevicesSurface::aboutPageAndItsTabs()
{
    QWidget window;
    // The window owns this page and deletes it. The pages made on the stack, with or without a
    // parent, go before the window does, so none is deleted twice.
    auto *page = new KivAppAboutPage(&window);
    KivAppAboutPage alone(nullptr);
    QVERIFY(isSet<void (KivAppAboutPage::*)()>(&KivAppAboutPage::onPageShow));
    QVERIFY(isSet<void (KivAppAboutPage::*)(const QString &)>(&KivAppAboutPage::onNavigatorSelectedChanged));
    // Meta-object signatures are normalized: a const QString & argument appears as plain QString,
    // while the pointer types above need the full form.
    QVERIFY(leadsWith(KivAppAboutPage::staticMetaObject, {"onNavigatorSelectedChanged(QString)"}));
    QVERIFY(leadsWith(KivAboutTabPage::staticMetaObject, {"openUrl(QString)", "openEMailUrl(QString)"}));
    // Without an Update tab maker the page holds the other three, and no button for it.
    page->onPageShow();
    QCOMPARE(page->tabPages().size(), 3);
    QCOMPARE(page->navigator()->buttons().size(), 3);
    QCOMPARE(page->currentTab()->pageName(), QStringLiteral("FAQ"));

    // With the maker the shell installs, the page made with its parent alone has all four.
    setAppUpdateTabFactory(createUpdateTabPage);
    const auto uninstall = qScopeGuard([] { setAppUpdateTabFactory(nullptr); });
    KivAppAboutPage full(&window);
    full.onPageShow();
    QCOMPARE(full.tabPages().size(), 4);
    // Index 2 is the third of the four tabs. The cast proves that it came from the installed
    // maker, which a count of four alone would not.
    QVERIFY(qobject_cast<KivUpdateTabPage *>(full.tabPages().at(2)));
    QCOMPARE(full.navigator()->buttons().size(), 4);
}

void TestKitDevicesSurface::optionsControlsUseTheProcessWideOptions()
{
    QVERIFY(leadsWith(KivOptionTabPage::staticMetaObject,
                      {"onNeedUpdate()", "onNeedResize()", "onBtnAutoStartupToggled(bool)", "onBtnAutoRunToggled(bool)",
                       "onBtnRunBackToggled(bool)", "onCmdLangSelectSelectedChanged()", "onRadioButtonToggled(int,bool)",
                       "onBtnEnableLogToggled(bool)"}));
    QVERIFY(leadsWith(KivOptionCheckButton::staticMetaObject, {"toggled(bool)", "onClicked(bool)"}));
    QVERIFY(leadsWith(KivOptionRadioButton::staticMetaObject, {"clicked(int,bool)", "onToggled(bool)"}));
    QVERIFY(leadsWith(KivOptionSceneRadioButton::staticMetaObject, {"onToggled(bool)"}));
    QVERIFY(leadsWith(KivOptionSceneSelectDialog::staticMetaObject, {"onItemClicked(QModelIndex)"}));
    QVERIFY(leadsWith(KivOptionLangSelectMenu::staticMetaObject, {"selectChanged()", "onActionTriggered()"}));
    QVERIFY(isSet<void (KivOptionRadioButton::*)(bool)>(&KivOptionRadioButton::setChecked));
    QVERIFY(isSet<void (KivOptionRadioButton::*)()>(&KivOptionRadioButton::initUI));
    QVERIFY(isSet<bool (KivOptionRadioButton::*)()>(&KivOptionRadioButton::isConfigured));
    QVERIFY(isSet<void (KivOptionRadioButton::*)(bool)>(&KivOptionRadioButton::onToggled));
    QVERIFY(isSet<void (KivOptionSceneSelectDialog::*)()>(&KivOptionSceneSelectDialog::reloadScenes));
    QVERIFY(isSet<void (KivOptionSceneSelectDialog::*)(const QString &)>(&KivOptionSceneSelectDialog::select));
    QVERIFY(isSet<QString (KivOptionSceneSelectDialog::*)() const>(&KivOptionSceneSelectDialog::selectedName));

    // Made before the run manager's options exist, the controls find them once they do.
    QWidget parent;
    // All four controls are built while no options are registered, so their constructors have to
    // cope without any.
    KivOptionTabPage tab(QStringLiteral("Configration"), QStringLiteral("Configration"), &parent);
    KivOptionRadioButton chroma(CtrlFlagChroma, &parent);
    KivOptionSceneRadioButton scene(&parent);
    KivOptionSceneSelectDialog dialog(&parent);
    QCOMPARE(chroma.title(), KivOptionRadioButton::functionTitle(CtrlFlagChroma));
    QCOMPARE(scene.flag(), int(CtrlFlagScene));
    // With no options registered the button reports that it is not configured. The same call is
    // repeated after the registration and must then give true, so the answer can't be one kept
    // from construction.
    QVERIFY(!chroma.isConfigured());

    RecordingStartupOptions options;
    setAppStartupOptions(&options);
    // Declared after the options, so it runs before they are destroyed and no pointer to a dead
    // object stays registered. The controls, declared earlier, outlive both.
    const auto unregister = qScopeGuard([] { setAppStartupOptions(nullptr); });
    QVERIFY(chroma.isConfigured());
    // The slot is called directly, as the toggled button would call it. Turning it on must pass
    // ShowTypeHidden to setMainWindowShowTypeStartup(), which changes stored from ShowTypeNone.
    tab.onBtnRunBackToggled(true);
    QCOMPARE(options.stored, ShowTypeHidden);
}

void TestKitDevicesSurface::faqEntryWithoutParent()
{
    QVERIFY(leadsWith(KivFaqTabPage::staticMetaObject, {"onFaqInfoCtrlCollapsed(QString)"}));
    QVERIFY(leadsWith(KivFaqInfoCtrl::staticMetaObject,
                      {"collapsed(QString)", "onCollapsedChanged(bool)", "onLinkActivated(QString)"}));
    // The names are compared letter by letter, as connections made by name look them up at run
    // time, so the spelling here has to follow the class.
    QVERIFY(leadsWith(KivFaqInfoTitleBar::staticMetaObject, {"tooggled(bool)", "onBtnToogled(bool)"}));

    // Never placed: the entry takes its widgets with it.
    delete new KivFaqInfoCtrl(QStringLiteral("Question"), QStringLiteral("Answer"));

    QWidget tab;
    auto *layout = new QVBoxLayout(&tab);
    auto *entry = new KivFaqInfoCtrl(QStringLiteral("Question"), QStringLiteral("Answer"));
    // The entry is itself a layout. Adding it to a layout that is set on a widget makes that
    // widget the parent of the entry's widgets, which had no parent until then.
    layout->addLayout(entry);
    QCOMPARE(entry->titleBar()->parentWidget(), &tab);
    QCOMPARE(entry->contentLabel()->parentWidget(), &tab);
    QVERIFY(!entry->isOpen());
}

void TestKitDevicesSurface::deviceModel()
{
    QVERIFY(leadsWith(TavrimelDeviceAppInfo::staticMetaObject,
                      {"actionInfoChanged()", "connectedStatusChanged()", "deviceNameChanged()"}));
    // The pointer types fix the order of mixed arguments: switchPower takes (bool, int) and
    // setAllowCtrlFlag takes (int, bool). Swapped arguments would convert silently in a plain
    // call.
    QVERIFY(isSet<void (TavrimelDeviceAppInfo::*)(bool)>(&TavrimelDeviceAppInfo::setRegistered));
    QVERIFY(isSet<void (TavrimelDeviceAppInfo::*)(bool, int)>(&TavrimelDeviceAppInfo::switchPower));
    QVERIFY(isSet<void (TavrimelDeviceAppInfo::*)(int, bool)>(&TavrimelDeviceAppInfo::setAllowCtrlFlag));
    // The second argument is a non-const reference, so a caller has to pass a variable of its own
    // that the call may write to.
    QVERIFY(isSet<bool (TavrimelDeviceAppInfo::*)(const QString &, QString &)>(&TavrimelDeviceAppInfo::setLightName));
    QVERIFY(isSet<bool (TavrimelDeviceAppInfo::*)(const Tavrimel::TavrimelInfo &)>(&TavrimelDeviceAppInfo::updateFromInfo));
    QVERIFY(isSet<int (TavrimelDeviceAppInfo::*)() const>(&TavrimelDeviceAppInfo::getSegmentCount));
    TavrimelDeviceAppInfo light(lightRecord("0x1", "miral1"));
    QCOMPARE(light.getDeviceId(), QStringLiteral("0x1"));
    QObject owner;
    // Made on the heap because its parent deletes it when owner leaves the scope; the light above
    // has no parent and lives on the stack.
    auto *owned = new TavrimelDeviceAppInfo(lightRecord("0x6", "miral1"), &owner);
    QCOMPARE(owned->parent(), &owner);
}

void TestKitDevicesSurface::discoveryDialogs()
{
    QVERIFY(leadsWith(KivDeviceDiscoverDialog::staticMetaObject,
                      {"onNeedDiscoverManual()", "on_addAllButtonClicked()", "on_deviceCountChanged(int)",
                       "disposeDiscover()"}));
    QVERIFY(leadsWith(KivDeviceDiscoverView::staticMetaObject, {"sig_show()", "deviceCountChanged(int)"}));
    // These slots are not expected to lead the class's own list, so they are picked out by name.
    // filter() keeps the order, which leaves their order relative to each other as the thing
    // compared.
    const QStringList viewSlots = ownMethods(KivDeviceDiscoverView::staticMetaObject).filter(
        QRegularExpression(QStringLiteral("^(initView|refreshDeviceDisplay|displayNoneDevice)")));
    // The extra parentheses keep the commas of the braced list from being read as further
    // arguments of the macro.
    QCOMPARE(viewSlots, (QStringList{"initView()", "refreshDeviceDisplay()", "displayNoneDevice(bool)"}));
    QVERIFY(leadsWith(KivDeviceDiscoverItem::staticMetaObject, {"timer_tick()"}));
    QVERIFY(leadsWith(KivDeviceManualDiscoverDialog::staticMetaObject, {"onBtnPushButtonDiscover()"}));

    // An item is made from the light's model and keeps its id, model text and logo.
    auto *light = new TavrimelDeviceAppInfo(lightRecord("0x2", "quenlo5"));
    KivDeviceDiscoverItem item(light);
    // The light is deleted before the item is read, so the checks below pass just when the item
    // holds copies. An item that went back to the light would read freed memory here.
    delete light;
    QCOMPARE(item.lightId(), QStringLiteral("0x2"));
    QCOMPARE(item.caption(), QStringLiteral("quenlo5"));

    KivDeviceManualDiscoverDialog manual(QStringLiteral("Address:"), QStringLiteral("Discover"));
    QCOMPARE(manual.title(), QStringLiteral("Address:"));
}

// Made from the light's model and its help icon, as the segment rows make it.
void TestKitDevicesSurface::lightToolTipFromTheLight()
{
    // The list has to be registered first, because the test itself goes through appDeviceList() to
    // describe the light.
    setAppDeviceList(bridgeDeviceList());
    const auto unregister = qScopeGuard([] { setAppDeviceList(nullptr); });
    Tavrimel::TavrimelInfo record = lightRecord("0x4", "pelinlamp");
    record.setDeviceType(Tavrimel::DEVICE_TYPE_PELIN);
    TavrimelDeviceAppInfo pelin(record);
    QLabel helpIcon;
    // The two constructors are compared with each other: one is given the light, the other the
    // description the device list makes of it. Equal maximum heights show that both lead to the
    // same tip.
    KivDeviceLightToolTip tip(&pelin, &helpIcon);
    KivDeviceLightToolTip described(appDeviceList()->describe(pelin), &helpIcon);
    QVERIFY(tip.getNoMoreButton());
    // Only the two-lamp light's tip holds its pictures, at a fixed height.
    QCOMPARE(tip.maximumHeight(), described.maximumHeight());
    TavrimelDeviceAppInfo single(lightRecord("0x5", "miral1"));
    // A widget without a height limit reports Qt's large default maximum, 16777215, so "greater
    // than" tells it from the fixed height. The next line shows that a null light is accepted and
    // also gives a tip without that height.
    QVERIFY(KivDeviceLightToolTip(&single, &helpIcon).maximumHeight() > tip.maximumHeight());
    QVERIFY(KivDeviceLightToolTip(nullptr, &helpIcon).maximumHeight() > tip.maximumHeight());
}

void TestKitDevicesSurface::lampViewsDrawThroughTheOverride()
{
    QVERIFY(leadsWith(KivPelinDeviceSelectViewBase::staticMetaObject,
                      {"updateBackground()", "drawBackGround(QPainter&,QRectF)"}));
    // A base constructor can't reach an override in a derived class, so the count is still 0 when
    // initSegments() runs. It must be exactly 1 afterwards: 0 would mean the override was
    // bypassed, 2 a needless second drawing.
    CountingMainLightView view(QStringLiteral("0x3"), true);
    view.initSegments();
    QCOMPARE(view.updates, 1);
}

void TestKitDevicesSurface::ctrlFlagDialogTakesTheProcessWideMode()
{
    QVERIFY(leadsWith(KivCtrlFlagEditDialog::staticMetaObject,
                      {"sig_show()", "on_parentClosed()", "onDeviceSelectCountChanged(int)", "onParentDialogShown()",
                       "updateSelectDevices()", "setMainWindowVisible()"}));
    QVERIFY(isSet<void (KivCtrlFlagEditDialog::*)(int)>(&KivCtrlFlagEditDialog::onDeviceSelectCountChanged));
    QVERIFY(isSet<void (KivCtrlFlagEditDialog::*)()>(&KivCtrlFlagEditDialog::onParentDialogShown));

    RecordingAppMode mode;
    mode.mode = CtrlFlagChroma;
    // The holder has to be registered before the dialog is made, since the dialog is expected to
    // remember the mode in force at its opening.
    setAppModeHolder(&mode);
    const auto unregister = qScopeGuard([] { setAppModeHolder(nullptr); });
    ChromaFlagDialog dialog(true, false);
    QCOMPARE(dialog.appModeAtOpening(), int(CtrlFlagChroma));
    // Another mode is set while the dialog exists. Closing the parent must write the remembered
    // one back, so the field goes from Chroma to Overwolf and to Chroma again.
    mode.mode = CtrlFlagOverwolf;
    dialog.on_parentClosed();
    QCOMPARE(mode.mode, int(CtrlFlagChroma));
}

// A parent given with the page mode owns the dialog and never turns into the preview flag.
void TestKitDevicesSurface::ctrlFlagDialogMadeWithItsParent()
{
    auto *owner = new QWidget;
    // QPointer turns null when its object is destroyed, which lets the test ask after the delete
    // whether the owner took the dialog along.
    QPointer<PartWrittenFlagDialog> owned = new PartWrittenFlagDialog(owner);
    QCOMPARE(owned->parentWidget(), owner);
    QVERIFY(owned->isPageMode());
    // Called by hand because the dialog isn't run modally here. The buttons are asked for after
    // it, as they would be in a shown dialog.
    owned->onDialogShowing();
    QVERIFY(owned->getSaveButton());
    QVERIFY(!owned->getPreviewButton());
    delete owner;
    QVERIFY(owned.isNull());

    PartWrittenFlagDialog alone;
    QCOMPARE(alone.parentWidget(), nullptr);
    QVERIFY(alone.isPageMode());
    // The counterpart: with true passed as the preview flag the button does exist, so its absence
    // above is due to the constructor used.
    ChromaFlagDialog previewing(true, true);
    previewing.onDialogShowing();
    QVERIFY(previewing.getPreviewButton());
}

// The band asks each segment whether it lies in it: a band over empty space takes the segment
// whose override says yes.
void TestKitDevicesSurface::segmentHooksOverriddenAsWritten()
{
    OneSegmentView view(QStringLiteral("0x6"), 1);
    view.initSegments();
    view.show();
    // Mouse events are sent in viewport coordinates, so the window has to be on the screen with
    // its final layout first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    KivDeviceSegmentShapeItem *item = view.segmentItem(0);
    QCOMPARE(item->markRect(), QRectF(0, 0, 4, 4));
    // The band runs from (2, 2) to (6, 6) while the item stands at x = 300. By geometry alone
    // nothing would be selected, so the result {0} needs the answer of hasCornerIn().
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QCOMPARE(view.getSelectedSegments(), QList<int>{0});
    // Called through a reference to the base, so the check also covers that viewName() is virtual
    // and not merely hidden by the derived class.
    KivDeviceSegmentSelectView &base = view;
    QCOMPARE(base.viewName(), QStringLiteral("One segment"));
}

// The macro only defines main(), so test functions may still be defined below it; the class
// declaration above is all it needs.
QTEST_MAIN(TestKitDevicesSurface)
void TestKitDevicesSurface::actionRowGrooveThroughTheOverride()
{
    OwnGrooveRow row;
    // The first check finds the overridden background in the finished style sheet. The second
    // shows that it passed through grooveStyleSheet() on the way and wasn't inserted past that
    // hook.
    QVERIFY(row.sliderStyleSheet().contains(QStringLiteral("background:#123456")));
    QVERIFY(row.backgrounds.contains(QStringLiteral("background:#123456")));
}

#include "tst_kitdevicessurface.moc"
