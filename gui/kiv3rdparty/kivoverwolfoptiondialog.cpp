/*
 * Builds the Overwolf option page: a banner with a download button, a filter bar, and a scrolling
 * grid with a tile for each game in the shared store. The dialog creates and loads that store
 * before the page asks it for games, and disposes of it only after the page is deleted, because
 * tiles point straight at the store's game objects. Tiles are created once; a filter change or a
 * resize takes them all out of the grid and puts the matching ones back. Clicking a tile opens
 * that game's editor. The ids of the selected devices are passed to the store at start-up and
 * whenever the selection count changes.
 */
#include "kivoverwolfoptiondialog.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfcontrols.h"
#include "kivoverwolfgameeditdialog.h"
#include "kivoverwolfgameinfo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {
constexpr int TitleFrameHeight = 210;
constexpr int MinDescriptionPixels = 8;
constexpr int MinTitlePixels = 22;
constexpr int FilterHeight = 44;
constexpr int FilterInnerHeight = 40;

// Leaves a 4 px border and takes two thirds of the remaining height, in whole pixels: a 265 x 195
// tile gives a picture 257 wide and (390 - 16) / 3 = 124 high.
QRectF pictureRect(const QRect &tile)
{
    return QRectF(4, 4, tile.width() - 8, (tile.height() * 2 - 16) / 3);
}
} // namespace

KivOverwolfOptionTitleFrame::KivOverwolfOptionTitleFrame(const QString &title, const QString &description,
                                                         QWidget *parent)
    : QFrame(parent), title(title), description(description)
{
    buttonLayout = new QVBoxLayout(this);
    buttonLayout->addStretch();
    const QString text = tr("Download");
    button = new KivOverwolfButton(QStringLiteral(":/overwolf/images/overwolf/btn_download.png"), text, this);
    // The width is fixed now because resizeEvent subtracts it from the space for the description.
    button->setFixedSize(static_cast<int>(getTextWidth(text, 14, true)) + 72, 48);
    // Stays hidden until resizeEvent has computed the areas; paintEvent takes the button's own
    // visibility as the sign that they are ready.
    button->hide();
    buttonLayout->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
    buttonLayout->addStretch();
    connect(button, &KivOverwolfButton::clicked, this, &KivOverwolfOptionTitleFrame::btnDownloadClicked);
}

// Fits logo, title and description into the banner, which fills the lower 70% of the frame; the
// logo may rise above it. At a height of 210 the banner is 147 px high and starts at y = 63.
void KivOverwolfOptionTitleFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int h = height();
    const int w = width();
    const int b = static_cast<int>(h * 0.7);
    bannerArea = QRect(0, h - b, w, b);
    titleSize = 24;
    descriptionSize = 14;
    int a = h;
    int margin = 0;
    int textWidth = 0;
    int titleHeight = 0;
    QSizeF wrapped;
    // Recomputes everything that depends on the logo height a and the two font sizes, and returns
    // the height the texts need. It must run after each change to those values, or the areas and
    // wrappedDescription would no longer match the fonts used for painting.
    const auto measure = [&]() {
        margin = std::min(a * 24 / 168, 48);
        logoArea = QRect(-6, h - a, a * 24 / 21, a);
        textWidth = std::max(bannerArea.width() - 2 * margin - a * 24 / 21 - button->width(), 1);
        titleHeight = static_cast<int>(getTextHeight(titleSize, true));
        wrapped = wrapText(description, descriptionSize, textWidth, false, false, wrappedDescription);
        return titleHeight + static_cast<int>(wrapped.height());
    };
    int needed = measure();
    // Each round shrinks the fonts and also the logo, which widens the text column and may save
    // lines. The description size ends the loop: from 14 down to 8 is at most six rounds. By then,
    // at a height of 210, a has gone from 210 to 192 and the text has gained 27 px of width.
    while (needed > b - 18 && descriptionSize > MinDescriptionPixels) {
        titleSize = std::max(titleSize - 1, MinTitlePixels);
        descriptionSize -= 1;
        a = std::max(a - 3, static_cast<int>(h * 0.85));
        needed = measure();
    }
    // The space left over is split so that the texts sit in the middle of the banner. With b = 147
    // and needed = 107 the gap is 10 and the title starts (147 - 10 - 107) / 2 = 15 px below the
    // banner's top.
    const int gap = std::min((b - needed) / 4, 10);
    titleArea = QRect(logoArea.x() + logoArea.width(), bannerArea.top() + (b - gap - needed) / 2, textWidth + 6,
                      titleHeight);
    descriptionArea = QRect(titleArea.left(), titleArea.top() + titleArea.height() + gap, titleArea.width(),
                            static_cast<int>(wrapped.height()));
    // The left margin keeps the button clear of the texts, and the top margin of h - b makes the
    // layout's stretches centre it in the banner, not in the whole frame.
    buttonLayout->setContentsMargins(descriptionArea.left() + descriptionArea.width() + margin, h - b, margin, 0);
    button->show();
}

