/*
 * Lays out a dialog as a top frame with a close button above a content frame that subclasses fill.
 * The widgets are built when the dialog is first shown, not in the constructor, so virtual calls
 * reach the subclass. The order is fixed: top frame, close button, title bar, content frame, then
 * the subclass's content hooks. Page mode gets a low bar with a back arrow and the title,
 * side-panel mode a tall image header with the button at its far end.
 */
#include "kivappfunctiondialog.h"

#include "kivappfunctions.h"
#include "kivappplaintext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavrimelApp {

KivAppFunctionDialog::KivAppFunctionDialog(bool pageMode)
    : pageMode(pageMode)
{
}

// The close button and top area go before their parent, the top frame; a deleted child leaves its
// parent's list, so nothing is deleted twice. Pointers still null, as when the dialog was never
// shown, are harmless to delete.
KivAppFunctionDialog::~KivAppFunctionDialog()
{
    delete kivContentFrame;
    delete m_topAreaFrame;
    delete m_btnClose;
    delete kivTopFrame;
}

int KivAppFunctionDialog::displayMode()
{
    return pageMode ? FullWindow : SidePanel;
}

bool KivAppFunctionDialog::showTitleBar()
{
    return false;
}

QString KivAppFunctionDialog::dialogStyleSheet()
{
    return QStringLiteral("QFrame{background:rgb(61,80,95);}");
}

bool KivAppFunctionDialog::isPageMode() const
{
    return pageMode;
}

// The title bar builders paste this text into a style rule and put a border property right after
// it, so an override must end its text with a semicolon.
QString KivAppFunctionDialog::topFrameStyle()
{
    return pageMode ? QStringLiteral("background:rgb(0,0,0);")
                    : QStringLiteral("background:transparent; border-image: url(:/images/images/device_titleBack.png);");
}

void KivAppFunctionDialog::onDialogShowing()
{
    // Later shows keep the widgets of the first one, with whatever state they hold.
    if (m_built)
        return;
    m_built = true;
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);

    kivTopFrame = new QFrame(this);
    // The style sheets select this frame by its name, so the background stays on it and the frames
    // inside remain transparent.
    kivTopFrame->setObjectName(QStringLiteral("kivTopFrame"));
    kivTopFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Must run before the title bar builders, which style m_btnClose and place m_closeLayout; an
    // override has to leave both of them set.
    createCloseButton();
    if (pageMode)
        buildPageTitleBar();
    else
        buildSidePanelTitleBar();
    m_mainLayout->addWidget(kivTopFrame);

    kivContentFrame = new QFrame(this);
    kivContentFrame->setObjectName(QStringLiteral("kivContentFrame"));
    kivContentFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The rule with the object name outranks the plain QFrame rule, so in page mode the image
    // shows on this frame only and nested frames stay transparent.
    QString contentStyle = QStringLiteral("QFrame{background:transparent;}");
    if (pageMode)
        contentStyle += QStringLiteral("QFrame#%1{border-image: url(:/images/images/home_back.png); border-top-left-radius:0px; "
                                       "border-top-right-radius:0px;}")
                            .arg(kivContentFrame->objectName());
    kivContentFrame->setStyleSheet(contentStyle);
    m_mainLayout->addWidget(kivContentFrame);

    // These hooks come last because they need the finished frames and layouts: KivAppEditDialog
    // adds its button row to the top frame's layout or to m_mainLayout.
    initTopFrame();
    initContentFrame();
}

void KivAppFunctionDialog::createCloseButton()
{
    initDialogButtons();
}

void KivAppFunctionDialog::initTopFrame()
{
    initTopContent();
}

void KivAppFunctionDialog::initContentFrame()
{
    initDialogContent();
}

void KivAppFunctionDialog::initTopContent() {}

void KivAppFunctionDialog::initDialogContent() {}

