// The programming surface of the run-option cache, the desktop and audio capture editors, the
// playing covers and the capture cards, as code written against them calls, overrides and
// connects them: each operation with its parameters and result in the class that declares it,
// the constructors with the arguments callers pass, the order of the virtual operations, and
// the signals and slots by name in their order (a class may add more after them).

#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappaudiocapturermodelsconfig.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivappdesktopcapturerscreendata.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunoptioncache.pb.h"
#include "tavrimelcapturer/audiocapturerchoosers.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "tavrimelcapturer/capturerplayingcover.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimelcapturer/desktopcapturereditdialog.h"
#include "tavrimelcapturer/desktoprectdiagram.h"
#include "tavrimelcapturer/screenselector.h"
#include "virtualindex.h"

#include <QMetaMethod>
#include <QtTest>

#include <type_traits>

using namespace TavrimelApp;
using KivTest::virtualIndex;

namespace {

// A member function of class C with the function type F, e.g. Member<C, int(bool) const>.
template <class C, class F>
using Member = F C::*;

// True when C itself declares `member` with exactly the type F (an inherited one has the base's
// class in its type).
#define KIV_DECLARES(C, member, F) static_assert(std::is_same_v<decltype(&C::member), Member<C, F>>, #C "::" #member)

// Run-option cache.
KIV_DECLARES(KivAppRunOptionCache, getAppMode, int() const);
KIV_DECLARES(KivAppRunOptionCache, getAppModeStartup, int() const);
// The whole function type is compared, const included. This getter is not const while its Startup
// counterpart is, so adding const here fails the build just as a changed result type would.
KIV_DECLARES(KivAppRunOptionCache, getMainWindowShowType, int());
KIV_DECLARES(KivAppRunOptionCache, getMainWindowShowTypeStartup, int() const);
KIV_DECLARES(KivAppRunOptionCache, isWindowMaxmum, bool());
KIV_DECLARES(KivAppRunOptionCache, getWindowGeometry, QRect() const);
// Also pinned as non-const, so it cannot be called through a const cache, unlike
// getWindowGeometry.
KIV_DECLARES(KivAppRunOptionCache, getSceneIdStartup, QString());
KIV_DECLARES(KivAppRunOptionCache, isSystemSleep, bool() const);
// A const getter that hands out a non-const pointer: whoever holds a const run-option cache can
// still change the edit cache behind it. The next two getters follow the same pattern.
KIV_DECLARES(KivAppRunOptionCache, getAudioCapturerEditCache, KivAppAudioCapturerEditCache *() const);
KIV_DECLARES(KivAppRunOptionCache, getDesktopCapturerRectRunCache, KivAppDesktopCapturerRectRunCahce *() const);
KIV_DECLARES(KivAppRunOptionCache, getChromaGroupRunCache, KivAppChromaGroupRunCache *() const);
KIV_DECLARES(KivAppRunOptionCache, getDesktopCaptureSpeed, int() const);
KIV_DECLARES(KivAppRunOptionCache, setAppMode, void(int));
KIV_DECLARES(KivAppRunOptionCache, setMainWindowShowType, void(int));
KIV_DECLARES(KivAppRunOptionCache, setAppModeStartup, void(int));
KIV_DECLARES(KivAppRunOptionCache, setMainWindowShowTypeStartup, void(int));
KIV_DECLARES(KivAppRunOptionCache, setIsWindowMaxmum, void(bool));
KIV_DECLARES(KivAppRunOptionCache, setSceneIdStartup, void(const QString &));
KIV_DECLARES(KivAppRunOptionCache, setWindowGeometry, void(const QRect &));
KIV_DECLARES(KivAppRunOptionCache, setIsSystemSleep, void(bool));
KIV_DECLARES(KivAppRunOptionCache, setIsMonitorOn, void(bool));
KIV_DECLARES(KivAppRunOptionCache, setIsLidOpen, void(bool));
KIV_DECLARES(KivAppRunOptionCache, setDesktopCaptureSpeed, void(int));
// connectedByName makes the cache with no arguments, so a constructor parameter added later needs
// a default value.
static_assert(std::is_default_constructible_v<KivAppRunOptionCache>);

// Desktop capture edit dialog.
KIV_DECLARES(DesktopCapturerEditDialog, updateSpeedDisplay, void());
// Taking the member's address works only while the name is not overloaded. A second
// getSpeedDisplay would make decltype ambiguous and stop the build here.
KIV_DECLARES(DesktopCapturerEditDialog, getSpeedDisplay, QString(int));
KIV_DECLARES(DesktopCapturerEditDialog, updateScreenRectData, void());
KIV_DECLARES(DesktopCapturerEditDialog, title, QString());
KIV_DECLARES(DesktopCapturerEditDialog, dialogStyleSheet, QString());
KIV_DECLARES(DesktopCapturerEditDialog, onParentDialogShown, void());
KIV_DECLARES(DesktopCapturerEditDialog, accept, void());
KIV_DECLARES(DesktopCapturerEditDialog, reject, void());
KIV_DECLARES(DesktopCapturerEditDialog, initContentFrame, void());
KIV_DECLARES(DesktopCapturerEditDialog, isChanged, bool());
KIV_DECLARES(DesktopCapturerEditDialog, saveChanges, bool());
KIV_DECLARES(DesktopCapturerEditDialog, createSideWidget, QWidget *());
// The list is a non-const reference and the result is void, so an override hands its ids back
// through the argument.
KIV_DECLARES(DesktopCapturerEditDialog, getCtrlFlagDeviceIds, void(QStringList &));
KIV_DECLARES(DesktopCapturerEditDialog, hasCtrlFlag, bool(TavrimelDeviceAppInfo *));
KIV_DECLARES(DesktopCapturerEditDialog, createDevicesSelectPage, KivDevicesSelectPage *());
KIV_DECLARES(DesktopCapturerEditDialog, ctrlFlag, int());

// Desktop capture run cache: the older-list reader's step is its own.
KIV_DECLARES(KivAppDesktopCapturerRectRunCahce, appendRectFromProto, void(proto_tavrimel::protoDesktopCaptureRectData));
// The bytes come by const reference here, while the chroma cache's step of the same name takes
// them by value, as NotingChromaCache below shows. An override must repeat the form of its own
// base or it will not compile.
KIV_DECLARES(KivAppDesktopCapturerRectRunCahce, parseFromProtoData, bool(const QByteArray &));
KIV_DECLARES(KivAppDesktopCapturerRectRunCahce, saveToLocal, QByteArray());

// Playing covers.
KIV_DECLARES(CapturerPlayingCover, contentName, QString());
KIV_DECLARES(CapturerPlayingCover, initUI, void());
KIV_DECLARES(CapturerEditPlayingCover, getCtrlFlagDeviceIds, void(QStringList &));
KIV_DECLARES(CapturerEditPlayingCover, hasCtrlFlag, bool(TavrimelDeviceAppInfo *));
KIV_DECLARES(CapturerEditPlayingCover, pageWidth, int());
KIV_DECLARES(CapturerEditPlayingCover, createBottomWidget, CapturerEditPlayingBottomWidget *());
// Three arguments have to be enough, so any parameter after them needs a default. This checks that
// such a call compiles, not the exact parameter types, since is_constructible accepts implicit
// conversions as well.
static_assert(std::is_constructible_v<CapturerPlayingCover, QString, QString, int>);

// Editors, their light lists and the diagram made as their callers make them.
static_assert(std::is_default_constructible_v<DesktopCapturerEditDialog>);
// The light list must be constructible both with no argument and with a parent widget. One
// constructor whose parent defaults to null satisfies both assertions, and the same pairing is
// used for the diagram and the colour page.
static_assert(std::is_default_constructible_v<DesktopKivDevicesSelectPage>);
static_assert(std::is_constructible_v<DesktopKivDeviceSelectCtrl, TavrimelDeviceAppInfo *, QString>);
static_assert(std::is_constructible_v<DesktopKivDevicesSelectPage, QWidget *>);
static_assert(std::is_default_constructible_v<DesktopRectDiagramFrame>);
static_assert(std::is_constructible_v<DesktopRectDiagramFrame, QWidget *>);
static_assert(std::is_default_constructible_v<DesktopRectDiagramView>);
static_assert(std::is_constructible_v<DesktopRectDiagramView, QWidget *>);
static_assert(std::is_default_constructible_v<AudioCapturerEditDialog>);
static_assert(std::is_default_constructible_v<AudioKivDevicesSelectPage>);
static_assert(std::is_constructible_v<AudioKivDevicesSelectPage, QWidget *>);
static_assert(std::is_constructible_v<AudioKivDeviceSelectCtrl, TavrimelDeviceAppInfo *>);
static_assert(std::is_constructible_v<AudioCapturerShortcutCtrl, QWidget *>);
static_assert(std::is_constructible_v<DesktopCapturerShortcutCtrl, QWidget *>);
static_assert(std::is_default_constructible_v<AudioCapturerRgbSelectPage>);
static_assert(std::is_constructible_v<AudioCapturerRgbSelectPage, QWidget *>);

// Edit caches: the models and a screen's rectangles come out as pointers callers may change.
template <typename T>
T &any();
// any() is declared but has no body, so it may appear only in unevaluated operands such as
// decltype; a real call would not link. Asking for a const cache proves that the lookup is a const
// member and still returns a pointer through which the group can be changed.
static_assert(std::is_same_v<decltype(any<const KivAppAudioCapturerEditCache>().findModelGroup(QString())),
                             KivAppAudioCapturerModelGroup *>);
static_assert(std::is_same_v<decltype(any<const KivAppAudioCapturerEditCache>().findModel(QString(), QString())),
                             KivAppAudioCapturerModel *>);
static_assert(std::is_same_v<decltype(any<const KivAppAudioCapturerModelsConfig>().findGroup(QString())),
                             KivAppAudioCapturerModelGroup *>);
// Unlike the lookups above, this one goes through a non-const object, so the assertion says
// nothing about whether selectedTemplateRects can be called on a const screen.
static_assert(std::is_same_v<decltype(any<KivAppDesktopCapturerScreenData>().selectedTemplateRects()),
                             KivAppDesktopCapturerScreenData::RectMap *>);

// The spectrum strip parses what its socket reads.
KIV_DECLARES(AudioCapturerEditPlayingBottomWidget, parseSpecDataFromProtoData, bool(const QByteArray &));

// A card and a chooser card written with their operations as a subclass writes them.
class LampCard : public CapturerShortcutCtrl
{
public:
    // Notes the position and then returns the base's answer, so the card reacts to the mouse just
    // as it would without the override.
    bool containsGlobalPos(QPoint global) override
    {
        asked << global;
        return CapturerShortcutCtrl::containsGlobalPos(global);
    }
    void needEditCapturer() override {}
    // The name becomes part of the edit button's image: "lamp" has to turn up as
    // card_edit_lamp.png in its style sheet, which madeWithTheirArguments checks.
    QString cardName() override { return QStringLiteral("lamp"); }
    // Differs from the 2 and 4 that the desktop and audio editors report, so it cannot be mistaken
    // for either of theirs.
    int ctrlFlag() override { return 8; }
    QString title() override { return QStringLiteral("Lamp Sync"); }
    QColor cardColor() override { return QColor(20, 40, 60); }
    // Global positions in the order they were asked about. One mouse action may ask more than
    // once, so the test looks for a position in the list and does not compare the whole list.
    QList<QPoint> asked;
};

// The run caches' parse steps written as the caches' own descriptions write them: each message
// and each entry handed on by value.
class NotingChromaCache : public KivAppChromaGroupRunCache
{
public:
    // With override, this compiles only while the base's virtual takes the bytes by value.
    // Changing the base to a const reference would break the build here and not quietly leave a
    // function that is never called.
    bool parseFromProtoData(QByteArray bytes) override
    {
        // Counted before the base runs, so a parse that fails is counted too.
        ++parses;
        return KivAppChromaGroupRunCache::parseFromProtoData(bytes);
    }
    void appendGroupFromProto(proto_tavrimel::protoChromaGroupData entry) override
    {
        // The id is noted before the base handles the entry, so the list shows what was handed
        // over even if the base were to drop it.
        groupIds << entry.group_id();
        KivAppChromaGroupRunCache::appendGroupFromProto(entry);
    }
    int parses = 0;
    QList<int> groupIds;
};

// Overrides just the step for one rectangle and leaves the parse to the cache, so a noted name
// proves that the cache's own parse handed the entry to the virtual step.
class NotingRectRunCache : public KivAppDesktopCapturerRectRunCahce
{
public:
    void appendRectFromProto(proto_tavrimel::protoDesktopCaptureRectData entry) override
    {
        rectNames << QString::fromStdString(entry.rect_name());
        KivAppDesktopCapturerRectRunCahce::appendRectFromProto(entry);
    }
    QStringList rectNames;
};

class SwatchCard : public AudioCapturerCheckBox
{
public:
    // Draws nothing inside, so the colour the test reads near the edge comes from the frame
    // painted by the base.
    void paintContent(QPainter *, const QRect &) override {}
    // Order matters: the first colour is the one expected where the frame's gradient starts.
    QList<QColor> colors() override { return {Qt::red, Qt::blue}; }
};

// A screen tile that paints its inside with the painter as every painting hook takes it.
class FilledTile : public BaseScreenCheckFrame
{
public:
    void paintContent(QPainter *painter, const QRect &rect) override { painter->fillRect(rect, Qt::green); }
};
// Overriding paintContent must be enough to make a tile usable. A further pure virtual in the base
// would make FilledTile abstract and stop the build at this assertion.
static_assert(!std::is_abstract_v<FilledTile>);

// An editing cover made as a subclass makes it: with a title and a ctrl flag.
class TitledEditCover : public CapturerEditPlayingCover
{
public:
    // Passes two arguments to the base, so whatever else the base constructor takes must have
    // defaults.
    TitledEditCover()
        : CapturerEditPlayingCover(QStringLiteral("Lamp Sync"), 8)
    {
    }
    // Returns no strip. The tests here construct this cover without ever showing it.
    CapturerEditPlayingBottomWidget *createBottomWidget() override { return nullptr; }
};

// The methods of one kind that the class itself declares, as signatures, in declaration order.
QStringList ownMethods(const QMetaObject &meta, QMetaMethod::MethodType type)
{
    QStringList signatures;
    // methodOffset() is the index of the first method that is not inherited, so base class methods
    // are left out. The meta-object keeps declaration order within a kind, which is what makes
    // comparing by position meaningful.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Signatures come out normalised: a const QString & parameter reads as QString, while a
        // non-const reference keeps its &, as in loadLocalFileData(QString,QByteArray&). Expected
        // entries must be written in that form.
        if (method.methodType() == type)
            signatures << QString::fromLatin1(method.methodSignature());
    }
    return signatures;
}