void KivOverwolfOptionTitleFrame::paintEvent(QPaintEvent *)
{
    // Nothing is shown until the first resize has fitted the texts.
    if (!button->isVisibleTo(this))
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.drawPixmap(bannerArea, QPixmap(QStringLiteral(":/overwolf/images/overwolf/title_bg.png")));
    // Drawn after the background because the two areas overlap.
    painter.drawPixmap(logoArea, QPixmap(QStringLiteral(":/overwolf/images/overwolf/title_logo.png")));
    painter.setPen(Qt::white);
    painter.setFont(getAppFont(titleSize, QFont::Bold));
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(QColor(255, 255, 255, 153));
    painter.setFont(getAppFont(descriptionSize, QFont::Normal));
    painter.drawText(descriptionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, wrappedDescription);
}

KivOverwolfGameFilterFrame::KivOverwolfGameFilterFrame(QWidget *parent)
    : QFrame(parent)
{
    setFixedHeight(FilterHeight);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    group = new QButtonGroup(this);
    group->setExclusive(true);
    innerFrame = new QFrame(this);
    innerFrame->setFixedHeight(FilterInnerHeight);
    innerFrame->setStyleSheet(QStringLiteral("QFrame{border-radius:12px; background:rgba(143,167,255,55);}"));
    auto *innerRow = new QHBoxLayout(innerFrame);
    innerRow->setSpacing(0);
    innerRow->setContentsMargins(0, 0, 0, 0);
    // The arg() calls fill the lowest-numbered place first, so their order is fixed: font family
    // for %1, normal size for %2, checked size for %3.
    const QString style =
        QStringLiteral("QPushButton{background:transparent; border:0px; font: %2px %1; font-weight:500; color:rgba(255,255,255,180);}"
                       "QPushButton:checked{font-size:%3px; background:rgba(209,219,255,78); border-radius:8px; "
                       "color:rgb(255,255,255);font-weight:600;}")
            .arg(getAppFontFamilyQuoted())
            .arg(15)
            .arg(16);
    int innerWidth = 0;
    // Goes through the addresses of the two members so that one body creates both buttons. Each
    // width is measured at the bold 16 px of the checked state, so the text still fits when a
    // button becomes checked.
    for (QPushButton **button : {&allButton, &installedButton}) {
        const QString text = button == &allButton ? tr("All Games") : tr("Installed");
        *button = new QPushButton(text, innerFrame);
        (*button)->setCheckable(true);
        (*button)->setFixedSize(static_cast<int>(getTextWidth(text, 16, true)) + 30, FilterInnerHeight);
        (*button)->setCursor(Qt::PointingHandCursor);
        (*button)->setStyleSheet(style);
        group->addButton(*button);
        innerRow->addWidget(*button);
        innerWidth += (*button)->width();
        // Queued, so the grid is rebuilt from the event loop after the click has been fully
        // handled. Clicking the button that is already checked also emits clicked, and so
        // refreshes the grid again.
        connect(*button, &QPushButton::clicked, this, &KivOverwolfGameFilterFrame::filterChanged, Qt::QueuedConnection);
    }
    // setChecked does not emit clicked, so no filterChanged is sent during construction.
    allButton->setChecked(true);
    // Exact because the inner row has no spacing or margins.
    innerFrame->setFixedWidth(innerWidth);
    row->addWidget(innerFrame, 0, Qt::AlignVCenter);
    row->addStretch();

    search = new KivOverwolfSearchLineEdit(tr("Search"), tr("Enter A Game Name"), this);
    search->setFixedHeight(FilterHeight);
    connect(search, &KivOverwolfSearchLineEdit::searchTextChanged, this, &KivOverwolfGameFilterFrame::filterChanged);
    row->addWidget(search);
}

