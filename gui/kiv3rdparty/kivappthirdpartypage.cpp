/*
 * Builds a tab page on its first show and later passes a request for an option dialog to the card
 * that owns it. The constructors only store the needs that the cards will get. onPageShow runs
 * initUI once, which reads the plug-in list from the configuration, makes a card for each entry
 * and files it by control flag. showOptionDialog looks in that same map, so before the first show
 * it finds no card and does nothing.
 */
#include "kivappthirdpartypage.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivthirdpartyshortcut.h"
#include "tavrimelconfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace TavrimelApp {

KivAppThirdPartyPage::KivAppThirdPartyPage(QWidget *parent)
    : KivAppThirdPartyPage(parent, KivThirdPartyCardNeeds::ofRunMgr())
{
}

KivAppThirdPartyPage::KivAppThirdPartyPage(QWidget *parent, const KivThirdPartyCardNeeds &cardNeeds)
    : BaseMainWindowTabPage(QStringLiteral("PAGENAME_THIRDPARTY"), QObject::tr("Third Party"), parent),
      cardNeeds(cardNeeds)
{
}

void KivAppThirdPartyPage::onPageShow()
{
    // Every later show stops here; building again would double the labels and cards.
    if (uiBuilt)
        return;
    uiBuilt = true;
    initUI();
}

void KivAppThirdPartyPage::initUI()
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(30, 0, 30, 30);
    layout->addStretch();

    auto *title = new QLabel(tr("三方平台"), this);
    title->setStyleSheet(QStringLiteral("QLabel{font-Size:24px; font-weight:600;}"));
    title->setAlignment(Qt::AlignCenter);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title->setFixedHeight(36);
    layout->addWidget(title);

    auto *explanation = new QLabel(
        tr("The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be "
           "synchronized with specific actions in mainstream games to create an epic game experience and bring an "
           "amazing lighting atmosphere to your game room."),
        this);
    explanation->setStyleSheet(QStringLiteral("QLabel{font-Size:16px; font-weight:400; color:rgba(255,255,255,153)}"));
    explanation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explanation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    explanation->setFixedHeight(60);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    auto *cardFrame = new QFrame(this);
    cardFrame->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    cardFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *cardRow = new QHBoxLayout(cardFrame);
    cardRow->setSpacing(18);
    cardRow->setContentsMargins(48, 0, 48, 20);
    cardRow->addStretch();
    // Without plug-in settings the row holds just its two stretches, and the title and explanation
    // still show.
    if (const KivQtCommonLib::Kiv3rdpartyInterfacesSetting *plugins =
            KivQtCommonLib::TavrimelConfig::getInstance()->thirdPartyInterfacesSetting()) {
        for (const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin : plugins->interfaces()) {
            auto *card = new KivThirdPartyShortcut(plugin, cardFrame, cardNeeds);
            cardRow->addWidget(card, 0, Qt::AlignTop);
            // insert replaces the entry of an equal flag, so the earlier card stays visible in the
            // row but can no longer be reached through the map.
            m_cards.insert(plugin->ctrlflag, card);
        }
    }
    cardRow->addStretch();
    layout->addWidget(cardFrame);
    layout->addStretch();
}

void KivAppThirdPartyPage::showOptionDialog(int ctrlFlag)
{
    // Refused before the cast, which would turn -1 into the key 4294967295. For a flag without a
    // card, value() gives null and nothing opens.
    if (ctrlFlag < 0)
        return;
    if (KivThirdPartyShortcut *card = m_cards.value(static_cast<unsigned int>(ctrlFlag)))
        card->onBtnOptionClicked();
}

} // namespace TavrimelApp