void KivAppFunctionDialog::initDialogButtons()
{
    // The row has no parent yet; the title bar builder adds it to the top frame's layout, which
    // then owns it.
    m_closeLayout = new QHBoxLayout();
    m_closeLayout->setSpacing(10);
    m_closeLayout->setContentsMargins(0, 0, 0, 0);
    m_btnClose = new QPushButton(kivTopFrame);
    m_btnClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnClose->setFixedSize(40, 40);
    m_btnClose->setCursor(Qt::PointingHandCursor);
    // reject is virtual, so a subclass can ask about unsaved changes before the dialog closes.
    connect(m_btnClose, &QPushButton::clicked, this, &KivAppFunctionDialog::reject);
    m_closeLayout->addWidget(m_btnClose);
}

void KivAppFunctionDialog::buildPageTitleBar()
{
    kivTopFrame->setFixedHeight(68);
    kivTopFrame->setStyleSheet(QStringLiteral("QFrame#%1{%2 border-bottom-left-radius:0px; border-bottom-right-radius:0px;}"
                                              "QFrame{background:transparent;}")
                                   .arg(kivTopFrame->objectName(), topFrameStyle()));
    auto *layout = new QHBoxLayout(kivTopFrame);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->setSpacing(6);
    layout->setAlignment(Qt::AlignVCenter);
    m_btnClose->setStyleSheet(QStringLiteral("QPushButton{font: 20px %1; font-weight:600; color: rgba(225, 225, 225, 180); "
                                             "text-align:left;background-color: transparent; background-origin: content; "
                                             "background-position: center; background-repeat: no-repeat; padding-left: 2px; "
                                             "background-image: url(:/images/images/btn_narrow_left.png);}QPushButton:hover{"
                                             "background-color:rgba(255,255,255,25); border-radius:6px;}")
                                  .arg(getAppFontFamilyQuoted()));
    layout->addLayout(m_closeLayout);
    auto *titleLabel = newPlainLabel(title(), kivTopFrame);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font: 20px %1; font-weight:600; color:rgb(255,255,255); background:none;}")
                                  .arg(getAppFontFamilyQuoted()));
    titleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    titleLabel->setAlignment(Qt::AlignCenter);
    // Measured in bold at the style sheet's 20 px, so the label takes only the room of its text
    // and the stretch after it fills the rest of the bar.
    titleLabel->setFixedWidth(static_cast<int>(getTextWidth(title(), 20, true)));
    layout->addWidget(titleLabel);
    layout->addStretch();
}

void KivAppFunctionDialog::buildSidePanelTitleBar()
{
    kivTopFrame->setFixedHeight(280);
    // The first arg call fills %1 and %2 together and the second fills %3, which gives
    // border-top-right-radius:20px.
    kivTopFrame->setStyleSheet(QStringLiteral("QFrame#%1{%2border-top-right-radius:%3px;}QFrame{background:transparent;"
                                              "border-radius:0px;}")
                                   .arg(kivTopFrame->objectName(), topFrameStyle())
                                   .arg(20));
    auto *layout = new QVBoxLayout(kivTopFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_closeLayout->setContentsMargins(20, 20, 20, 0);
    // A stretch in front of the button pushes it to the far end of the row.
    m_closeLayout->insertStretch(0);
    // The 20 px radius is half of the 40 x 40 button, which makes it a circle.
    m_btnClose->setStyleSheet(QStringLiteral("QPushButton{background-image: url(%1);                          background-repeat: "
                                             "no-repeat; background-origin: content; background-position: center;              "
                                             "           background-color: rgba(75, 80, 101, 200); border-radius: 20px;}      "
                                             "                   QPushButton::hover{background-color: rgba(75, 80, 101, 100);}")
                                  .arg(QStringLiteral(":/images/images/btn_close.png")));
    layout->addLayout(m_closeLayout);
    // Takes what the 280 px header has left: the default close row uses 20 + 40 and the spacing 2,
    // so 218 px remain for subclasses.
    m_topAreaFrame = new QFrame(kivTopFrame);
    m_topAreaFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_topAreaFrame);
}

} // namespace TavrimelApp
