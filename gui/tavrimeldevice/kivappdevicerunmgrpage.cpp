/*
 * Shows the lights as a column of tiles under an on-line count, with an empty view in their place
 * when there are none. A timer drives updateTavrimelInfos, which fetches the lights, matches them
 * to the tiles by id, refreshes the tiles that stay, deletes those whose light is gone and inserts
 * tiles for new lights. When tiles came or went it rebuilds the layout and emits
 * deviceCountChanged; otherwise it just redoes the count. Clicks open the discovery and edit
 * dialogs. initUI has to run before a refresh, because new tiles need the content frame and layout
 * it builds.
 */
#include "kivappdevicerunmgrpage.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappscrollarea.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivdevicediscoverdialog.h"
#include "kivdeviceeditdialog.h"
#include "kivdevicelookup.h"
#include "kivdeviceshortcutctrl.h"
#include "tavrimeldeviceappinfo.h"
#include "utility/qtthreadtimer.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVector>

namespace TavrimelApp {

namespace {

constexpr int ColumnWidth = 360;
// Height reserved per tile in the scrolled content. The layout puts a 20 pixel gap before each
// tile, so 180 of the 200 remain for the tile itself.
constexpr int TileSlot = 200;
constexpr int TipBelow = 4;

// A tile's place in the order, read once per refresh.
struct TileKey
{
    // Larger ids stand further up in the column.
    uint16_t internalId;
    bool newAdded;
};

// Reads through `light`, so it must not be null.
TileKey tileKey(const TavrimelDeviceAppInfo *light)
{
    return {light->getTavrimelInfo().getId(), light->isNewAdded()};
}

} // namespace

KivAppDeviceRunMgrPage::KivAppDeviceRunMgrPage(QWidget *parent)
    : QFrame(parent)
{
    // The name must be set before the style sheet is put together: the QFrame#%2 rule takes it
    // from objectName(). That rule gives the border and rounded corner to this frame alone, while
    // the plain QFrame rule also reaches the child frames.
    setObjectName(QStringLiteral("KivAppDeviceRunMgrPage"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QStringLiteral("QFrame{background-color:transparent;}QLabel{font: 20px %1; font-weight:500; color: rgb(255, "
                                 "255, 255); background-color:transparent;}QFrame#%2{border-bottom-right-radius:%3; %4} ")
                      .arg(getAppFontFamilyQuoted(), objectName(), QStringLiteral("20px"),
                           QStringLiteral("border-left: 1.5px solid rgba(255,255,255,38);"))
                  + deviceScrollBarStyleSheet());
}

KivAppDeviceRunMgrPage::~KivAppDeviceRunMgrPage()
{
    // The timer has no parent, so the page owns it and deletes it here. It is null if initUI never
    // ran.
    if (timer) {
        timer->stop();
        disconnect(timer, nullptr, this, nullptr);
        delete timer;
    }
    // The tiles are also children of `content`. Deleting a child widget takes it off its parent's
    // list, so the base destructor does not delete it again.
    qDeleteAll(tileList);
}

void KivAppDeviceRunMgrPage::initUI()
{
    if (built)
        return;
    // Set before the first refresh below, because updateLayout returns at once while this is false
    // and the first tiles would not be laid out.
    built = true;
    mainLayout = new QVBoxLayout(this);
    mainLayout->setAlignment(Qt::AlignHCenter);
    mainLayout->setSpacing(10);
    mainLayout->setContentsMargins(36, 30, 8, 20);

    auto *titleRow = new QFrame(this);
    titleRow->setFixedSize(ColumnWidth, 30);
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    // A right-aligned (Arabic) title keeps clear of the add button.
    titleLayout->setSpacing(12);
    auto *title = new QLabel(tr("My Lights"), titleRow);
    title->setStyleSheet(QStringLiteral("QLabel{font-weight:%1;}").arg(AppHeadingFontWeight));
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (isAppLangArabic())
        title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    titleLayout->addWidget(title);
    auto *addButton = new QPushButton(titleRow);
    addButton->setFixedSize(50, 24);
    addButton->setCursor(Qt::PointingHandCursor);
    addButton->setStyleSheet(QStringLiteral("QPushButton{border:none; background:transparent; "
                                            "border-image:url(:/images/images/device_add_round.png);}"
                                            "QPushButton:hover{border-image:url(:/images/images/device_add_round_hover.png);}"));
    KivAppToolTip::showTip(addButton, tr("Add Lights"), TipBelow);
    // Queued, so the dialog opens after the button has finished handling its click.
    connect(addButton, &QPushButton::clicked, this, &KivAppDeviceRunMgrPage::onDiscoverDevice, Qt::QueuedConnection);
    titleLayout->addWidget(addButton);
    addLightsButton = addButton;
    mainLayout->addWidget(titleRow);

    stack = new QStackedLayout();
    stack->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(stack);
    // The empty view must be added first: a stacked layout shows its first widget until told
    // otherwise, and a first refresh that finds no lights does not call updateLayout to choose
    // one.
    stack->addWidget(buildEmptyView());
    stack->addWidget(buildListView());

    // Fills the page at once; the first tick comes only after RefreshMs.
    updateTavrimelInfos();
    if (!timer) {
        timer = new KivQtCommonLib::QtThreadTimer();
        // Queued, so the refresh runs from the event loop of the page's own thread, wherever the
        // timer emits.
        connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivAppDeviceRunMgrPage::updateTavrimelInfos,
                Qt::QueuedConnection);
        timer->start(RefreshMs);
    }
}

QFrame *KivAppDeviceRunMgrPage::buildEmptyView()
{
    emptyView = new QFrame(this);
    emptyView->setFixedWidth(ColumnWidth);
    auto *layout = new QVBoxLayout(emptyView);
    layout->setAlignment(Qt::AlignHCenter);
    layout->setContentsMargins(0, 0, 0, 30);
    layout->setSpacing(30);
    layout->addStretch();
    auto *image = new QLabel(emptyView);
    image->setFixedSize(200, 200);
    image->setStyleSheet(QStringLiteral("border-image: url(:/images/images/device_nodeivce.png);"));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    auto *text = new QLabel(tr("You haven't added any light yet"), emptyView);
    text->setStyleSheet(QStringLiteral("QLabel{font:19px %1; font-weight:350;}").arg(getAppFontFamilyQuoted()));
    text->setMinimumHeight(25);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    addLightButton = new KivAppPushButton(1, tr("Add Light"), emptyView);
    addLightButton->setFixedSize(128, 49);
    connect(addLightButton, &KivAppPushButton::clicked, this, &KivAppDeviceRunMgrPage::onDiscoverDevice);
    layout->addWidget(addLightButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    return emptyView;
}

QWidget *KivAppDeviceRunMgrPage::buildListView()
{
    listScroll = new QScrollArea(this);
    // Leaves 12 pixels beside the 360 wide content for the vertical scroll bar. With the
    // horizontal bar off, anything the bar covered could not be scrolled into view.
    listScroll->setFixedWidth(ColumnWidth + 12);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    content = new QFrame();
    content->setAttribute(Qt::WA_TranslucentBackground);
    contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(20);

    statistics = new QFrame(content);
    statistics->setObjectName(QStringLiteral("frameStatistics"));
    statistics->setFixedSize(ColumnWidth, 100);
    statistics->setStyleSheet(QStringLiteral("QFrame#frameStatistics{border-image:url(:/images/images/device_onlinecount.png);}"));
    auto *grid = new QGridLayout(statistics);
    grid->setHorizontalSpacing(26);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(26, 20, 26, 20);
    auto *icon = new QLabel(statistics);
    icon->setFixedSize(60, 60);
    icon->setStyleSheet(QStringLiteral("border-image:url(:/images/images/device_online.png);"));
    // The icon spans both rows, with the caption and the count stacked in the column beside it.
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignCenter);
    auto *online = new QLabel(tr("Online"), statistics);
    online->setFixedHeight(20);
    // Above the count in every language: Qt would move a right-to-left text to the far side.
    online->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignBottom);
    online->setStyleSheet(QStringLiteral("QLabel{font:12px %1; font-weight:400; color:rgba(255,255,255,153);}")
                              .arg(getAppFontFamilyQuoted()));
    grid->addWidget(online, 0, 1);
    countLabel = new QLabel(statistics);
    countLabel->setFixedHeight(40);
    countLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    countLabel->setStyleSheet(QStringLiteral("QLabel{font:32px %1; font-weight:600; color:rgb(255,255,255);}")
                                  .arg(getAppFontFamilyQuoted()));
    grid->addWidget(countLabel, 1, 1);
    contentLayout->addWidget(statistics);
    contentLayout->addStretch();
    listScroll->setWidget(content);
    return listScroll;
}

