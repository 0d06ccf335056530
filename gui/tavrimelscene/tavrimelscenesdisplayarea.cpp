/*
 * Shows scenes as tiles in two scroll areas built on one base: a home strip of pinned scenes, and
 * a grid of the stored scenes behind a create button. Tiles appear with the first refresh(), which
 * drops the old tiles and content and then has the subclass create the items, lay them out and
 * size them. The manager's homePageSceneChanged makes the strip rebuild itself, while the grid
 * only updates the buttons on its tiles. Tile width follows the area's width, so a resize
 * recomputes sizes without a rebuild.
 */
#include "tavrimelscenesdisplayarea.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappscrollarea.h"
#include "tavrimelsceneeditdialog.h"
#include "tavrimelsceneinfo.h"
#include "tavrimelscenerunmgr.h"
#include "tavrimelsceneshortcutctrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

// With the tiles page's margins of 18 above and 2 below, this fills the strip exactly: 18 + 132 +
// 2 = 152, the StripHeight.
constexpr int HomeTileHeight = 132;

} // namespace

TavrimelScenesDisplayArea::TavrimelScenesDisplayArea(QWidget *parent)
    : QScrollArea(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QWidget{background:transparent; border:0px;}") + appVerticalScrollBarStyle());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContentsMargins(2, 2, 0, 2);
    connectRunMgr();
}

TavrimelScenesDisplayArea::~TavrimelScenesDisplayArea()
{
    disconnect(runMgrConnection);
    for (int i = items.size() - 1; i >= 0; --i)
        delete items.at(i);
    items.clear();
}

// Does nothing while a connection is held, so refresh() may call it each time without stacking up
// duplicate rebuilds.
void TavrimelScenesDisplayArea::connectRunMgr()
{
    if (runMgrConnection)
        return;
    if (TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr()) {
        // Queued: a tile's own button may have caused the change, and the rebuild deletes it.
        runMgrConnection = connect(runMgr, &TavrimelSceneRunMgr::homePageSceneChanged, this,
                                   &TavrimelScenesDisplayArea::onHomePageSceneChanged, Qt::QueuedConnection);
        // A manager that goes away clears the handle, so the next refresh() can connect to a new
        // one.
        connect(runMgr, &QObject::destroyed, this, [this]() { runMgrConnection = QMetaObject::Connection(); });
    }
}

void TavrimelScenesDisplayArea::setOptionEnabled(bool on)
{
    if (on == optionEnabled)
        return;
    optionEnabled = on;
    for (TavrimelSceneShortcutCtrl *item : qAsConst(items)) {
        item->setOptionEnabled(on);
        item->updateOptionButton();
    }
}

// The order matters: layoutItems() needs both the items and the new contentWidget,
// updateContentSize() needs the width computed just before it, and setWidget() comes last because
// QScrollArea expects the widget's layout to be in place by then. With no manager the area ends up
// without tiles.
void TavrimelScenesDisplayArea::refresh()
{
    connectRunMgr();
    // Tiles are deleted one by one, as the home strip keeps them in a page of its own and deleting
    // the content would not reach them.
    for (int i = items.size() - 1; i >= 0; --i)
        delete items.at(i);
    items.clear();
    // takeWidget() hands ownership back, so the old content has to be deleted here.
    delete takeWidget();
    contentWidget = nullptr;
    if (getTavrimelSceneRunMgr())
        createItems();
    contentWidget = new QFrame();
    contentWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layoutItems();
    updateItemWidth();
    updateContentSize();
    setWidget(contentWidget);
}

void TavrimelScenesDisplayArea::updateItemWidth()
{
    // 60 equals the three gaps of 20 between four columns: at a width of 1000 a tile gets (1000 -
    // 60) / 4 = 235.
    itemWidth = (width() - 60) / Columns;
}

void TavrimelScenesDisplayArea::updateContentSize()
{
    if (!contentWidget)
        return;
    const QSize size = itemSize();
    // Each row counts its tile plus one Gap, which covers the grid's top margin and the spacing
    // between rows: two rows of 210 need 2 * (210 + 20) = 460, that is 20 + 210 + 20 + 210.
    contentWidget->setFixedSize(size.width() * Columns + 80, rowCount() * (size.height() + Gap));
    for (TavrimelSceneShortcutCtrl *item : qAsConst(items))
        item->setFixedSize(size);
}

void TavrimelScenesDisplayArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updateItemWidth();
    updateContentSize();
}