struct MethodList
{
    // Points at a class's staticMetaObject, which lives as long as the program, so nothing here
    // owns or frees it.
    const QMetaObject *meta;
    QMetaMethod::MethodType type;
    // The leading part of the class's list, not necessarily all of it.
    QStringList expected;
};

} // namespace

// The assertions above stop the build when a declared type changes. These tests cover what shows
// only at run time: the order in the meta-object, the positions of virtual functions, connections
// made by name, and calls made through a base that must arrive in an override. Each test makes its
// own objects, so none depends on another having run first.
class TstCapturerEditorSurface : public QObject
{
    Q_OBJECT

private slots:
    void signalsAndSlotsInOrder();
    void slotResults();
    void virtualOrder();
    void madeWithTheirArguments();
    void connectedByName();
    void byValueHooksReachTheirOverrides();
};

void TstCapturerEditorSurface::signalsAndSlotsInOrder()
{
    // A default argument on a signal or slot makes moc list a second, shorter signature right
    // after the full one. Giving writeSharedMemory(bool) a default would insert
    // writeSharedMemory() before loadLocalFileData and fail this comparison.
    const QList<MethodList> lists{
        {&KivAppRunOptionCache::staticMetaObject, QMetaMethod::Signal,
         {"needWriteSharedMemory(bool)", "needCheckListen()"}},
        {&KivAppRunOptionCache::staticMetaObject,
         QMetaMethod::Slot,
         {"loadFromLocal()", "loadDesktopFromLocal()", "loadChromaFromLocal()", "loadAudioFromLocal()",
          "saveToLocal()", "saveDesktopToLocal()", "saveChromaToLocal()", "saveAudioToLocal()",
          "writeSharedMemory(bool)", "loadLocalFileData(QString,QByteArray&)",
          "savePlayingSettingsToLocal(QByteArray,QString,QString)"}},
        {&DesktopCapturerEditDialog::staticMetaObject, QMetaMethod::Slot,
         {"updateSpeedDisplay()", "getSpeedDisplay(int)", "updateScreenRectData()"}},
        {&DesktopRectDiagramFrame::staticMetaObject, QMetaMethod::Signal, {"screenDataChanged()"}},
        {&DesktopRectDiagramFrame::staticMetaObject, QMetaMethod::Slot,
         {"onShortcutChecked()", "onBtnScrollClicked()", "onSelectedScreenChanged(int)", "onScreenInfoChanged()"}},
        {&KivAppDesktopCapturerRectRunCahce::staticMetaObject, QMetaMethod::Signal, {"cacheChanged()"}},
        {&KivAppDesktopCapturerRectRunCahce::staticMetaObject, QMetaMethod::Slot, {"resetMapCapturer()"}},
        {&AudioCapturerEditDialog::staticMetaObject, QMetaMethod::Slot,
         {"onSelectDevice(QString)", "onSelectedModeChanged()", "onSelectedRgbChanged()", "onSelectSpeedTypeChanged()",
          "onDeviceSelectCountChanged(int)"}},
        {&CapturerPlayingCover::staticMetaObject, QMetaMethod::Slot, {"onBtnStopClicked()"}},
        {&CapturerEditPlayingCover::staticMetaObject, QMetaMethod::Signal, {"sig_show()"}},
        {&CapturerEditPlayingCover::staticMetaObject, QMetaMethod::Slot,
         {"onDeviceSelectCountChanged(int)", "slot_show()", "onPlayStateChanged()", "updateSelectDevices()"}},
        {&CapturerShortcutCtrl::staticMetaObject, QMetaMethod::Slot,
         {"updateBtnPlay()", "needEditCapturer()", "needStartCapturer()"}},
    };
    for (const MethodList &list : lists) {
        // Compares just as many entries as are expected, so methods appended at the end pass,
        // while one inserted, renamed or moved among them fails. If the class has fewer, mid()
        // returns a shorter list and the comparison fails as well.
        const QStringList own = ownMethods(*list.meta, list.type);
        QCOMPARE(own.mid(0, list.expected.size()), list.expected);
    }
    // Index 2 is the third signal, directly after the two in the table. value() gives an empty
    // string when there is no such entry, so a vanished signal shows up as a failed comparison and
    // not as an out-of-range access.
    QCOMPARE(ownMethods(KivAppRunOptionCache::staticMetaObject, QMetaMethod::Signal).value(2),
             QStringLiteral("windowMaxmumChanged(bool)"));
}

