/*
 * Builds the dialog in which one game's events are switched on or off and tied to modes. The rows
 * hold the working state: one is made for each event with a stored mode, and the user's clicks,
 * Select All and the mode chooser change only the rows. onSearchTextChanged lays the rows out
 * again after a new search, a resize or an import, and ends by refreshing the Select All box.
 * isChanged, saveChanges and recoverChanges compare the rows with the stored values each time, so
 * there is no separate changed flag to maintain.
 */
#include "kivoverwolfgameeditdialog.h"

#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfcontrols.h"
#include "kivoverwolfgameinfo.h"
#include "kivoverwolfmodedata.h"
#include "kivoverwolfmodeselectdialog.h"
#include "kivoverwolfoptiondialog.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivlightcommandbuilder.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {
constexpr int LogoSide = 120;
constexpr int EventButtonHeight = 40;

QString gamePicture(const QString &gameName, const QString &suffix)
{
    // A picture name of "abc" with the suffix "logo.png" gives ":/games/logos/games/abc_logo.png".
    return QStringLiteral(":/games/logos/games/%1_%2").arg(KivOverwolfGameShortcut::pictureName(gameName), suffix);
}

// Gives null when there is no cache service, so callers test one pointer for both that and a
// missing mode. They only read the result and do not own it.
const Tavrimel::KivOverwolfModeData *storedMode(int gameId, const QString &event)
{
    KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService();
    return store ? store->getGameEventModeData(gameId, event) : nullptr;
}
} // namespace

KivOverwolfGameEditTitleFrame::KivOverwolfGameEditTitleFrame(const QString &gameName, const QString &gameDisplayName,
                                                             QWidget *parent)
    : QFrame(parent), gameName(gameName), gameDisplayName(gameDisplayName)
{
}

void KivOverwolfGameEditTitleFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF banner(0, 0, width(), BannerHeight);
    const QPixmap picture(gamePicture(gameName, QStringLiteral("title.jpg")));
    if (!picture.isNull()) {
        // The picture keeps its proportions: its middle part fills the banner.
        const double sourceWidth = std::max(picture.width() - 4.0, 1.0);
        // For a banner of 800 by 300 and a picture of 1604 by 900, the source is 1600 wide and
        // 1600 * 300 / 800 = 600 high, taken from y = 150. Starting at x = 2 drops two pixels at
        // each side. The picture's own height is the upper limit.
        const double sourceHeight = std::min<double>(picture.height(), sourceWidth * banner.height() / banner.width());
        painter.drawPixmap(banner, picture, QRectF(2, (picture.height() - sourceHeight) / 2, sourceWidth, sourceHeight));
    }
    // The gradient reaches its darkest colour at 270 of the 300 px and keeps it from there down,
    // so the white text and buttons near the lower edge stand out.
    QLinearGradient shade(0, 0, 0, BannerHeight * 0.9);
    shade.setColorAt(0, QColor(153, 153, 153, 36));
    shade.setColorAt(1, QColor(0, 0, 0, 230));
    painter.fillRect(banner, shade);

    // 300 / 3 - 120 is negative, so with the present constants the minimum of 30 decides: the logo
    // spans 30 to 150 and the name starts at 160.
    const QRectF logo((width() - LogoSide) / 2.0, std::max(BannerHeight / 3 - LogoSide, 30), LogoSide, LogoSide);
    painter.save();
    QPainterPath circle;
    circle.addEllipse(logo);
    painter.setClipPath(circle);
    painter.drawPixmap(logo, QPixmap(gamePicture(gameName, QStringLiteral("logo.png"))), QRectF());
    // Lifts the circular clip. Without this the outer half of the ring and the game's name would
    // be cut off.
    painter.restore();
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(logo);

    painter.setFont(getAppFont(36, QFont::Bold));
    painter.drawText(QRectF(0, logo.bottom() + 10, width(), 60), Qt::AlignHCenter | Qt::AlignTop, gameDisplayName);
}

