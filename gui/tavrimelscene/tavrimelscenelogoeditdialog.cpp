/*
 * Shows the image files under the resource folder :/scenelogo/logos/scene/ as a grid and keeps the
 * path of the one that was clicked. The widgets are built on the first show, so a logo set through
 * setSelectedLogo() before then appears checked. A logo click and the close button both end the
 * dialog with accept(), so a caller learns the choice from getSelectedLogo(); the close button
 * leaves that value as it was.
 */
#include "tavrimelscenelogoeditdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappplaintext.h"

#include <QDirIterator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int TitleHeight = 40;

} // namespace

TavrimelSceneLogoEditDialog::~TavrimelSceneLogoEditDialog()
{
    // The signals are cut first so that nothing a logo emits while it is being deleted reaches
    // this half-destroyed dialog. A deleted child leaves its parent, so the base destructor does
    // not free it again. closeButton is still null if the dialog was never shown, and deleting
    // null does nothing.
    for (KivAppLogoCtrl *logo : qAsConst(logoCtrls)) {
        disconnect(logo, nullptr, this, nullptr);
        delete logo;
    }
    logoCtrls.clear();
    delete closeButton;
}

QString TavrimelSceneLogoEditDialog::title()
{
    return tr("编辑情景图标");
}

int TavrimelSceneLogoEditDialog::displayMode()
{
    return FullWindow;
}

QString TavrimelSceneLogoEditDialog::dialogStyleSheet()
{
    return QStringLiteral("QFrame{background:rgba(0,0,0,225); border-radius:%1;}").arg(QStringLiteral("20px"));
}

// The height below the title is split into eight parts and capped: a dialog of 680 gives (680 -
// 40) / 8 = 80, while one of 1000 gives 120, cut to 105.
int TavrimelSceneLogoEditDialog::cellSizeFor(int dialogHeight)
{
    return std::min((dialogHeight - TitleHeight) / 8, MaxCellSize);
}

void TavrimelSceneLogoEditDialog::showEvent(QShowEvent *event)
{
    // closeButton doubles as the mark that build() has run. Later shows keep the same widgets and
    // the cell size measured at the first one.
    if (!closeButton)
        build();
    IAppDialogContent::showEvent(event);
}

void TavrimelSceneLogoEditDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    auto *titleLabel = newPlainLabel(title(), this);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font: 24px %1; font-weight:600; color:rgb(255,255,255); background:transparent;}")
                                  .arg(getAppFontFamilyQuoted()));
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleLabel->setFixedHeight(TitleHeight);
    // Qt mirrors AlignRight in a right-to-left layout; AlignAbsolute keeps the text at the real
    // right edge.
    if (isAppLangArabic())
        titleLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    titleRow->addWidget(titleLabel);
    closeButton = new QPushButton(this);
    closeButton->setFixedSize(TitleHeight, TitleHeight);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral("QPushButton{background-image:url(:/images/images/btn_close.png); background-repeat:"
                                              "no-repeat; background-position:center; background-color:transparent; border:0px;}"));
    connect(closeButton, &QPushButton::clicked, this, &TavrimelSceneLogoEditDialog::onBtnCloseClicked);
    titleRow->addWidget(closeButton);
    layout->addLayout(titleRow);

    auto *gridFrame = new QFrame(this);
    gridFrame->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    gridFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *grid = new QGridLayout(gridFrame);
    grid->setAlignment(Qt::AlignCenter);
    const int cell = cellSizeFor(height());
    grid->setHorizontalSpacing(static_cast<int>(cell * 0.4));
    grid->setVerticalSpacing(static_cast<int>(cell * 0.5));
    QDirIterator entries(QStringLiteral(":/scenelogo/logos/scene/"), QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // The iterator has no filter, so it also returns folders.
        if (!entries.fileInfo().isFile())
            continue;
        // Created without a parent; adding it to the grid makes gridFrame its parent.
        auto *logo = new KivAppLogoCtrl(path, cell, KivAppLogoCtrl::Selectable);
        logo->setChecked(path == selectedLogo);
        connect(logo, &KivAppLogoCtrl::clicked, this, &TavrimelSceneLogoEditDialog::onLogoClicked);
        const int index = logoCtrls.size();
        logoCtrls.append(logo);
        // Cells fill row by row: the eighth logo has index 7 and lands in row 1, column 1.
        grid->addWidget(logo, index / Columns, index % Columns);
    }
    layout->addWidget(gridFrame);
}

void TavrimelSceneLogoEditDialog::onBtnCloseClicked()
{
    accept();
}

void TavrimelSceneLogoEditDialog::onLogoClicked(bool checked)
{
    // sender() is null when the slot is called directly, and such a call changes nothing.
    auto *sender = qobject_cast<KivAppLogoCtrl *>(QObject::sender());
    if (!checked || !sender)
        return;
    selectedLogo = sender->logo();
    // Only logos with the chosen path stay checked, which clears the earlier choice.
    for (KivAppLogoCtrl *logo : qAsConst(logoCtrls))
        logo->setChecked(logo->logo() == selectedLogo);
    accept();
}

} // namespace TavrimelApp
