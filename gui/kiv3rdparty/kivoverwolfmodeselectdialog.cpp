/*
 * Shows the store's Overwolf modes as round logos in a grid and lets the user pick one. The dialog
 * works out its row count and size when constructed, but builds its widgets only when first shown.
 * Each logo keeps just a mode id and looks the mode up in the shared store whenever its picture is
 * refreshed. A click leaves exactly the clicked logo checked, and checkedModeId reads the choice
 * back from the logos, so the modeId given to the constructor only sets the initial check.
 */
#include "kivoverwolfmodeselectdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfmodedata.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

// The base starts with an empty logo path; refreshLogo sets the real one once modeId is stored.
KivOverwolfLogoCtrl::KivOverwolfLogoCtrl(const QString &modeId, int size, int mode)
    : KivAppLogoCtrl(QString(), size, mode), modeId(modeId)
{
    refreshLogo();
}

void KivOverwolfLogoCtrl::setModeId(const QString &id)
{
    modeId = id;
    refreshLogo();
}

// Looks the store up on every call instead of keeping a pointer to it. A missing store or an
// unknown id clears the logo.
void KivOverwolfLogoCtrl::refreshLogo()
{
    KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService();
    const Tavrimel::KivOverwolfModeData *mode = store ? store->getModeData(modeId) : nullptr;
    setLogo(mode ? QStringLiteral(":/overwolf/mode/logos/overwolfmode/%1.png").arg(mode->getModeLogo()) : QString());
}

void KivOverwolfLogoCtrl::paintCheckMark(QPainter *painter, const QRect &rect)
{
    // Drawn inside the logo's round clip: the outlines become a black and a white ring.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // Both pens are centred on the same ellipse and the clip hides their outer halves. That leaves
    // 6 px of black inside the edge with 3.5 px of white over it, so white must be drawn second.
    painter->setPen(QPen(Qt::black, 12));
    painter->drawEllipse(rect);
    painter->setPen(QPen(Qt::white, 7));
    painter->drawEllipse(rect);
    // For a 36 px logo, side is 24 / 3 * 2 = 16. QRect::center() rounds down to 17, so the + 1
    // puts the left edge at 17 - 8 + 1 = 10, with 10 px free on both sides.
    const int side = (rect.width() - 12) / 3 * 2;
    painter->drawPixmap(QRect(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1, side, side),
                        QPixmap(QStringLiteral(":/images/images/device_logo_added.png")));
}

QString KivOverwolfLogoCtrl::editIconPath()
{
    return QStringLiteral(":/images/images/scene_edit.png");
}

KivOverwolfModeSelectDialog::KivOverwolfModeSelectDialog(const QString &modeId)
    : modeId(modeId)
{
    if (KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService()) {
        const int modes = static_cast<int>(store->getModeDatas().size());
        // Rounds up to whole rows: 13 modes give (13 + 3) / 4 = 4 rows, while 12 or fewer stay at
        // MinRows.
        rows = std::max(static_cast<int>(MinRows), (modes + LogosPerRow - 1) / LogosPerRow);
    }
    // Must come after rows is set, as dialogSize() depends on it.
    setFixedSize(dialogSize());
}

KivOverwolfModeSelectDialog::~KivOverwolfModeSelectDialog() = default;

QString KivOverwolfModeSelectDialog::title()
{
    return tr("Toggle Mode");
}

int KivOverwolfModeSelectDialog::displayMode()
{
    return BesideParent;
}

// The chooser draws its own title bar.
bool KivOverwolfModeSelectDialog::showTitleBar()
{
    return false;
}

// Four logos need five gaps, counting both edges: 5 * 30 + 4 * 36 = 294 px wide. The 5 is
// LogosPerRow + 1 and has to change with it. Three rows give 108 + 120 + 50 = 278 px of height.
QSize KivOverwolfModeSelectDialog::dialogSize()
{
    return QSize(5 * GridSpacing + LogosPerRow * LogoSize, rows * LogoSize + (rows + 1) * GridSpacing + TitleHeight);
}