KivOverwolfEventSelectCtrl::KivOverwolfEventSelectCtrl(const QString &eventId, const QString &modeId)
    : event(eventId), mode(modeId)
{
    setObjectName(QStringLiteral("KivOverwolfEventSelectCtrl"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(RowHeight);
    // A row starts hidden and without a parent; onSearchTextChanged shows it once the grid has
    // taken it.
    setVisible(false);
    setCursor(Qt::PointingHandCursor);
    // The object name in the selector limits the background to the row itself. A plain QFrame rule
    // would also match the label, since QLabel is a QFrame.
    setStyleSheet(QStringLiteral("QFrame#%1{border-radius:12px;background:rgba(143, 167, 255, 51);}"
                                 "QFrame#%1:hover{background:rgba(143,167,255,102);}")
                      .arg(objectName()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 2, 18, 2);
    row->setSpacing(18);

    logoCtrl = new KivOverwolfLogoCtrl(modeId, 44, KivAppLogoCtrl::Editable);
    logoCtrl->setParent(this);
    connect(logoCtrl, &KivOverwolfLogoCtrl::clicked, this, &KivOverwolfEventSelectCtrl::onLogoCtrlClicked);
    row->addWidget(logoCtrl);

    label = newPlainLabel(eventId, this);
    // Keeps an event name that contains markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel{background:transparent; color:rgb(255,255,255);font:14px %1; "
                                        "font-weight:600;}")
                             .arg(getAppFontFamilyQuoted()));
    row->addWidget(label);

    const QString previewText = tr("预览");
    previewButton = new KivOverwolfButton(QStringLiteral(":/overwolf/images/overwolf/btn_preview.png"), previewText, this);
    // 19 is the icon's side at height 38 and 56 covers the gap and the side space. The button's
    // paintEvent takes off the icon and 50, which leaves the text's width plus 6, so the text has
    // room at 14 px.
    previewButton->setFixedSize(static_cast<int>(getTextWidth(previewText, 14, true)) + 19 + 56, 38);
    previewButton->setCornerRadius(19);
    connect(previewButton, &KivOverwolfButton::clicked, this, &KivOverwolfEventSelectCtrl::onBtnPreviewClicked);
    row->addWidget(previewButton);

    checkBox = new KivAppCheckBox(false, 24, this);
    connect(checkBox, &KivAppCheckBox::clicked, this, &KivOverwolfEventSelectCtrl::onCheckBoxClicked);
    row->addWidget(checkBox);
}

void KivOverwolfEventSelectCtrl::setModeId(const QString &modeId)
{
    mode = modeId;
    logoCtrl->setModeId(modeId);
}

bool KivOverwolfEventSelectCtrl::isEventChecked() const
{
    return checkBox->isChecked();
}

void KivOverwolfEventSelectCtrl::setEventChecked(bool checked)
{
    checkBox->setChecked(checked);
}

void KivOverwolfEventSelectCtrl::onCheckBoxClicked()
{
    emit checkStateChanged();
}

// The press stays unaccepted, as the default handler leaves it. A press on the logo reaches
// here after the chooser it opened has closed: choosing a mode always enables the event.
void KivOverwolfEventSelectCtrl::mousePressEvent(QMouseEvent *pressEvent)
{
    QFrame::mousePressEvent(pressEvent);
    // The flag was set by onLogoCtrlClicked during this same press and is used up here. A box that
    // is already checked stays as it is and no signal goes out, as its state did not change.
    if (modeJustChosen) {
        modeJustChosen = false;
        if (checkBox->isChecked())
            return;
        checkBox->setChecked(true);
    } else {
        checkBox->setChecked(!checkBox->isChecked());
    }
    emit checkStateChanged();
}

void KivOverwolfEventSelectCtrl::onLogoCtrlClicked()
{
    KivOverwolfModeSelectDialog chooser(mode);
    chooser.exec(logoCtrl);
    const QString chosen = chooser.checkedModeId();
    // The row changes only in memory here; the store sees the new mode when saveChanges runs.
    if (chosen != mode)
        setModeId(chosen);
    // Set even when the same mode comes back, because the press that opened the chooser still goes
    // on to mousePressEvent, which would otherwise toggle the box.
    modeJustChosen = true;
}

void KivOverwolfEventSelectCtrl::onBtnPreviewClicked()
{
    KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService();
    // The mode is looked up by the row's current id, so a choice that has not been saved yet can
    // be previewed.
    const Tavrimel::KivOverwolfModeData *modeData = store ? store->getModeData(mode) : nullptr;
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (!modeData || !bridge)
        return;
    const KivLightCommandBuilder commands(*bridge);
    // The store needs no test of its own here: modeData could not be set without it.
    const QStringList selected = store->getSelectedDeviceIds();
    QList<TavrimelDeviceAppInfo *> lights;
    GetTavrimelDeviceAppInfoList(lights, true);
    for (const TavrimelDeviceAppInfo *light : qAsConst(lights)) {
        // A light gets the preview only if it is both selected in the store and connected; the
        // others are passed over silently.
        if (selected.contains(light->getDeviceId()) && light->isConnected())
            commands.previewParam(*light, *modeData);
    }
}

// The dialog borrows gameInfo: it neither tests it for null nor deletes it, so the object must be
// valid for as long as the dialog is in use.
KivOverwolfGameEditDialog::KivOverwolfGameEditDialog(Tavrimel::KivOverwolfGameInfo *gameInfo)
    : KivAppEditDialog(true, false), gameInfo(gameInfo)
{
    setObjectName(QStringLiteral("KivOverwolfGameEditDialog"));
}

// Rows left out of the grid have no parent.
KivOverwolfGameEditDialog::~KivOverwolfGameEditDialog()
{
    // The list owns the rows. Deleting them here is also right for those in the grid, since a
    // destroyed child leaves its parent's list before the parent cleans up.
    qDeleteAll(eventRows);
}

QString KivOverwolfGameEditDialog::title()
{
    return QStringLiteral("Overwolf / %1").arg(gameInfo->getGameDisplayName());
}

void KivOverwolfGameEditDialog::initContentFrame()
{
    KivAppEditDialog::initContentFrame();
    auto *layout = new QVBoxLayout(kivContentFrame);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(0);
    // The title comes first both for its place at the top and because it creates searchEdit and
    // selectAllBox. onSearchTextChanged tests only eventsFrame, which buildEventRows makes, before
    // it uses the search field.
    buildTitleFrame(layout);
    buildEventRows(layout);
}

void KivOverwolfGameEditDialog::buildTitleFrame(QVBoxLayout *layout)
{
    titleFrame = new KivOverwolfGameEditTitleFrame(gameInfo->getGameName(), gameInfo->getGameDisplayName(), kivContentFrame);
    titleFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleFrame->setFixedHeight(TitleFrameHeight);
    auto *titleLayout = new QVBoxLayout(titleFrame);
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the 40 px row of controls to the bottom. In a frame 320 high it spans 280
    // to 320, half over the lower edge of the 300 px banner.
    titleLayout->addStretch();
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    row->setContentsMargins(30, 0, 30, 0);

    const QString importText = tr("import");
    const QString exportText = tr("Export");
    // Both buttons take the width of the longer text plus 80, but at least 138: a longest text of
    // 70 gives 150, one of 40 gives 138. This keeps them equal in every translation.
    const int buttonWidth = std::max(
        static_cast<int>(std::max(getTextWidth(importText, 14, true), getTextWidth(exportText, 14, true))) + 80, 138);
    importButton = new KivOverwolfButton(QStringLiteral(":/overwolf/images/overwolf/btn_import.png"), importText, titleFrame);
    exportButton = new KivOverwolfButton(QStringLiteral(":/overwolf/images/overwolf/btn_export.png"), exportText, titleFrame);
    for (KivOverwolfButton *button : {importButton, exportButton}) {
        button->setFixedSize(buttonWidth, EventButtonHeight);
        button->setCornerRadius(EventButtonHeight / 2);
    }
    connect(importButton, &KivOverwolfButton::clicked, this, &KivOverwolfGameEditDialog::onBtnImportClicked);
    connect(exportButton, &KivOverwolfButton::clicked, this, &KivOverwolfGameEditDialog::onBtnExportClicked);
    row->addWidget(importButton);
    row->addSpacing(10);
    row->addWidget(exportButton);
    row->addSpacing(10);

    searchEdit = new KivOverwolfSearchLineEdit(tr("Search"), tr("Enter A Event Name"), titleFrame);
    connect(searchEdit, &KivOverwolfSearchLineEdit::searchTextChanged, this, &KivOverwolfGameEditDialog::onSearchTextChanged);
    row->addWidget(searchEdit);
    row->addStretch();

    auto *selectAllLabel = new QLabel(tr("Select All"), titleFrame);
    selectAllLabel->setFixedHeight(EventButtonHeight);
    selectAllLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    selectAllLabel->setStyleSheet(QStringLiteral("QLabel{font-size:16px; font-weight:600; color:rgb(123,148,255);}"));
    row->addWidget(selectAllLabel);
    selectAllBox = new KivAppCheckBox(false, 24, titleFrame);
    connect(selectAllBox, &KivAppCheckBox::clicked, this, &KivOverwolfGameEditDialog::onChkSelectAllClicked);
    row->addWidget(selectAllBox);
    titleLayout->addLayout(row);
    layout->addWidget(titleFrame);
}

void KivOverwolfGameEditDialog::buildEventRows(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(30, 18, 30, 18);
    eventsScrollArea = new QScrollArea(kivContentFrame);
    styleOverwolfScrollArea(eventsScrollArea);
    row->addWidget(eventsScrollArea);
    layout->addLayout(row);

    eventsFrame = new QFrame();
    eventsFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    eventsFrame->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    eventGridLayout = new QGridLayout(eventsFrame);
    eventGridLayout->setHorizontalSpacing(10);
    eventGridLayout->setVerticalSpacing(10);
    eventGridLayout->setContentsMargins(0, 0, 0, 0);
    eventGridLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const QString &event : gameInfo->getEventNames(false)) {
        // An event without a stored mode gets no row, so it is also left out of search, transfer,
        // saving and recovery.
        const Tavrimel::KivOverwolfModeData *mode = storedMode(gameInfo->getGameId(), event);
        if (!mode)
            continue;
        auto *eventRow = new KivOverwolfEventSelectCtrl(event, mode->getModeId());
        eventRow->setEventChecked(gameInfo->isEventEnabled(event));
        connect(eventRow, &KivOverwolfEventSelectCtrl::checkStateChanged, this, &KivOverwolfGameEditDialog::updateChkSelectAll);
        // The row is not in the grid yet. It stays without a parent until onSearchTextChanged
        // places it, which a resize triggers.
        eventRows << eventRow;
    }
    // The scroll area takes ownership of eventsFrame. It does not resize the frame by default, so
    // resizeEvent sets the frame's width and onSearchTextChanged its height.
    eventsScrollArea->setWidget(eventsFrame);
}