bool KivOverwolfGameFilterFrame::isInstalledOnly() const
{
    return installedButton->isChecked();
}

QString KivOverwolfGameFilterFrame::searchText() const
{
    return search->text();
}

void KivOverwolfGameFilterFrame::checkFilterChanged()
{
    emit filterChanged();
}

// A click on an empty part of the bar takes the keyboard focus away from the search field.
void KivOverwolfGameFilterFrame::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    setFocus(Qt::OtherFocusReason);
}

// The tile keeps the pointer without owning the game, so it must not be used after the store is
// gone.
KivOverwolfGameShortcut::KivOverwolfGameShortcut(Tavrimel::KivOverwolfGameInfo *gameInfo, QWidget *parent)
    : KivAppHoverFrame(parent), gameInfo(gameInfo)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Maps a game name to its picture's resource name: "A: B" becomes "A^ B". It works on a copy
// because replace() changes the string in place.
QString KivOverwolfGameShortcut::pictureName(const QString &gameName)
{
    return QString(gameName).replace(QLatin1Char(':'), QLatin1Char('^'));
}

void KivOverwolfGameShortcut::onHoverChanged(bool)
{
    update();
}

// Reacts to every mouse button. The editor gets the store's own game object and lives on the stack
// while exec runs.
void KivOverwolfGameShortcut::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    KivOverwolfGameEditDialog editor(gameInfo);
    editor.exec(this);
}

void KivOverwolfGameShortcut::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(tile, QColor(143, 167, 255, 52));
    if (isHovered()) {
        // The pen is centred on the widget's edge, so only its inner 2 px show, within the 4 px
        // border around the picture.
        painter.setPen(QPen(Qt::white, 4));
        painter.drawPath(tile);
    }

    const QRectF picture = pictureRect(rect());
    QPainterPath pictureShape;
    // The rectangle over the lower half squares off the bottom corners. It overlaps the rounded
    // shape, and the default odd-even rule would turn that overlap into a hole.
    pictureShape.setFillRule(Qt::WindingFill);
    pictureShape.addRoundedRect(picture, 8, 8);
    pictureShape.addRect(picture.adjusted(0, picture.height() / 2, 0, 0));
    // Limits the clip to the picture; the name and arrow lie below it and would otherwise be cut
    // away.
    painter.save();
    painter.setClipPath(pictureShape);
    // An empty source rectangle means the whole pixmap. If there is no picture for the name,
    // nothing is drawn and the tile's background shows.
    painter.drawPixmap(picture, QPixmap(QStringLiteral(":/games/logos/games/%1_bg.png").arg(pictureName(gameInfo->getGameName()))),
                       QRectF());
    painter.restore();

    if (gameInfo->isInstalled()) {
        const QString badge = tr("Installed");
        const double textHeight = getTextHeight(14, true);
        const QRectF badgeRect(picture.x() + 8, picture.y() + 8, getTextWidth(badge, 14, true) + 16, textHeight + 8);
        QPainterPath badgeShape;
        badgeShape.addRoundedRect(badgeRect, badgeRect.height() / 3, badgeRect.height() / 3);
        painter.fillPath(badgeShape, QColor(0, 0, 0, 205));
        painter.setFont(getAppFont(14, QFont::Bold));
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }

    // The strip below the picture, ending 4 px above the tile's bottom edge. For a 265 x 195 tile
    // it starts at y = 128 and is 63 px high; the name gets its width of 233 less 32 for the
    // arrow.
    const QRectF area(picture.left() + 12, picture.bottom(), picture.width() - 24, height() - 4 - picture.bottom());
    painter.drawPixmap(QRectF(area.right() - 30, area.top() + (area.height() - 30) / 2 + 1, 30, 30),
                       QPixmap(QStringLiteral(":/overwolf/images/overwolf/arrow_right.png")), QRectF());
    const QRectF nameArea = area.adjusted(0, 0, -32, 0);
    QString wrapped;
    double pixels = 14;
    // Shrinks the font a pixel at a time until the wrapped name is lower than the strip. The wrap
    // comes first in the condition, so wrapped always belongs to the final size; the limit of 1
    // ends the loop for a name that never fits.
    while (wrapText(gameInfo->getGameDisplayName(), pixels, nameArea.width(), true, false, wrapped).height()
               >= nameArea.height()
           && pixels > 1)
        pixels -= 1;
    painter.setFont(getAppFont(pixels, QFont::Bold));
    painter.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, wrapped);
}

