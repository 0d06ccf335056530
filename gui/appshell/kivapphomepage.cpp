/*
 * Builds the page's widgets when it is first shown, not in the constructor, then keeps the two
 * cards in proportion to the space left for them. The cards and scenes go on the left and the
 * device panel on the right; the cards are sized last, from the panel's width and the scenes
 * frame's height. From then on a resize of the page sizes the cards anew, and signals from the
 * panel and the scene strip are passed on to the cards or out of the page.
 */
#include "kivapphomepage.h"

#include "kivappshellparts.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptextroom.h"
#include "tavrimelappenums.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int JapaneseLangId = 1041;
// The More button's left and right padding, and a pixel on each side for rounding.
constexpr int MoreButtonPadding = 18 + 2 + 2;
constexpr int ScenesLabelHeight = 20;
constexpr int ScenesSpacing = 8;

} // namespace

KivAppHomePage::KivAppHomePage(QWidget *parent)
    : BaseMainWindowTabPage(QStringLiteral("PAGENAME_HOME"), tr("Home"), parent)
{
}

void KivAppHomePage::onPageShow()
{
    // Until the first show the getters for the parts, the label and the button return null. The
    // refresh below follows on every show, the first included.
    if (!m_built)
        build();
    invokeShellPart(m_sceneStrip, "refresh");
}

void KivAppHomePage::build()
{
    IKivAppShellParts *parts = appShellParts();
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *main = new QFrame(this);
    main->setObjectName(QStringLiteral("KivAppHomePage_Main"));
    main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(main);

    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(32, 2, 38, 20);
    // Together with the two later stretches this shares out the spare height above the cards,
    // between cards and scenes, and below the scenes.
    mainLayout->addStretch();
    auto *cards = new QHBoxLayout();
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(60);
    cards->addStretch();
    m_desktopCard = parts->createCaptureCard(CtrlFlagDesktopCapture, main);
    m_audioCard = parts->createCaptureCard(CtrlFlagAudioCapture, main);
    for (QWidget *card : {m_desktopCard, m_audioCard}) {
        if (card)
            cards->addWidget(card, 0, Qt::AlignTop | Qt::AlignHCenter);
    }
    cards->addStretch();
    mainLayout->addLayout(cards);
    mainLayout->addStretch();
    buildScenesFrame(main);
    mainLayout->addWidget(m_scenesFrame);
    mainLayout->addStretch();

    m_devicePanel = parts->createDevicePanel(this);
    if (m_devicePanel) {
        m_devicePanel->setFixedWidth(DevicePanelWidth);
        layout->addWidget(m_devicePanel, 0, Qt::AlignRight);
        // The panel is held as a plain QWidget, so signal and slot are named as text: the compiler
        // does not notice a rename that leaves these strings behind.
        connectShellPart(m_devicePanel, "deviceCountChanged()", this, "onDeviceCountChanged()");
    }
    // Must be set before resizeCards, which returns at once while it is false. Resizes before the
    // build were passed over, so this call gives the cards their first size.
    m_built = true;
    resizeCards();
}