void KivOverwolfGameEditDialog::resizeEvent(QResizeEvent *event)
{
    KivAppEditDialog::resizeEvent(event);
    // A resize can arrive before initContentFrame has built the rows.
    if (!eventsFrame)
        return;
    // 60 is the left and right margin of 30 each around the scroll area. The row widths derive
    // from this width, so the layout has to run again afterwards.
    eventsFrame->setFixedWidth(std::max(width() - 60, 0));
    onSearchTextChanged();
}

void KivOverwolfGameEditDialog::onSearchTextChanged()
{
    if (!eventsFrame)
        return;
    // Both sides are upper-cased and the search is trimmed, so " kill " finds "DoubleKill".
    const QString search = searchEdit->text().trimmed().toUpper();
    // Two columns share the frame less one gap: a frame of 810 gives rows of (810 - 10) / 2 = 400.
    const int rowWidth = (eventsFrame->width() - eventGridLayout->horizontalSpacing()) / 2;
    int index = 0;
    for (KivOverwolfEventSelectCtrl *eventRow : qAsConst(eventRows)) {
        // Every row is taken out first, since one hidden row shifts the cells of all that follow.
        // A visible widget without a parent would be a window of its own, so the row is hidden
        // before its parent goes and shown only after the grid has it.
        eventGridLayout->removeWidget(eventRow);
        eventRow->hide();
        eventRow->setParent(nullptr);
        eventRow->setFixedWidth(std::max(rowWidth, 0));
        const bool shown = search.isEmpty() || eventRow->eventId().toUpper().contains(search);
        // Select All relies on this flag, so it must be set for hidden rows as well, before the
        // loop skips them.
        eventRow->setShownByFilter(shown);
        if (!shown)
            continue;
        // Cells fill from left to right: shown rows 0, 1 and 2 go to (0,0), (0,1) and (1,0). Only
        // shown rows advance the index, so the search leaves no holes.
        eventGridLayout->addWidget(eventRow, index / 2, index % 2);
        eventRow->show();
        ++index;
    }
    // Rounds up to full lines: 5 shown events need (5 - 1) / 2 + 1 = 3 lines, so the frame is (10
    // + 84) * 3 = 282 high. With no match one line's height remains.
    const int rows = index > 0 ? (index - 1) / 2 + 1 : 1;
    eventsFrame->setFixedHeight((eventGridLayout->verticalSpacing() + KivOverwolfEventSelectCtrl::RowHeight) * rows);
    // The search changes which rows count, so the box can change although no event was switched.
    updateChkSelectAll();
}