TavrimelScenesHomePageDisplayArea::TavrimelScenesHomePageDisplayArea(int showAddButton, QWidget *parent)
    : TavrimelScenesDisplayArea(parent)
    , showAddButton(showAddButton)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(StripHeight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip shows its pages through this layout and not through the scrolled widget, so the
    // contentWidget that refresh() makes stays empty here.
    stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    const QString family = getAppFontFamilyQuoted();
    emptyPage = new QFrame(this);
    emptyPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *emptyLayout = new QHBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(5, 20, 5, 18);
    auto *dashed = new QFrame(emptyPage);
    dashed->setStyleSheet(QStringLiteral("QFrame{background: rgba(49, 53, 68, 60); border-radius: 12px; border: 1px dashed "
                                         "rgba(49, 53, 68, 160);}"));
    emptyLayout->addWidget(dashed);
    auto *dashedLayout = new QHBoxLayout(dashed);
    dashedLayout->setSpacing(2);
    dashedLayout->addStretch();
    auto *emptyLabel = new QLabel(getAppDirectedText(tr("Default TavrimelScenesHomePageDisplay")), dashed);
    emptyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    emptyLabel->setStyleSheet(QStringLiteral("QLabel{font: 16px %1; font-weight:400; color:rgba(255, 255, 255, 180); "
                                             "background:transparent; border:0px;}")
                                  .arg(family));
    dashedLayout->addWidget(emptyLabel);
    if (showAddButton != 0) {
        addButton = new QPushButton(tr("Add Scene"), dashed);
        addButton->setFlat(true);
        addButton->setCursor(Qt::PointingHandCursor);
        addButton->setStyleSheet(QStringLiteral("QPushButton{font: 16px %1; font-weight:400; color:rgba(114, 161, 253, 180); "
                                                "background:transparent; border:0px; padding:0px 4px;}")
                                     .arg(family));
        connect(addButton, &QPushButton::clicked, this, &TavrimelScenesHomePageDisplayArea::onBtnAddSceneClicked);
        // The link follows the sentence in its reading order: on its left in Arabic.
        dashedLayout->insertWidget(dashedLayout->indexOf(emptyLabel) + (isAppLangArabic() ? 0 : 1), addButton);
    }
    dashedLayout->addStretch();
    stack->addWidget(emptyPage);

    tilesPage = new QFrame(this);
    tilesPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tilesLayout = new QHBoxLayout(tilesPage);
    tilesLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tilesLayout->setContentsMargins(2, 18, 0, 2);
    tilesLayout->setSpacing(Gap);
    stack->addWidget(tilesPage);
}

void TavrimelScenesHomePageDisplayArea::createItems()
{
    for (TavrimelSceneInfo *scene : getTavrimelSceneRunMgr()->getHomePageSceneInfoList()) {
        auto *item = new TavrimelSceneShortcutCtrl_HomePage(scene);
        item->setOptionEnabled(optionEnabled);
        item->updateOptionButton();
        items.append(item);
    }
}

// Only the first Columns tiles go into the row; others would stay in items, unplaced, until the
// next refresh() or the destructor deletes them.
void TavrimelScenesHomePageDisplayArea::layoutItems()
{
    const int shown = std::min<int>(items.size(), Columns);
    for (int i = 0; i < shown; ++i)
        tilesLayout->addWidget(items.at(i), 0, Qt::AlignLeft | Qt::AlignVCenter);
    stack->setCurrentWidget(shown > 0 ? tilesPage : emptyPage);
}

bool TavrimelScenesHomePageDisplayArea::isShowingEmptyPage() const
{
    return stack->currentWidget() == emptyPage;
}

// With an add button the pinned tiles share the whole strip: three tiles at a width of 1000 get
// (1000 - 60 + 20) / 3 = 320 each, with two gaps of 20 between them. Without it they keep the
// fixed quarter width of the base.
void TavrimelScenesHomePageDisplayArea::updateItemWidth()
{
    if (showAddButton == 0) {
        TavrimelScenesDisplayArea::updateItemWidth();
        return;
    }
    // At least 1, so an empty strip does not divide by zero.
    const int n = std::max<int>(items.size(), 1);
    itemWidth = (width() - Gap * n + Gap) / n;
}

QSize TavrimelScenesHomePageDisplayArea::itemSize()
{
    return QSize(itemWidth, HomeTileHeight);
}

int TavrimelScenesHomePageDisplayArea::rowCount()
{
    return 1;
}

void TavrimelScenesHomePageDisplayArea::onHomePageSceneChanged()
{
    refresh();
}

void TavrimelScenesHomePageDisplayArea::onBtnAddSceneClicked()
{
    emit btnAddSceneClicked();
}