// Brings the tiles in line with the current lights in two passes: first over the existing tiles,
// to refresh or remove them, then over the fetched lights that no tile took. Tiles that stay are
// reused and keep their order, even if their light's sort values have changed since.
void KivAppDeviceRunMgrPage::updateTavrimelInfos()
{
    QList<TavrimelDeviceAppInfo *> fresh;
    GetTavrimelDeviceAppInfoList(fresh, true);
    // Each light is looked up once per refresh: by its id among the fresh ones, the first of an id
    // counting, as a lookup in the bridge would.
    QHash<QString, int> freshIndex;
    freshIndex.reserve(fresh.size());
    // Runs backwards because insert replaces an earlier entry. With ids a, b, a the entry for a is
    // first 2 and then 0, so the first one counts.
    for (int i = fresh.size() - 1; i >= 0; --i)
        freshIndex.insert(fresh.at(i)->getDeviceId(), i);
    QVector<bool> taken(fresh.size(), false);

    bool removed = false;
    // Runs parallel to tileList: entry i is the light of tile i. Both lists must lose the same
    // index on removal, or the keys below would describe the wrong tiles.
    QVector<TavrimelDeviceAppInfo *> tileLights(tileList.size(), nullptr);
    // Backwards, so that removeAt does not shift the tiles still to be visited.
    for (int i = tileList.size() - 1; i >= 0; --i) {
        KivDeviceShortcutCtrl *tile = tileList.at(i);
        const int index = freshIndex.value(tile->lightId(), -1);
        if (index >= 0 && !taken.at(index)) {
            taken[index] = true;
            tileLights[i] = fresh.at(index);
            tile->refresh(fresh.at(index));
        } else {
            removeTile(tile);
            tileList.removeAt(i);
            tileLights.removeAt(i);
            removed = true;
        }
    }

    // Holds the sort values in tile order, so that finding a place for a new tile needs no further
    // look at the lights.
    QVector<TileKey> keys;
    keys.reserve(fresh.size());
    for (const TavrimelDeviceAppInfo *light : qAsConst(tileLights))
        keys.append(tileKey(light));
    bool added = false;
    for (int i = 0; i < fresh.size(); ++i) {
        if (taken.at(i))
            continue;
        TavrimelDeviceAppInfo *light = fresh.at(i);
        const TileKey key = tileKey(light);
        auto *tile = new KivDeviceShortcutCtrl(light->getDeviceId(), content);
        // Queued, so the editor does not run inside the tile's own signal. A refresh may delete
        // the tile while the dialog is open, and the queued call carries its own copy of the id.
        connect(tile, &KivDeviceShortcutCtrl::clicked, this, &KivAppDeviceRunMgrPage::onEditDevice, Qt::QueuedConnection);
        // The count changes with the tiles, not a tick later.
        connect(tile, &KivDeviceShortcutCtrl::shownOnlineChanged, this, &KivAppDeviceRunMgrPage::updateCount);
        // Stops at the first tile with a smaller id, or at the first one not newly added if this
        // light is. With ids 9 and 5 in place, neither new, a plain 7 goes between them, while a
        // newly added 3 goes to the top. If nothing matches, the tile goes last.
        int at = 0;
        while (at < keys.size() && !(key.internalId > keys.at(at).internalId || (key.newAdded && !keys.at(at).newAdded)))
            ++at;
        tileList.insert(at, tile);
        // Kept in step with tileList, as the next new light is placed by these keys.
        keys.insert(at, key);
        // Shows its light at once rather than at the next tick, styled before it is first shown.
        tile->refresh(light);
        added = true;
    }

    // The signal means that the set of tiles changed; the number can be the same, as when one
    // light goes and another comes in the same refresh.
    if (added || removed) {
        updateLayout();
        emit deviceCountChanged();
    } else if (!tileList.isEmpty()) {
        updateCount();
    }
}