void KivOverwolfGameEditDialog::onChkSelectAllClicked()
{
    const bool on = selectAllBox->isChecked();
    for (KivOverwolfEventSelectCtrl *eventRow : qAsConst(eventRows)) {
        // Rows hidden by the search keep their state, so a search followed by Select All switches
        // just the matches.
        if (eventRow->isShownByFilter())
            eventRow->setEventChecked(on);
    }
}

void KivOverwolfGameEditDialog::updateChkSelectAll()
{
    if (!selectAllBox)
        return;
    // Rows hidden by the search do not count against the box. A game without any rows leaves it
    // unchecked.
    const bool allShownChecked = std::all_of(eventRows.cbegin(), eventRows.cend(), [](const KivOverwolfEventSelectCtrl *row) {
        return !row->isShownByFilter() || row->isEventChecked();
    });
    selectAllBox->setChecked(!eventRows.isEmpty() && allShownChecked);
}

QList<IKivOverwolfEventRow *> KivOverwolfGameEditDialog::transferRows() const
{
    QList<IKivOverwolfEventRow *> rows;
    // All rows are handed over, including those the search hides, so import and export do not
    // depend on the current search. The pointers remain owned by eventRows.
    for (KivOverwolfEventSelectCtrl *eventRow : eventRows)
        rows << eventRow;
    return rows;
}

