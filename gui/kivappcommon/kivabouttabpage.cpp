/*
 * Builds the About tab on its first showing and passes clicked links to the desktop's own handler.
 * onPageShow lays out the heading, website line, description, support addresses and social buttons
 * from top to bottom, with addLinkLine making each captioned link and choosing the slot that opens
 * it. The app language sets the text direction and decides whether the support and social parts
 * appear.
 */
#include "kivabouttabpage.h"

#include "kivappfunctions.h"
#include "kivappmakerinfo.h"
#include "kivappplaintext.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int LangSimplifiedChinese = 2052;
// Filled with the caption, the link target, the visible text and the direction, in that order,
// although the direction comes first in the markup.
const QString LinkFormat =
    QStringLiteral("<html><head/><body><p dir='%4'>%1<a href=\"%2\"><span style=\" text-decoration: underline; "
                   "color:#007af4;\">%3</span></a></p></body></html>");

} // namespace

KivSocialMediaLinkButton::KivSocialMediaLinkButton(const QString &logo, const QString &url, QWidget *parent)
    : KivAppHoverFrame(parent)
    , m_logo(logo)
    , m_url(url)
{
    setStyleSheet(QStringLiteral("border-image:url();background:transparent;"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QString KivSocialMediaLinkButton::url() const
{
    return m_url;
}

void KivSocialMediaLinkButton::onHoverChanged(bool hovered)
{
    KivAppHoverFrame::onHoverChanged(hovered);
    // The highlight is painted only while hovered, so each change needs a repaint.
    update();
}

void KivSocialMediaLinkButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    // Any mouse button opens the page, and on the press, not the release.
    QDesktopServices::openUrl(QUrl(m_url));
}

void KivSocialMediaLinkButton::paintEvent(QPaintEvent *)
{
    QPixmap pixmap(size());
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is drawn onto the widget below.
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The largest centred circle that fits: a 100 by 70 button gets a diameter of 70 starting
        // at x 15, and a logo 66.5 wide.
        const int diameter = std::min(width(), height());
        const QRectF circle((width() - diameter) / 2.0, (height() - diameter) / 2.0, diameter, diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(49, 53, 68, 200));
        painter.drawEllipse(circle);
        const double side = diameter * 0.95;
        const QRectF logoRect(circle.center().x() - side / 2, circle.center().y() - side / 2, side, side);
        // An empty source rectangle stands for the whole pixmap, which is scaled into logoRect.
        painter.drawPixmap(logoRect, QPixmap(m_logo), QRectF());
        // Painted last, so the highlight lightens the logo as well as the disc.
        if (isHovered()) {
            painter.setBrush(QColor(255, 255, 255, 35));
            painter.drawEllipse(circle);
        }
    }
    QPainter(this).drawPixmap(0, 0, pixmap);
}

KivAboutTabPage::KivAboutTabPage(const QString &name, const QString &title, QWidget *parent)
    : BaseTabPage(name, title, parent)
{
}

QList<KivSocialMediaLinkButton *> KivAboutTabPage::socialButtons() const
{
    return m_socialButtons;
}

void KivAboutTabPage::addLinkLine(QLayout *layout, const QString &caption, const QString &href, const QString &text,
                                  bool mail)
{
    // One arg call with all four strings fills them in a single pass, so a percent sign inside a
    // link or caption is not taken for another placeholder.
    auto *label = new QLabel(LinkFormat.arg(getAppCaptionLead(caption), href, text, getAppHtmlDir()), this);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Queued, so the slot runs from the event loop once the label has finished with the click. A
    // mail line carries the bare address as its href, and openEMailUrl adds the scheme.
    if (mail)
        connect(label, &QLabel::linkActivated, this, &KivAboutTabPage::openEMailUrl, Qt::QueuedConnection);
    else
        connect(label, &QLabel::linkActivated, this, &KivAboutTabPage::openUrl, Qt::QueuedConnection);
    layout->addWidget(label);
}

void KivAboutTabPage::onPageShow()
{
    // The widgets are made once; later showings keep the texts, font and direction read on the
    // first.
    if (m_built)
        return;
    m_built = true;
    const QString font = getAppFontFamilyQuoted();
    setStyleSheet(QStringLiteral("QFrame{border: 0px;} QLabel{background:transparent; font: 20px %1; color: "
                                 "rgb(255,255,255); border: 0px;}")
                      .arg(font));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 54, 48, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const QString headingText = tr("About Tavrimel");
    auto *heading = new QLabel(getAppDirectedText(headingText), this);
    heading->setStyleSheet(QStringLiteral("QLabel{font-size:28px;font-weight:600;}"));
    // The size 28 must match the style sheet above, or the fixed size no longer fits the heading.
    // The width is measured on the text before getAppDirectedText is applied.
    heading->setFixedSize(static_cast<int>(getTextWidth(headingText, 28, true)),
                          static_cast<int>(getTextHeight(28, true)) + 8);
    // The heading starts where the sentences below it start.
    layout->addWidget(heading, 0, (isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    layout->addSpacing(40);

    const QString host = MakerInfo::webHost();
    addLinkLine(layout, tr("官方网址："), QStringLiteral("https://%1").arg(host), host, false);
    layout->addSpacing(20);

    QString description = QStringLiteral("<html><head/><body>");
    // The line break is part of the translated text, and each line becomes a paragraph with its
    // own direction, two for the source text. Lines are escaped because they go into HTML.
    for (const QString &line : tr("Tavrimel makes smart lights for the home and the desk.\nTavrimel Hub lets you control "
                                  "every light on your network from your computer.")
                                   .split(QLatin1Char('\n')))
        description += QStringLiteral("<p dir='%1' align=\"justify\" style='line-height:120%'>%2</p>")
                           .arg(getAppHtmlDir(), line.toHtmlEscaped());
    description += QStringLiteral("</body></html>");
    auto *descriptionLabel = new QLabel(description, this);
    descriptionLabel->setWordWrap(true);
    descriptionLabel->setTextFormat(Qt::RichText);
    descriptionLabel->setStyleSheet(QStringLiteral("QLabel{font-size:16px;font-weight:350;}"));
    descriptionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(descriptionLabel);
    layout->addSpacing(40);

    // In Simplified Chinese the page ends with the description, and socialButtons stays empty.
    if (getAppLang() == LangSimplifiedChinese)
        return;
    addLinkLine(layout, tr("Customer support:"), MakerInfo::supportMail(), MakerInfo::supportMail(), true);
    layout->addSpacing(40);
    addLinkLine(layout, tr("Business support:"), MakerInfo::businessMail(), MakerInfo::businessMail(), true);
    layout->addSpacing(60);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->setContentsMargins(0, 0, 0, 0);
    // Each word picks both the logo file and the page address, so a new entry needs an image of
    // that name and a page known to MakerInfo.
    for (const char *service : {"instagram", "twitter", "pinterest", "youtube", "facebook", "tiktok", "linkedin"}) {
        const QString name = QString::fromLatin1(service);
        auto *button = new KivSocialMediaLinkButton(QStringLiteral(":/socialmedialogo/logos/social_media/%1.png").arg(name),
                                                    MakerInfo::socialPage(name), this);
        button->setFixedSize(70, 70);
        row->addWidget(button);
        m_socialButtons.append(button);
    }
    // Takes up the spare width, keeping the buttons together at the start of the row.
    row->addStretch();
    layout->addLayout(row);
}

void KivAboutTabPage::openUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

void KivAboutTabPage::openEMailUrl(const QString &address)
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:%1").arg(address)));
}

} // namespace TavrimelApp