// Deletes the tile at once, but leaves its pointer in tileList; the caller has to take it out.
void KivAppDeviceRunMgrPage::removeTile(KivDeviceShortcutCtrl *tile)
{
    contentLayout->removeWidget(tile);
    disconnect(tile, nullptr, this, nullptr);
    delete tile;
}

void KivAppDeviceRunMgrPage::updateLayout()
{
    // A resize can arrive before initUI, when there is no layout to fill yet.
    if (!built)
        return;
    // Takes all tiles out before putting them back, so that the layout order follows tileList
    // after an insertion in the middle.
    for (KivDeviceShortcutCtrl *tile : qAsConst(tileList))
        contentLayout->removeWidget(tile);
    if (tileList.isEmpty()) {
        stack->setCurrentWidget(emptyView);
        updateCount();
        return;
    }
    // The scroll area does not resize its content, so the height is worked out here. Three tiles
    // give 100 + 3 * 200 = 700.
    content->setFixedSize(ColumnWidth, statistics->height() + TileSlot * tileList.size());
    // The statistics card stays first and the stretch last.
    int index = 1;
    for (KivDeviceShortcutCtrl *tile : qAsConst(tileList)) {
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        contentLayout->insertWidget(index++, tile);
        tile->show();
    }
    stack->setCurrentWidget(listScroll);
    updateCount();
}