KivOverwolfOptionFrame::KivOverwolfOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                               QWidget *parent)
    : KivThirdPartyOptionFrame(interfaceInfo, parent)
{
}

// Tiles left out of the grid have no parent.
KivOverwolfOptionFrame::~KivOverwolfOptionFrame()
{
    // Tiles still in the grid are deleted here too. That is no double delete, since a child widget
    // removes itself from its parent when destroyed and gamesFrame is still alive at this point.
    qDeleteAll(shortcuts);
}

int KivOverwolfOptionFrame::maxSideMargin()
{
    return 20;
}

QString KivOverwolfOptionFrame::description()
{
    return tr("Overwolf was built to unite in-game creators everywhere. Made for creators by creators.");
}

QString KivOverwolfOptionFrame::guideTitle()
{
    return tr("如何链接Overwolf？");
}

QStringList KivOverwolfOptionFrame::guideSteps()
{
    return {};
}

QString KivOverwolfOptionFrame::helpButtonText()
{
    return tr("如何链接Overwolf");
}

QString KivOverwolfOptionFrame::downloadLinkText()
{
    return tr("Download");
}

// The store has to be loaded before this runs, because tiles are created only here. They start
// without a parent or a place; refreshGameDiaplay puts them in the grid on a resize or a filter
// change.
void KivOverwolfOptionFrame::initUI()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(30);
    layout->setContentsMargins(0, 10, 0, 20);

    titleFrame = new KivOverwolfOptionTitleFrame(title(), description(), this);
    titleFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleFrame->setFixedHeight(TitleFrameHeight);
    connect(titleFrame, &KivOverwolfOptionTitleFrame::btnDownloadClicked, this, &KivOverwolfOptionFrame::onBtnDownloadClicked);
    layout->addWidget(titleFrame, 0, Qt::AlignTop);

    createContentFrame();
    layout->addWidget(contentFrame);

    if (KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService()) {
        for (Tavrimel::KivOverwolfGameInfo *game : store->getGameInfos())
            shortcuts << new KivOverwolfGameShortcut(game);
    }
}

void KivOverwolfOptionFrame::createContentFrame()
{
    // The base call comes first, as the layout and widgets below are attached to contentFrame.
    KivThirdPartyOptionFrame::createContentFrame();
    auto *contentLayout = new QVBoxLayout(contentFrame);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    filterFrame = new KivOverwolfGameFilterFrame(contentFrame);
    connect(filterFrame, &KivOverwolfGameFilterFrame::filterChanged, this, &KivOverwolfOptionFrame::refreshGameDiaplay);
    contentLayout->addWidget(filterFrame);

    gamesScrollArea = new QScrollArea(contentFrame);
    styleOverwolfScrollArea(gamesScrollArea);
    // Has no parent until refreshGameDiaplay hands it to the scroll area, which then owns it.
    gamesFrame = new QFrame();
    gamesFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    gamesFrame->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    contentLayout->addWidget(gamesScrollArea);
}

// Expects search already trimmed and in upper case, as refreshGameDiaplay prepares it, and
// compares it with the upper-case display name. An empty search lets every name through.
bool KivOverwolfOptionFrame::isFilteredOut(const Tavrimel::KivOverwolfGameInfo *game, const QString &search) const
{
    if (filterFrame->isInstalledOnly() && !game->isInstalled())
        return true;
    return !search.isEmpty() && !game->getGameDisplayName().toUpper().contains(search);
}

