/*
 * Builds the column of texts, content, help button and download link that a plug-in's option
 * dialog shows, and handles its clicks. The virtual hooks have plain defaults, mostly the
 * plug-in's title, and initUI reads them while it lays out the widgets. Side margins follow the
 * frame's width on each resize. A click on the help button runs the guide with the hooks' title
 * and steps, while the link opens the configured page once its address has passed a check.
 */
#include "kivthirdpartyoptionframe.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivqtlogger.h"
#include "kivthirdpartyoptionguidedialog.h"

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

const char *const TransparentFrameStyle = "QFrame{background: transparent; border-radius:0px;}";
constexpr int EnglishLangId = 1033;

} // namespace

KivThirdPartyOptionFrame::KivThirdPartyOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                                   QWidget *parent)
    : QFrame(parent), interfaceInfo(interfaceInfo)
{
    // An explicitly hidden child stays hidden when its parent is shown, so the frame needs a show
    // call of its own once it is ready.
    setVisible(false);
    setStyleSheet(QLatin1String(TransparentFrameStyle));
}

KivThirdPartyOptionFrame::~KivThirdPartyOptionFrame() = default;

QString KivThirdPartyOptionFrame::title() const
{
    return interfaceInfo ? interfaceInfo->title : QString();
}

unsigned int KivThirdPartyOptionFrame::ctrlFlag() const
{
    return interfaceInfo ? interfaceInfo->ctrlflag : 0;
}

int KivThirdPartyOptionFrame::maxSideMargin()
{
    return 116;
}

QString KivThirdPartyOptionFrame::description()
{
    return title();
}

QString KivThirdPartyOptionFrame::guideTitle()
{
    return title();
}

QStringList KivThirdPartyOptionFrame::guideSteps()
{
    return {};
}

// Goes through the virtual guideTitle, so a subclass that overrides only the guide title gets the
// same words on the button.
QString KivThirdPartyOptionFrame::helpButtonText()
{
    return guideTitle();
}

QString KivThirdPartyOptionFrame::downloadLinkText()
{
    return title();
}

// An override has to set contentFrame, since initUI puts that member into the layout right after
// this call.
void KivThirdPartyOptionFrame::createContentFrame()
{
    contentFrame = new QFrame(this);
    contentFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    contentFrame->setStyleSheet(QLatin1String(TransparentFrameStyle));
}

// Calls virtual hooks, which from the constructor would resolve to this class and miss the
// subclass's texts and content.
void KivThirdPartyOptionFrame::initUI()
{
    const QString family = getAppFontFamilyQuoted();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *titleLabel = newPlainLabel(title(), this);
    titleLabel->setStyleSheet(
        QStringLiteral("QLabel{font: 24px %1; color:rgb(255,255,255); font-weight:600;background:transparent;}").arg(family));
    titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleLabel->setFixedHeight(48);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(titleLabel);

    auto *descriptionLabel = new QLabel(this);
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    descriptionLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent; color:rgba(255,255,255,150); "
                                                   "font: 16px %1; font-weight:400;}")
                                        .arg(family));
    descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    descriptionLabel->setContentsMargins(0, 2, 0, 6);
    // The paragraph markup makes the label show rich text, so the description is escaped first; an
    // ampersand or angle bracket in it then appears as a character instead of being read as
    // markup.
    descriptionLabel->setText(QStringLiteral("<html><head/><body><p style=\"line-height:125%; margin-right:8px;\" >%1"
                                             "</p></body></html>")
                                  .arg(description().toHtmlEscaped()));
    descriptionLabel->setMinimumHeight(48);
    descriptionLabel->adjustSize();
    layout->addWidget(descriptionLabel);

    createContentFrame();
    layout->addWidget(contentFrame);

    helpButton = new KivAppPushButton(0, helpButtonText(), this);
    helpButton->setFixedSize(getAppLang() == EnglishLangId ? 220 : 200, 48);
    helpButton->setCursor(Qt::PointingHandCursor);
    connect(helpButton, &KivAppPushButton::clicked, this, &KivThirdPartyOptionFrame::onBtnHelpClicked);
    layout->addWidget(helpButton, 0, Qt::AlignHCenter | Qt::AlignTop);

    linkLabel = new QLabel(this);
    linkLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    linkLabel->setFixedHeight(36);
    linkLabel->setAlignment(Qt::AlignCenter);
    // The href value is only a marker that makes the text a link and the label emit linkActivated;
    // the handler ignores it.
    linkLabel->setText(QStringLiteral("<html><head/><body><p><a href=\"11\"><span style=\" text-decoration: none; "
                                      "color:#ffffffee;\">%1</span></a></p></body></html>")
                           .arg(downloadLinkText().toHtmlEscaped()));
    linkLabel->setStyleSheet(QStringLiteral("QLabel{background: transparent; color:rgba(255,255,255,150); "
                                            "font: 14px %1; font-weight:500;}")
                                 .arg(family));
    connect(linkLabel, &QLabel::linkActivated, this, &KivThirdPartyOptionFrame::onDownloadLinkActivated);
    layout->addWidget(linkLabel);

    updateMargins();
}

void KivThirdPartyOptionFrame::updateMargins()
{
    // A resize can arrive before initUI has created the layout.
    if (!layout())
        return;
    // Five percent of the width, cut to whole pixels and capped: a width of 1000 gives 50, while
    // 3000 would give 150 and gets the default cap of 116.
    const int side = qMin(static_cast<int>(width() * 0.05), maxSideMargin());
    layout()->setContentsMargins(side, 16, side, 16);
}

void KivThirdPartyOptionFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateMargins();
}

void KivThirdPartyOptionFrame::onDownloadLinkActivated(const QString &)
{
    onBtnDownloadClicked();
}

void KivThirdPartyOptionFrame::onBtnDownloadClicked()
{
    // Strict parsing makes a malformed address invalid instead of repairing it. A missing entry
    // gives an empty address, which is invalid too and ends in the warning below.
    const QUrl url(interfaceInfo ? interfaceInfo->url : QString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        KIV_LOG_WARN(QStringLiteral("[%1] download address [%2] not opened: only http and https pages are")
                         .arg(interfaceInfo ? interfaceInfo->name : QString(), url.toString()));
        return;
    }
    QDesktopServices::openUrl(url);
}

void KivThirdPartyOptionFrame::onBtnHelpClicked()
{
    KivThirdPartyOptionGuideDialog guide(guideTitle(), guideSteps());
    guide.exec(nullptr);
}

} // namespace TavrimelApp