// Counts what the tiles show rather than asking the lights, so the number agrees with the column.
// Three tiles with two shown on line give "2/3".
void KivAppDeviceRunMgrPage::updateCount()
{
    if (!countLabel)
        return;
    int online = 0;
    for (const KivDeviceShortcutCtrl *tile : qAsConst(tileList))
        online += tile->wasShownOnline() ? 1 : 0;
    countLabel->setText(QStringLiteral("%1/%2").arg(online).arg(tileList.size()));
}

QString KivAppDeviceRunMgrPage::countText() const
{
    return countLabel ? countLabel->text() : QString();
}

bool KivAppDeviceRunMgrPage::isShowingEmptyView() const
{
    // Before initUI there is no stack, and the answer is false.
    return stack && stack->currentWidget() == emptyView;
}

void KivAppDeviceRunMgrPage::onDiscoverDevice()
{
    KivDeviceDiscoverDialog dialog;
    dialog.exec(this);
    // The lights just added show as the dialog closes, not a tick later.
    updateTavrimelInfos();
}

void KivAppDeviceRunMgrPage::onNeedRemoveDevice()
{
    emit deviceCountChanged();
}

void KivAppDeviceRunMgrPage::onEditDevice(const QString &lightId)
{
    bool deleteRequested = false;
    {
        // The inner scope destroys the dialog before the light is unregistered.
        KivDeviceEditDialog dialog(lightId);
        dialog.exec(nullptr);
        deleteRequested = dialog.isDeleteRequested();
    }
    if (!deleteRequested)
        return;
    // Looked up again by id, since the light may have gone while the dialog was open; then nothing
    // is done. The tile itself is left to a later refresh, once the fetched list no longer holds
    // the light.
    if (TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(lightId))
        light->setRegistered(false);
}

void KivAppDeviceRunMgrPage::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateLayout();
}

} // namespace TavrimelApp