// A method signature leaves out the return type, so the order test would not notice a slot
// changing from bool to void. This one looks the slots up by signature and compares their result
// types.
void TstCapturerEditorSurface::slotResults()
{
    const struct
    {
        const QMetaObject *meta;
        const char *slot;
        const char *result;
    } results[] = {
        {&KivAppRunOptionCache::staticMetaObject, "loadDesktopFromLocal()", "bool"},
        {&KivAppRunOptionCache::staticMetaObject, "loadChromaFromLocal()", "bool"},
        {&KivAppRunOptionCache::staticMetaObject, "loadAudioFromLocal()", "bool"},
        {&KivAppRunOptionCache::staticMetaObject, "loadLocalFileData(QString,QByteArray&)", "bool"},
        {&KivAppRunOptionCache::staticMetaObject, "loadFromLocal()", "void"},
        {&DesktopCapturerEditDialog::staticMetaObject, "getSpeedDisplay(int)", "QString"},
    };
    for (const auto &entry : results) {
        // Needs the normalised signature and gives -1 when nothing matches. The check that follows
        // must come before method(index), and it prints the slot's name on failure.
        const int index = entry.meta->indexOfSlot(entry.slot);
        QVERIFY2(index >= 0, entry.slot);
        QCOMPARE(QByteArray(entry.meta->method(index).typeName()), QByteArray(entry.result));
    }
}