void KivAppHomePage::buildScenesFrame(QFrame *parentFrame)
{
    m_scenesFrame = new QFrame(parentFrame);
    m_scenesFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(m_scenesFrame);
    layout->setSpacing(ScenesSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();

    auto *title = new QHBoxLayout();
    title->setSpacing(10);
    title->setContentsMargins(0, 0, 0, 0);
    const QString family = getAppFontFamilyQuoted();
    m_scenesLabel = new QLabel(tr("常用情景"), m_scenesFrame);
    m_scenesLabel->setStyleSheet(
        QStringLiteral("font: 24px %1; font-weight:%2; color: rgb(255, 255, 255); background-color: transparent;")
            .arg(family)
            .arg(AppHeadingFontWeight));
    setTextFixedHeight(m_scenesLabel, ScenesLabelHeight);
    // Without AlignAbsolute Qt would mirror AlignRight to the left in a right-to-left layout.
    if (isAppLangArabic())
        m_scenesLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    title->addWidget(m_scenesLabel);

    m_moreButton = new QPushButton(tr("More"), m_scenesFrame);
    m_moreButton->setFixedSize(moreButtonWidth(m_moreButton->text()), ScenesLabelHeight);
    m_moreButton->setLayoutDirection(Qt::RightToLeft);
    m_moreButton->setCursor(Qt::PointingHandCursor);
    m_moreButton->setStyleSheet(
        QStringLiteral("QPushButton{font: 16px %1; font-weight:600; color: rgba(225, 225, 225, 180); "
                       "text-align:right;background-color: transparent; background-origin: content; "
                       "background-position: right; padding-right: 2px; background-repeat: no-repeat; padding-left: "
                       "18px; background-image: url(:/images/images/btn_narrow_right_gray.png);}QPushButton:hover{color: "
                       "rgb(255, 255, 255);background-image: url(:/images/images/btn_narrow_right.png);}")
            .arg(family));
    connect(m_moreButton, &QPushButton::clicked, this, &KivAppHomePage::onMoreScene_clicked);
    // The button follows its heading in reading order: on its left in Arabic.
    title->insertWidget(isAppLangArabic() ? 0 : title->count(), m_moreButton);
    layout->addLayout(title);

    // The frame's height is summed by hand and then fixed, as cardSize subtracts it from the page.
    // With a label of 20 and a strip of 100 it is 20 + 8 + 100 = 128. The strip's height is read
    // once, so it must be set when the strip is created.
    int height = m_scenesLabel->height() + ScenesSpacing;
    m_sceneStrip = appShellParts()->createSceneStrip(m_scenesFrame);
    if (m_sceneStrip) {
        layout->addWidget(m_sceneStrip);
        connectShellPart(m_sceneStrip, "btnAddSceneClicked()", this, "onMoreScene_clicked()");
        height += m_sceneStrip->height();
    }
    m_scenesFrame->setFixedHeight(height);
}

int KivAppHomePage::moreButtonWidth(const QString &text)
{
    // The button grows past its size where a translation would be cut (the arrow's room beside it).
    const int textRoom = int(std::ceil(getTextWidth(text, 16, true))) + MoreButtonPadding;
    // A text 60 pixels wide needs 60 + 22 = 82 and gets it in either case; one of 40 needs 62 and
    // gets the minimum, 78 in Japanese and 68 elsewhere.
    return std::max(getAppLang() == JapaneseLangId ? 78 : 68, textRoom);
}

void KivAppHomePage::showOptionDialog(int ctrlFlag)
{
    if (ctrlFlag == CtrlFlagDesktopCapture)
        invokeShellPart(m_desktopCard, "needEditCapturer");
    else if (ctrlFlag == CtrlFlagAudioCapture)
        invokeShellPart(m_audioCard, "needEditCapturer");
}

// The More button and the strip's add button both end here, so the page's owner has one signal to
// follow.
void KivAppHomePage::onMoreScene_clicked()
{
    emit needShowMoreScenes();
}

void KivAppHomePage::onDeviceCountChanged()
{
    invokeShellPart(m_desktopCard, "updateBtnPlay");
    invokeShellPart(m_audioCard, "updateBtnPlay");
}

QSize KivAppHomePage::cardSize(int W, int H, int w, int s)
{
    // The width decides unless the card would then be too tall. With W 1600, w 440, H 900 and s
    // 150, b is 500 and needs a height of 684, but h is 614, so the card becomes 448 x 614. With H
    // 1000, h is 714 and the card is 500 x 684.
    const int b = (W - w - 160) / 2;
    const int h = H - s - 136;
    if (b * 26 / 19 > h)
        return QSize(h * 19 / 26, h);
    return QSize(b, b * 26 / 19);
}

void KivAppHomePage::resizeCards()
{
    // Before the build there is no scenes frame to measure.
    if (!m_built)
        return;
    const int panelWidth = m_devicePanel ? m_devicePanel->width() : 0;
    const QSize card = cardSize(width(), height(), panelWidth, m_scenesFrame->height());
    for (QWidget *widget : {m_desktopCard, m_audioCard}) {
        // On a page too small for the cards cardSize gives a negative side, which makes the size
        // invalid; the cards then keep the size they had.
        if (widget && card.isValid())
            widget->setFixedSize(card);
    }
}

void KivAppHomePage::resizeEvent(QResizeEvent *event)
{
    BaseMainWindowTabPage::resizeEvent(event);
    resizeCards();
}

} // namespace TavrimelApp