TavrimelScenesManagmentArea::TavrimelScenesManagmentArea(QWidget *parent)
    : TavrimelScenesDisplayArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TavrimelScenesManagmentArea::createItems()
{
    for (TavrimelSceneInfo *scene : getTavrimelSceneRunMgr()->getSceneInfoList()) {
        auto *item = new TavrimelSceneShortcutCtrl_ManageArea(scene);
        // Queued because onEditClicked() may end in refresh(), which deletes the tile that sent
        // the signal. The queued call also carries its own copy of the scene id, so the id
        // outlives the tile.
        connect(item, &TavrimelSceneShortcutCtrl_ManageArea::editclicked, this, &TavrimelScenesManagmentArea::onEditClicked,
                Qt::QueuedConnection);
        item->setOptionEnabled(optionEnabled);
        item->updateOptionButton();
        items.append(item);
    }
}

void TavrimelScenesManagmentArea::layoutItems()
{
    auto *grid = new QGridLayout(contentWidget);
    grid->setContentsMargins(0, Gap, 0, 0);
    grid->setHorizontalSpacing(Gap);
    grid->setVerticalSpacing(Gap);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    createButton = new QPushButton(contentWidget);
    createButton->setIcon(QIcon(QStringLiteral(":/images/images/scene_create.png")));
    createButton->setIconSize(QSize(50, 50));
    createButton->setStyleSheet(QStringLiteral("QPushButton{background:rgba(48,53,68,100); border-radius:20px; border:1.5px "
                                               "dotted rgba(143,167,255,102);}QPushButton:hover{background:rgba(48,53,68,160);}"));
    createButton->setFixedSize(itemSize());
    createButton->setCursor(Qt::PointingHandCursor);
    // Queued as well: a saved scene leads to refresh(), which deletes this button along with the
    // content.
    connect(createButton, &QPushButton::clicked, this, &TavrimelScenesManagmentArea::onBtnAddClicked, Qt::QueuedConnection);
    grid->addWidget(createButton, 0, 0);
    // Cell 0 belongs to the create button, so tile k takes cell k + 1: k = 2 lands in row 0,
    // column 3, and k = 3 starts row 1.
    for (int k = 0; k < items.size(); ++k)
        grid->addWidget(items.at(k), (k + 1) / Columns, (k + 1) % Columns);
}

void TavrimelScenesManagmentArea::updateContentSize()
{
    TavrimelScenesDisplayArea::updateContentSize();
    if (createButton && contentWidget)
        createButton->setFixedSize(itemSize());
}

QSize TavrimelScenesManagmentArea::itemSize()
{
    // Square while narrow, then capped in height: a width of 160 gives 160 x 160, a width of 235
    // gives 235 x 210.
    return QSize(itemWidth, std::min(itemWidth, ManageTileHeight));
}

int TavrimelScenesManagmentArea::rowCount()
{
    // Rounds up with the create button counted as one cell: 7 scenes give 11 / 4 = 2 rows, 8 give
    // 12 / 4 = 3, and none still gives 1.
    return (items.size() + 1 + Columns - 1) / Columns;
}

// Pinning does not change which scenes exist, so the tiles stay and only their badge and buttons
// are updated. A change skipped while options are off is caught up when setOptionEnabled(true)
// updates the tiles.
void TavrimelScenesManagmentArea::onHomePageSceneChanged()
{
    if (!optionEnabled)
        return;
    for (TavrimelSceneShortcutCtrl *item : qAsConst(items))
        item->updateOptionButton();
}

void TavrimelScenesManagmentArea::onBtnAddClicked()
{
    TavrimelSceneEditDialog dialog(nullptr);
    dialog.exec(nullptr);
    if (dialog.isSaved() && !dialog.isDeleted())
        refresh();
}

void TavrimelScenesManagmentArea::onEditClicked(const QString &sceneId)
{
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const TavrimelSceneInfo *stored = runMgr ? runMgr->findTavrimelSceneInfo(sceneId) : nullptr;
    if (!stored)
        return;
    // The editor gets a cleaned copy; the cleaning itself is stored at once.
    TavrimelSceneInfo scene(*stored);
    runMgr->removeUnknownDeviceActions(scene);
    TavrimelSceneEditDialog dialog(&scene);
    dialog.exec(nullptr);
    if (dialog.isDeleted()) {
        refresh();
        return;
    }
    if (!dialog.isSaved())
        return;
    const TavrimelSceneInfo *saved = runMgr->findTavrimelSceneInfo(sceneId);
    if (!saved)
        return;
    for (TavrimelSceneShortcutCtrl *item : qAsConst(items)) {
        if (item->getSceneId() == sceneId)
            item->updateFromScene(*saved);
    }
    // The home strip rebuilds on this signal and so picks up the new name and logo.
    if (runMgr->isHomePageScene(sceneId))
        emit runMgr->homePageSceneChanged();
}

} // namespace TavrimelApp