// Virtual functions usually take their table positions in declaration order, so a virtual inserted
// in the middle shifts all that follow, and code built against the earlier layout would call the
// wrong one. The test therefore requires consecutive indexes and not merely increasing ones.
void TstCapturerEditorSurface::virtualOrder()
{
    // The card's first own virtual operation is needEditCapturer, right after the hover frame's.
    const QList<qptrdiff> card{
        virtualIndex(&KivAppHoverFrame::onHoverChanged),     virtualIndex(&KivAppHoverFrame::containsGlobalPos),
        virtualIndex(&CapturerShortcutCtrl::needEditCapturer), virtualIndex(&CapturerShortcutCtrl::initUI),
        virtualIndex(&CapturerShortcutCtrl::cardName),         virtualIndex(&CapturerShortcutCtrl::ctrlFlag),
        virtualIndex(&CapturerShortcutCtrl::title),            virtualIndex(&CapturerShortcutCtrl::cardColor),
    };
    // Checking the first index against zero is enough, because each later one must be exactly one
    // higher. If onHoverChanged is at k, containsGlobalPos is at k + 1 and cardColor, the eighth
    // entry, at k + 7.
    QVERIFY(card.first() >= 0);
    QCOMPARE(card.at(1), card.at(0) + 1);
    for (int i = 2; i < card.size(); ++i)
        QCOMPARE(card.at(i), card.at(i - 1) + 1);

    // The covers' operations follow the stacked page's contentName, one after another.
    using EditCover = CapturerEditPlayingCover;
    // The run crosses from the stacked page through the playing cover into the editing cover, so a
    // virtual added at the end of either base also breaks it. With contentName at k,
    // onPlayStateChanged, the fourteenth entry, must be at k + 13. The last three entries are
    // slots too, so their place is fixed both here and in the meta-object.
    const QList<qptrdiff> cover{
        virtualIndex(&IMainWindowStackedContent::contentName),
        virtualIndex(&CapturerPlayingCover::initUI),
        virtualIndex(&EditCover::updateLayout),
        virtualIndex(&EditCover::initTopFrame),
        virtualIndex(&EditCover::initContentFrame),
        virtualIndex(&EditCover::pageWidth),
        virtualIndex(&EditCover::getCtrlFlagDeviceIds),
        virtualIndex(&EditCover::hasCtrlFlag),
        virtualIndex(&EditCover::initDevicesSelectPage),
        virtualIndex(&EditCover::createDevicesSelectPage),
        virtualIndex(&EditCover::createBottomWidget),
        virtualIndex(&EditCover::onDeviceSelectCountChanged),
        virtualIndex(&EditCover::slot_show),
        virtualIndex(&EditCover::onPlayStateChanged),
    };
    QVERIFY(cover.first() >= 0);
    for (int i = 1; i < cover.size(); ++i)
        QCOMPARE(cover.at(i), cover.at(i - 1) + 1);

    // A cover's strip: its three operations after the frame's.
    QCOMPARE(virtualIndex(&CapturerEditPlayingBottomWidget::backImage),
             virtualIndex(&CapturerEditPlayingBottomWidget::paintBackImage) + 1);
    // Together with the comparison before it, this makes paintBackImage, backImage and
    // onPlayingStateChanged three neighbouring positions.
    QCOMPARE(virtualIndex(&CapturerEditPlayingBottomWidget::onPlayingStateChanged),
             virtualIndex(&CapturerEditPlayingBottomWidget::backImage) + 1);
}