void KivOverwolfOptionFrame::refreshGameDiaplay()
{
    // A resize can arrive before initUI has built the page.
    if (!gamesFrame || !layout())
        return;
    // Counts the left margin twice, so the left and right margins must stay equal.
    const int available = width() - 2 * layout()->contentsMargins().left() - 10;
    const int columns = std::max(MinColumns, available / ColumnWidth);
    // A row of n tiles has n - 1 gaps. If TileSpacing were 10, 1000 px and 4 columns would give
    // (1000 - 40 + 10) / 4 = 242 px per tile, and a height of 242 * 39 / 53 = 178.
    const int tileWidth = (available - TileSpacing * columns + TileSpacing) / columns;
    const int tileHeight = tileWidth * 39 / 53;

    if (!gameGridLayout) {
        gameGridLayout = new QGridLayout(gamesFrame);
        gameGridLayout->setContentsMargins(0, 0, 0, 0);
        gameGridLayout->setHorizontalSpacing(TileSpacing);
        gameGridLayout->setVerticalSpacing(TileSpacing);
        gameGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // All tiles are taken out before any is put back, so the remaining ones fill the cells without
    // holes. A widget without a parent counts as a window of its own, so tiles that stay out must
    // remain hidden.
    for (KivOverwolfGameShortcut *tile : qAsConst(shortcuts)) {
        gameGridLayout->removeWidget(tile);
        tile->hide();
        tile->setParent(nullptr);
    }
    const QString search = filterFrame->searchText().trimmed().toUpper();
    int index = 0;
    for (KivOverwolfGameShortcut *tile : qAsConst(shortcuts)) {
        if (isFilteredOut(tile->getGameInfo(), search))
            continue;
        tile->setFixedSize(tileWidth, tileHeight);
        gameGridLayout->addWidget(tile, index / columns, index % columns);
        tile->show();
        ++index;
    }
    // Rounds up: 9 tiles in 4 columns give 8 / 4 + 1 = 3 rows. With no match one row is kept, so
    // the frame never shrinks to nothing.
    const int rows = index > 0 ? (index - 1) / columns + 1 : 1;
    gamesFrame->setFixedSize(available, rows * (tileHeight + TileSpacing));
    // Done once, after the frame has its layout, which QScrollArea requires to be in place before
    // setWidget.
    if (gamesScrollArea->widget() != gamesFrame)
        gamesScrollArea->setWidget(gamesFrame);
}

void KivOverwolfOptionFrame::mousePressEvent(QMouseEvent *event)
{
    KivThirdPartyOptionFrame::mousePressEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void KivOverwolfOptionFrame::resizeEvent(QResizeEvent *event)
{
    KivThirdPartyOptionFrame::resizeEvent(event);
    // Column count and tile size both follow from the width, so the grid is laid out afresh.
    refreshGameDiaplay();
}

// Only creates the page object; its widgets wait for initContentFrame, when the store exists.
KivOverwolfOptionDialog::KivOverwolfOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *info,
                                                 IKivAppModeHolder *appMode)
    : KivCtrlFlagEditDialog(true, false, appMode), optionFrame(new KivOverwolfOptionFrame(info))
{
    setObjectName(QStringLiteral("KivOverwolfOptionDialog"));
}

// The order matters: the tiles inside optionFrame point at games held by the store, so the page
// goes first. Deleting it here also detaches it from any parent before the base class destroys its
// children.
KivOverwolfOptionDialog::~KivOverwolfOptionDialog()
{
    delete optionFrame;
    DisposeKivAppOverwolfCacheService();
}

QString KivOverwolfOptionDialog::title()
{
    return optionFrame->title();
}

// Steps depend on each other: the store is created and loaded first, because initUI makes its
// tiles from the store's games. The closing call passes on the initial device selection, without
// waiting for a change.
void KivOverwolfOptionDialog::initContentFrame()
{
    InitKivAppOverwolfCacheService();
    GetKivAppOverwolfCacheService()->loadCache();
    KivCtrlFlagEditDialog::initContentFrame();
    optionFrame->initUI();
    passSelectedIds();
}

int KivOverwolfOptionDialog::pageWidth()
{
    return OverwolfPageWidth;
}

QWidget *KivOverwolfOptionDialog::createSideWidget()
{
    return optionFrame;
}

int KivOverwolfOptionDialog::ctrlFlag()
{
    return static_cast<int>(optionFrame->ctrlFlag());
}

// The count is ignored; the full id list is read again instead.
void KivOverwolfOptionDialog::onDeviceSelectCountChanged(int)
{
    passSelectedIds();
}

void KivOverwolfOptionDialog::passSelectedIds()
{
    KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService();
    // Does nothing while the store or the device page is missing, so it may be called at any stage
    // of the dialog's life.
    if (!store || !devicesSelectPage())
        return;
    QStringList ids;
    devicesSelectPage()->getSelectedDeviceIds(ids);
    store->setSelectedDeviceIds(ids);
}

} // namespace TavrimelApp