void KivOverwolfModeSelectDialog::onDialogShowing()
{
    // The layout marks the widgets as built, so showing the dialog again adds no second set of
    // logos.
    if (!layout())
        initCtrl();
}

void KivOverwolfModeSelectDialog::initCtrl()
{
    // The name has to be set before the style sheet, whose selector uses it to keep the background
    // and border off child frames.
    setObjectName(QStringLiteral("KivOverwolfModeSelectDialog"));
    setStyleSheet(QStringLiteral("QFrame#%1{background:rgb(12,13,20); border-radius:20px; border:1px solid "
                                 "rgba(209,219,255,76);}")
                      .arg(objectName()));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *titleFrame = new QFrame(this);
    titleFrame->setObjectName(QStringLiteral("titleFrame"));
    titleFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleFrame->setFixedHeight(TitleHeight);
    // Transparent, so that the chooser's rounded corners show above it.
    titleFrame->setStyleSheet(QStringLiteral("QFrame#%1{border-bottom:1px solid rgba(209,219,255,76);border-radius:0px; "
                                             "background:transparent;}")
                                  .arg(titleFrame->objectName()));
    auto *titleRow = new QHBoxLayout(titleFrame);
    titleRow->setContentsMargins(20, 0, 20, 0);
    titleRow->setSpacing(0);
    auto *titleLabel = newPlainLabel(title(), titleFrame);
    titleLabel->setStyleSheet(QStringLiteral("QFrame{font: 16px %1; font-weight:600; color:rgb(255,255,255); background:transparent;}")
                                  .arg(getAppFontFamilyQuoted()));
    titleRow->addWidget(titleLabel);
    closeButton = new QPushButton(titleFrame);
    closeButton->setFixedSize(36, 36);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/btn_close.png);"
                                              "background-color: transparent;}"));
    connect(closeButton, &QPushButton::clicked, this, &KivOverwolfModeSelectDialog::reject);
    titleRow->addWidget(closeButton);
    layout->addWidget(titleFrame);

    auto *grid = new QGridLayout();
    grid->setContentsMargins(GridSpacing, GridSpacing, GridSpacing, GridSpacing);
    grid->setHorizontalSpacing(GridSpacing);
    grid->setVerticalSpacing(GridSpacing);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (KivAppOverwolfCacheService *store = GetKivAppOverwolfCacheService()) {
        for (const Tavrimel::KivOverwolfModeData *mode : store->getModeDatas()) {
            auto *logo = new KivOverwolfLogoCtrl(mode->getModeId(), LogoSize, KivAppLogoCtrl::Selectable);
            // The logo's constructor takes no parent and the grid is not yet attached to the
            // dialog, so ownership is given here.
            logo->setParent(this);
            logo->setChecked(mode->getModeId() == modeId);
            connect(logo, &KivOverwolfLogoCtrl::clicked, this, &KivOverwolfModeSelectDialog::onLogoCtrlClicked);
            // The size before appending is the logo's own index: the fifth logo has index 4 and
            // goes to row 1, column 0.
            const int index = static_cast<int>(logoCtrls.size());
            grid->addWidget(logo, index / LogosPerRow, index % LogosPerRow);
            logoCtrls << logo;
        }
    }
    layout->addLayout(grid);
    layout->addStretch();
}

// Works like a radio group: clicking the checked logo keeps it checked. It relies on sender(), so
// a direct call, without a signal, would uncheck every logo.
void KivOverwolfModeSelectDialog::onLogoCtrlClicked()
{
    for (KivOverwolfLogoCtrl *logo : qAsConst(logoCtrls))
        logo->setChecked(logo == sender());
}

// Also empty before the first showing, when no logos exist yet.
QString KivOverwolfModeSelectDialog::checkedModeId() const
{
    for (const KivOverwolfLogoCtrl *logo : logoCtrls) {
        if (logo->isChecked())
            return logo->getModeId();
    }
    return QString();
}

} // namespace TavrimelApp