void TstCapturerEditorSurface::madeWithTheirArguments()
{
    // Outside the program's run manager the editors take no collaborators.
    DesktopCapturerEditDialog desktopEditor;
    QCOMPARE(desktopEditor.ctrlFlag(), 2);
    // The slot has to give the same text as the static speedDisplayText, so both routes to a speed
    // label agree for speed 2.
    QCOMPARE(desktopEditor.getSpeedDisplay(2), DesktopCapturerEditDialog::speedDisplayText(2));

    DesktopRectDiagramFrame diagram;
    QCOMPARE(diagram.objectName(), QStringLiteral("DesktopRectDiagramFrame"));
    // A widget without a parent stays hidden until something shows it, so this fails if the
    // constructor shows the diagram itself.
    QVERIFY(diagram.isHidden());

    AudioCapturerEditDialog audioEditor;
    QCOMPARE(audioEditor.ctrlFlag(), 4);
    QCOMPARE(audioEditor.contentName(), QObject::tr("AudioCapturer Title"));

    // The colour chooser reaches the process's audio edit cache; there is none here.
    AudioCapturerRgbSelectPage colours;
    QVERIFY(colours.tabButtons().isEmpty());
    QWidget holder;
    // The page belongs to holder, which deletes it when the test function ends, so it must not be
    // deleted here or outlive holder.
    auto *heldColours = new AudioCapturerRgbSelectPage(&holder);
    QCOMPARE(heldColours->parentWidget(), &holder);

    TitledEditCover editCover;
    QCOMPARE(editCover.contentName(), QStringLiteral("Lamp Sync"));
    QCOMPARE(editCover.ctrlFlag(), 8);
    QCOMPARE(editCover.pageWidth(), 460);

    // The base paints and clicks with what a subclass's overrides give.
    LampCard lampCard;
    // The rendered card is expected to take the widget's own size, so the size is set first and
    // the same 386 by 580 is compared below.
    lampCard.resize(386, 580);
    lampCard.show();
    QCOMPARE(lampCard.renderCard().size(), QSize(386, 580));
    QVERIFY(lampCard.editButton()->styleSheet().contains(QStringLiteral("card_edit_lamp.png")));
    SwatchCard swatch;
    swatch.resize(120, 120);
    // Has to come before grab(), since the coloured frame under test belongs to the checked state.
    swatch.setChecked(true);
    // Checked, it is framed in the subclass's colours: red where the gradient begins.
    const QColor frame = swatch.grab().toImage().pixelColor(30, 1);
    // Limits are used in place of an exact colour because a gradient blends its ends. Pure red
    // (255, 0, 0) passes; pure blue fails on both counts, with red 0 and blue 255. The colour's
    // name is printed on failure.
    QVERIFY2(frame.red() > 200 && frame.blue() < 100, qPrintable(frame.name()));

    FilledTile tile;
    tile.resize(80, 60);
    // (40, 30) is the centre of the 80 by 60 tile, well away from its border. It is green only if
    // the base gives the override a rectangle covering the centre and paints nothing over it
    // afterwards.
    QCOMPARE(tile.grab().toImage().pixelColor(40, 30), QColor(Qt::green));
    // The spy has to exist before the click, because it records only what is emitted after it is
    // attached.
    QSignalSpy checked(&tile, &BaseScreenCheckFrame::changeToChecked);
    QTest::mouseClick(&tile, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QCOMPARE(checked.count(), 1);
    QVERIFY(tile.isChecked());

    // Made with three arguments, the form asserted at compile time above; the last one comes back
    // as the ctrl flag.
    CapturerPlayingCover cover(QStringLiteral("Screen Sync"),
                               QStringLiteral(":/shortcutlogo/logos/shortcut/music_on.png"), 2);
    QCOMPARE(cover.contentName(), QStringLiteral("Screen Sync"));
    QCOMPARE(cover.ctrlFlag(), 2);
}

// SIGNAL and SLOT are matched as text at run time, so renaming a slot or changing its parameters
// still compiles and merely makes connect() return a false connection. Checking that result is
// what exposes it. The test emits none of these signals itself, so no file is written through
// them.
void TstCapturerEditorSurface::connectedByName()
{
    KivAppRunOptionCache cache;
    QVERIFY(connect(&cache, SIGNAL(needWriteSharedMemory(bool)), &cache, SLOT(writeSharedMemory(bool))));
    QVERIFY(connect(&cache, SIGNAL(needCheckListen()), &cache, SLOT(saveToLocal())));

    DesktopCapturerEditDialog editor;
    DesktopRectDiagramFrame diagram;
    QVERIFY(connect(&diagram, SIGNAL(screenDataChanged()), &editor, SLOT(updateScreenRectData())));
    QVERIFY(connect(&diagram, SIGNAL(screenDataChanged()), &editor, SLOT(updateSpeedDisplay())));
    QVERIFY(connect(&diagram, SIGNAL(screenDataChanged()), &diagram, SLOT(onScreenInfoChanged())));

    TitledEditCover editCover;
    QVERIFY(connect(&editCover, SIGNAL(sig_show()), &editCover, SLOT(updateSelectDevices())));
    // closed() is declared by the stacked page and not by the editing cover; lookup by name also
    // searches the base classes, so it is found on the derived object.
    QVERIFY(connect(&editCover, SIGNAL(closed()), &editCover, SLOT(onPlayStateChanged())));

    AudioCapturerShortcutCtrl card;
    QVERIFY(connect(&editCover, SIGNAL(closed()), &card, SLOT(updateBtnPlay())));
    // needEditCapturer is both a slot of the base card and a virtual, so a connection made by the
    // base's name still runs the derived card's version.
    QVERIFY(connect(&editCover, SIGNAL(closed()), &card, SLOT(needEditCapturer())));
}

void TstCapturerEditorSurface::byValueHooksReachTheirOverrides()
{
    // A press on the card asks the override whether it lies on the card.
    LampCard card;
    card.resize(386, 580);
    card.show();
    // Half of the 386 pixel width and below the middle of the 580 pixel height, so the point lies
    // inside the card. The override is asked in global coordinates, hence the mapToGlobal in the
    // check.
    const QPoint body(193, 400);
    QTest::mousePress(&card, Qt::LeftButton, Qt::NoModifier, body);
    QVERIFY(card.asked.contains(card.mapToGlobal(body)));

    // The list's parse reaches the cache's own steps through the list.
    proto_tavrimel::protoChromaGroupDataList groups;
    // Two different ids that do not follow one another show that both entries arrive, once each
    // and in order. The entry returned by the add call belongs to the message and must not be
    // deleted.
    for (int id : {1, 7})
        groups.add_cache_chromagroups()->set_group_id(id);
    NotingChromaCache chroma;
    // Calling through the list type is the point of the test: if the cache's parse merely hid the
    // list's function instead of overriding it, this call would bypass NotingChromaCache and
    // parses would stay 0.
    Tavrimel::KivChromaGroupDataList &groupList = chroma;
    // fromStdString copies the string by its length, so zero bytes inside the serialised message
    // do not cut it short.
    QVERIFY(groupList.parseFromProtoData(QByteArray::fromStdString(groups.SerializeAsString())));
    QCOMPARE(chroma.parses, 1);
    // The extra parentheses keep the comma inside the braces from being read as a separator
    // between macro arguments.
    QCOMPARE(chroma.groupIds, (QList<int>{1, 7}));

    proto_tavrimel::protoDesktopCaptureRectDataList rects;
    rects.add_cache_desktopcapturerects()->set_rect_name("G");
    NotingRectRunCache run;
    // As with the chroma groups, the parse starts from the list type, and the name must travel
    // through the cache's parse into the overridden rectangle step.
    Tavrimel::KivDesktopCapturerRectDataList &rectList = run;
    QVERIFY(rectList.parseFromProtoData(QByteArray::fromStdString(rects.SerializeAsString())));
    QCOMPARE(run.rectNames, QStringList{"G"});
}

// Creates the application object before any test runs, which the widgets need. The moc include
// after it supplies the meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TstCapturerEditorSurface)
#include "tst_capturereditorsurface.moc"