void KivOverwolfGameEditDialog::onBtnImportClicked()
{
    KivOverwolfGameEventTransfer transfer(GetKivAppOverwolfCacheService(), fileChooser);
    // An import may alter the rows, so the layout and the Select All box are refreshed. Any other
    // result skips this.
    if (transfer.importSettings(this, gameInfo->getGameId(), transferRows())
        == KivOverwolfGameEventTransfer::ImportResult::Imported)
        onSearchTextChanged();
}

void KivOverwolfGameEditDialog::onBtnExportClicked()
{
    KivOverwolfGameEventTransfer transfer(GetKivAppOverwolfCacheService(), fileChooser);
    transfer.exportSettings(this, *gameInfo, transferRows());
}

bool KivOverwolfGameEditDialog::isChanged()
{
    const int gameId = gameInfo->getGameId();
    return std::any_of(eventRows.cbegin(), eventRows.cend(), [&](const KivOverwolfEventSelectCtrl *row) {
        if (row->isEventChecked() != gameInfo->isEventEnabled(row->eventId()))
            return true;
        const Tavrimel::KivOverwolfModeData *mode = storedMode(gameId, row->eventId());
        // When the stored mode can no longer be found, only the enabled flag can make the row
        // count as changed.
        return mode && mode->getModeId() != row->modeId();
    });
}

bool KivOverwolfGameEditDialog::saveChanges()
{
    const int gameId = gameInfo->getGameId();
    QMap<QString, QString> eventModes;
    QMap<QString, bool> eventEnables;
    for (const KivOverwolfEventSelectCtrl *row : qAsConst(eventRows)) {
        // Only differences from the stored settings are collected, so the update names just the
        // events the user altered. An event may appear in one map, in both or in neither.
        if (row->isEventChecked() != gameInfo->isEventEnabled(row->eventId()))
            eventEnables.insert(row->eventId(), row->isEventChecked());
        const Tavrimel::KivOverwolfModeData *mode = storedMode(gameId, row->eventId());
        if (mode && mode->getModeId() != row->modeId())
            eventModes.insert(row->eventId(), row->modeId());
    }
    // Nothing to write counts as success, even without a cache service. With changes pending, a
    // missing service makes the save fail.
    if (eventModes.isEmpty() && eventEnables.isEmpty())
        return true;
    KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService();
    return store && store->updateGameEventSettings(gameId, eventModes, eventEnables);
}

bool KivOverwolfGameEditDialog::recoverChanges()
{
    const int gameId = gameInfo->getGameId();
    for (KivOverwolfEventSelectCtrl *row : qAsConst(eventRows)) {
        const Tavrimel::KivOverwolfModeData *mode = storedMode(gameId, row->eventId());
        // Without a stored mode there is nothing to go back to, so the row keeps both its mode and
        // its checked state.
        if (!mode)
            continue;
        if (mode->getModeId() != row->modeId())
            row->setModeId(mode->getModeId());
        row->setEventChecked(gameInfo->isEventEnabled(row->eventId()));
    }
    updateChkSelectAll();
    return true;
}

} // namespace TavrimelApp
