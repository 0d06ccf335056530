/*
 * Builds a light's tile once, in the constructor, and from then on fills it in through refresh().
 * The light's signals arrive at updateTavrimelInfo(), which looks the light up by id and passes it
 * to refresh(); an owner that already has the light can call refresh() directly. Style sheets and
 * the name are renewed only where the value differs from the one last shown, while forceRefresh
 * asks for a new fit of the name after a resize. Badge, name and state stay unfilled until the
 * first refresh.
 */
#include "kivdeviceshortcutctrl.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/tavrimeldevicelogoctrl.h"
#include "kivdevicelookup.h"
#include "kivdevicepowerswitchctrl.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int TipBelow = 4;
constexpr int MinNamePixelSize = 14;

} // namespace

KivDeviceShortcutCtrl::KivDeviceShortcutCtrl(const QString &lightId, QWidget *parent)
    : QFrame(parent)
    , id(lightId)
{
    // The card's style sheet selects the tile by this name. A plain QFrame selector would also hit
    // the labels inside, since QLabel is a QFrame.
    setObjectName(QStringLiteral("KivDeviceShortcutCtrl"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(TileHeight);
    setCursor(Qt::PointingHandCursor);
    // May be null: the tile is then still built, with an empty logo and without connections to the
    // light.
    TavrimelDeviceAppInfo *found = light();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *badgeRow = new QHBoxLayout();
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badge = new QLabel(tr("New"), this);
    badge->setStyleSheet(QStringLiteral("QLabel{font:12px %1; font-weight:500; color:rgb(32,26,34); background:rgb(255,188,109); "
                                        "border-top-left-radius:8px; border-bottom-right-radius:12px;}")
                             .arg(getAppFontFamilyQuoted()));
    // The text keeps its padding on the side it is aligned to.
    badge->setContentsMargins(isAppLangArabic() ? QMargins(0, 0, 8, 0) : QMargins(8, 0, 0, 0));
    badge->setFixedSize(static_cast<int>(getTextWidth(badge->text(), 12, true)) + 18, 24);
    // The side is already chosen by language; AlignAbsolute keeps Qt from mirroring it a second
    // time in a right-to-left layout.
    badge->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    badgeRow->addWidget(badge, 0, Qt::AlignLeft | Qt::AlignTop);
    badgeRow->addStretch();
    auto *badgeFrame = new QWidget(this);
    // The fixed height holds the row open while the badge is hidden, so the logo and name below do
    // not jump.
    badgeFrame->setFixedHeight(30);
    badgeFrame->setLayout(badgeRow);
    column->addWidget(badgeFrame);

    auto *grid = new QGridLayout();
    grid->setContentsMargins(20, 0, 20, 20);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    logo = found ? new TavrimelDeviceLogoCtrl(found->getLogoOnline(), found->getLogoOffline(), this)
                 : new TavrimelDeviceLogoCtrl(QString(), QString(), this);
    logo->setFixedSize(72, 72);
    grid->addWidget(logo, 0, 0, 2, 1);
    name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // With Ignored a long name cannot widen the tile: the grid sets the label's width and
    // updateName() fits the text to it.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(name, 0, 1);
    auto *stateRow = new QHBoxLayout();
    stateRow->setContentsMargins(0, 0, 0, 0);
    stateRow->setSpacing(2);
    offline = new QLabel(this);
    offline->setFixedSize(14, 14);
    offline->setStyleSheet(QStringLiteral("border-image: url(:/images/images/device_icon_offline.png); background:transparent;"));
    stateRow->addWidget(offline);
    state = new QLabel(this);
    state->setTextFormat(Qt::PlainText);
    state->setFixedHeight(14);
    stateRow->addWidget(state);
    stateRow->addStretch();
    grid->addLayout(stateRow, 1, 1, Qt::AlignTop);
    power = new KivDevicePowerSwitchCtrl(id, false);
    grid->addLayout(power, 2, 0, 1, 2);
    power->initUI();
    // The toggles were made without a parent; adding the grid to the tile's own layout makes the
    // tile their parent.
    column->addLayout(grid);
    column->addStretch();

    if (found) {
        // Queued, so a refresh runs from the event loop after the code that raised the signal has
        // finished, not in the middle of it.
        connect(found, &TavrimelDeviceAppInfo::actionInfoChanged, this, &KivDeviceShortcutCtrl::updateTavrimelInfo,
                Qt::QueuedConnection);
        connect(found, &TavrimelDeviceAppInfo::connectedStatusChanged, this, &KivDeviceShortcutCtrl::updateTavrimelInfo,
                Qt::QueuedConnection);
    }
}

KivDeviceShortcutCtrl::~KivDeviceShortcutCtrl()
{
    // Set first, so that a call to refresh() during the teardown changes nothing.
    destroying = true;
    if (TavrimelDeviceAppInfo *found = light())
        disconnect(found, nullptr, this, nullptr);
    // Must come while the name label still exists; the child widgets are deleted after this body,
    // by the base class.
    KivAppToolTip::removeTip(name);
}

TavrimelDeviceAppInfo *KivDeviceShortcutCtrl::light() const
{
    return findReadyDeviceAppInfo(id);
}

uint16_t KivDeviceShortcutCtrl::internalId() const
{
    const TavrimelDeviceAppInfo *found = light();
    return found ? found->getTavrimelInfo().getId() : 0;
}

bool KivDeviceShortcutCtrl::isNewAdded() const
{
    const TavrimelDeviceAppInfo *found = light();
    return found && found->isNewAdded();
}

bool KivDeviceShortcutCtrl::isConnected() const
{
    const TavrimelDeviceAppInfo *found = light();
    return found && found->isConnected();
}

void KivDeviceShortcutCtrl::updateTavrimelInfo()
{
    refresh(destroying ? nullptr : light());
}

// The order matters: all comparisons with the last values come before `styled` is set, and the
// signal goes out at the very end.
void KivDeviceShortcutCtrl::refresh(TavrimelDeviceAppInfo *found)
{
    if (!found || destroying)
        return;
    badge->setVisible(found->isNewAdded());

    const bool online = found->isConnected();
    const bool powered = found->isPowerOn();
    const bool lit = online && powered;
    // A style sheet on the tile polishes its children again too, so it is set only when `lit`
    // changes. A light that is powered but off-line counts as unlit and gets the darker card,
    // alpha 102 in place of 76.
    if (!styled || lit != lastLit) {
        KIV_LOG_DEBUG(QStringLiteral("device[%1] updateStyleSheet [power:%2] [connected:%3]")
                          .arg(found->getDisplayName())
                          .arg(int(powered))
                          .arg(int(online)));
        lastLit = lit;
        QString card = QStringLiteral("background:rgba(31,35,44,%1); border-radius: 12px;").arg(lit ? 76 : 102);
        if (lit)
            card += QStringLiteral("border-image: url(:/images/images/device_shortcut.png);");
        setStyleSheet(QStringLiteral("QFrame#%1{%2}QFrame#%1:hover{background:rgba(49,53,68,153);}").arg(objectName(), card));
    }

    const QString fullName = found->getDisplayName();
    if (forceRefresh || fullName != lastFullName)
        updateName(fullName);

    const QString status = found->getStatusText();
    // An Arabic state keeps its own direction, as on the toggles below it.
    if (getAppDirectedText(status) != state->text()) {
        state->setText(getAppDirectedText(status));
        // Measured at 13 px, the size in the style sheet below; keep the two equal.
        state->setFixedWidth(static_cast<int>(getTextWidth(status, 13)));
    }
    // Before the first refresh lastOnline is false. For an off-line light the comparison alone
    // would see no change, and the label would miss its red style and the listeners their first
    // signal; !styled covers that.
    const bool onlineChanged = !styled || online != lastOnline;
    if (onlineChanged) {
        lastOnline = online;
        state->setStyleSheet(QStringLiteral("QLabel{font:13px %1; background:transparent; font-weight:400; color:%2;}")
                                 .arg(getAppFontFamilyQuoted(),
                                      online ? QStringLiteral("rgba(255,255,255,153)") : QStringLiteral("rgb(228,63,105)")));
        offline->setVisible(!online);
    }
    logo->setConnected(online);
    logo->setPowered(powered);
    power->updateButtons(found);
    styled = true;
    // Before the layout has sized the label, the name is shown unfitted at 16 px; the flag stays
    // set so that the next refresh fits it.
    forceRefresh = !isNameLaidOut();
    if (onlineChanged)
        emit shownOnlineChanged();
}

bool KivDeviceShortcutCtrl::isNameLaidOut() const
{
    // The name is fitted to the label's width, known once the tile has been laid out.
    return name->testAttribute(Qt::WA_Resized);
}

void KivDeviceShortcutCtrl::updateName(const QString &fullName)
{
    lastFullName = fullName;
    const QMargins margins = name->contentsMargins();
    // Leaves 10 px spare: a 210 px label without margins gives the text 200.
    const double width = name->width() - margins.left() - margins.right() - 10;
    const bool laidOut = isNameLaidOut();
    // The size is fitted from 16 px but does not go below 14. If the fit gave 12, the name would
    // stand at 14 and be shortened by the next line.
    const double size = laidOut ? qMax<double>(getFitFontPixelSize(fullName, 16, width, true), MinNamePixelSize) : 16;
    const QString shown = laidOut ? getElidedText(fullName, size, width, true) : fullName;
    const QString style = QStringLiteral("QLabel{font:%1px %2; background:transparent; font-weight:600;}")
                              .arg(QString::number(size), getAppFontFamilyQuoted());
    // A new style sheet polishes the label again: only for a new size.
    if (name->styleSheet() != style)
        name->setStyleSheet(style);
    setPlainLabelText(name, shown);
    // The tip gives the full name only while it is cut; when a wider tile has room for all of it,
    // the old tip is removed.
    if (shown != fullName)
        KivAppToolTip::showTip(name, fullName, TipBelow);
    else
        KivAppToolTip::removeTip(name);
}

void KivDeviceShortcutCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The mark is cleared before the signal, so listeners already find the light no longer new.
    // The badge itself goes at the next refresh. clicked is emitted even when the light is not
    // found.
    if (TavrimelDeviceAppInfo *found = light())
        found->setNewAdded(false);
    emit clicked(id);
}

void KivDeviceShortcutCtrl::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Only marks the name for a new fit; the text stays as it is until the next refresh().
    forceRefresh = true;
}

} // namespace TavrimelApp
