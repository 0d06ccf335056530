/*
 * Builds a page of questions whose answers fold away below them, filled in when the page is first
 * shown. A press on a title row toggles its arrow button, and that checked state decides whether
 * the entry is open. The change goes from the button to the title bar and then, queued, to the
 * entry, which sets the answer's height. An opened entry reports its title, again queued, to the
 * page, which unchecks the other buttons so that their answers fold the same way. Titles are the
 * key, so two entries must not share one.
 */
#include "kivfaqtabpage.h"

#include "kivappfunctions.h"
#include "kivappmakerinfo.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int MinOpenHeight = 56;

// Questions and answers on one side: right in Arabic, whatever script a text starts with.
Qt::Alignment textAlignment(Qt::Alignment vertical)
{
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left widget, where
    // AlignRight would otherwise end up on the left.
    return (isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | vertical;
}

// An answer's paragraphs read in the language's direction, whatever script they start with.
QString directed(QString format)
{
    // Meant for the bare template, before the texts go in, so that no text is searched for tags.
    // The direction is filled in before the replacement, so the template's own %1, %2 and so on
    // still wait for the caller.
    return format.replace(QStringLiteral("<p"), QStringLiteral("<p dir='%1'").arg(getAppHtmlDir()));
}

} // namespace

KivFaqInfoTitleBar::KivFaqInfoTitleBar(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_text(title)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(12);
    m_button = new QPushButton(this);
    m_button->setCheckable(true);
    m_button->setFixedSize(40, 40);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(QStringLiteral("QPushButton{background:transparent; border-image: "
                                           "url(:/images/images/about_arrow_down.png);}QPushButton:checked{border-image: "
                                           "url(:/images/images/about_arrow_up.png);}"));
    // Unlike clicked, toggled also fires when the page calls setChecked, so an entry closed by the
    // page folds like one closed by hand.
    connect(m_button, &QPushButton::toggled, this, &KivFaqInfoTitleBar::onBtnToogled);
    m_title = new QLabel(getAppDirectedText(title), this);
    m_title->setAlignment(textAlignment(Qt::AlignVCenter));
    m_title->setStyleSheet(QStringLiteral("font: 20px %1; font-weight:%2; background:transparent; border: 0px; color: "
                                          "rgb(255,255,255);")
                               .arg(getAppFontFamilyQuoted())
                               .arg(AppHeadingFontWeight));
    layout->addWidget(m_button);
    layout->addWidget(m_title, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(48);
    setCursor(Qt::PointingHandCursor);
}

QString KivFaqInfoTitleBar::text() const
{
    return m_text;
}

QPushButton *KivFaqInfoTitleBar::toggleButton() const
{
    return m_button;
}

void KivFaqInfoTitleBar::onBtnToogled(bool open)
{
    emit tooggled(open);
}

// Makes the whole row a switch, for whichever mouse button. A press on the arrow is taken by the
// button itself and does not come here, so it does not toggle twice.
void KivFaqInfoTitleBar::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    m_button->toggle();
}

// The base layout gets no parent: with one it would become that widget's own layout, whereas the
// page adds each entry as one of several inside its layout.
KivFaqInfoCtrl::KivFaqInfoCtrl(const QString &title, const QString &content, QWidget *parent)
{
    setContentsMargins(2, 2, 2, 2);
    setSpacing(8);
    m_titleBar = new KivFaqInfoTitleBar(title, parent);
    addWidget(m_titleBar);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(12, 0, 12, 0);
    m_content = new QLabel(content, parent);
    m_content->setWordWrap(true);
    m_content->setTextFormat(Qt::RichText);
    m_content->setAlignment(textAlignment(Qt::AlignVCenter));
    m_content->setStyleSheet(QStringLiteral("QLabel{border-radius:12px;background:rgba(49,53,68,120);color:rgba(233,233,"
                                            "233,190); font: 16px %1; font-weight:400;}")
                                 .arg(getAppFontFamilyQuoted()));
    m_content->setContentsMargins(48, 8, 48, 8);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(m_content);
    addLayout(row);
    // The label has to be measured before its height is fixed at 0, which folds it. A measured
    // height of 50 gives 86; one of 15 gives 51 and so takes the minimum of 56.
    m_content->adjustSize();
    m_openHeight = std::max(m_content->height() + 36, MinOpenHeight);
    m_content->setFixedHeight(0);
    connect(m_titleBar, &KivFaqInfoTitleBar::tooggled, this, &KivFaqInfoCtrl::onCollapsedChanged, Qt::QueuedConnection);
    connect(m_content, &QLabel::linkActivated, this, &KivFaqInfoCtrl::onLinkActivated);
}

KivFaqInfoCtrl::~KivFaqInfoCtrl()
{
    // A layout owns no widgets: those of an entry never placed in a widget have no other owner.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_titleBar, m_content}) {
        if (!widget->parent())
            delete widget;
    }
}

KivFaqInfoTitleBar *KivFaqInfoCtrl::titleBar() const
{
    return m_titleBar;
}

QLabel *KivFaqInfoCtrl::contentLabel() const
{
    return m_content;
}

int KivFaqInfoCtrl::openHeight() const
{
    return m_openHeight;
}

bool KivFaqInfoCtrl::isOpen() const
{
    // The button changes at once and the answer's height follows by a queued call, so for a moment
    // the two can differ.
    return m_titleBar->toggleButton()->isChecked();
}

void KivFaqInfoCtrl::onCollapsedChanged(bool open)
{
    if (!open) {
        m_content->setFixedHeight(0);
        return;
    }
    m_content->setFixedHeight(m_openHeight);
    m_content->setContentsMargins(48, 8, 48, 8);
    // A fold returns above without this signal, so the page's unchecking of the others does not
    // set off another round.
    emit collapsed(m_titleBar->text());
}

void KivFaqInfoCtrl::onLinkActivated(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

KivFaqTabPage::KivFaqTabPage(const QString &name, const QString &title, QWidget *parent)
    : BaseTabPage(name, title, parent)
{
}

// The entries outlive this body, as the base destructor removes them, so their links to the slot
// that reads the list are cut before the list goes. A page that was never shown has no list.
KivFaqTabPage::~KivFaqTabPage()
{
    if (!m_controls)
        return;
    // The entries and their widgets go with the page's layout and children.
    for (KivFaqInfoCtrl *control : qAsConst(*m_controls))
        disconnect(control, nullptr, this, nullptr);
    delete m_controls;
}

QList<KivFaqInfoCtrl *> KivFaqTabPage::entries() const
{
    return m_controls ? *m_controls : QList<KivFaqInfoCtrl *>();
}

void KivFaqTabPage::onPageShow()
{
    if (m_built)
        return;
    m_built = true;
    const QString link = QStringLiteral("<a href=\"%1\"><span style=\" text-decoration: underline; "
                                        "color:#007af4;\">%2</span></a>");
    const bool arabic = isAppLangArabic();
    const auto number = [arabic](const char *text) { return arabic ? QString() : QString::fromLatin1(text); };
    m_entries.clear();
    m_entries.append(qMakePair(tr("扫描不到设备时怎么办？"),
                               directed(QStringLiteral("<html><head/><body><p><span>%1</span></p></body></html>"))
                                   .arg(tr("请检查灯具的局域网控制功能是否打开。"))));
    m_entries.append(qMakePair(tr("已添加的设备离线了，应该怎样排除问题？"),
                               directed(QStringLiteral("<html><head/><body><p><span>%1%2</span></p><p><span>%3%4</span></p>"
                                                       "<p><span>%5%6</span></p></body></html>"))
                                   .arg(number("1. "), tr("检查设备是否上电；"), number("2. "),
                                        tr("检查电脑和设备是否在同一网络下；"), number("3. "),
                                        tr("检查设备所在网络是否通畅。"))));
    // Address and label enter the link in one arg call, so a percent sign in the address is not
    // taken for the label's placeholder.
    m_entries.append(qMakePair(tr("Tavrimel Hub支持与哪些设备联动？"),
                               directed(QStringLiteral("<html><head/><body><p>%1%2%3</p></body></html>"))
                                   .arg(tr("欢迎访问"), link.arg(MakerInfo::supportedDevicesPage(), tr("Tavrimel Hub")),
                                        tr("网站查看已经支持的设备列表。"))));
    m_entries.append(qMakePair(tr("更多问题"),
                               directed(QStringLiteral("<html><head/><body><p style='line-height:150%' ><span>%1</span></p><p><img "
                                                       "src=\":/guidemaps/guidemaps/qrcode_tavrimel.png\"/></body></html>"))
                                   .arg(tr("更多问题请扫描下方二维码查看"))));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(48, 20, 8, 20);
    m_controls = new QList<KivFaqInfoCtrl *>();
    for (const auto &entry : qAsConst(m_entries)) {
        auto *control = new KivFaqInfoCtrl(entry.first, entry.second, this);
        m_controls->append(control);
        layout->addLayout(control);
        connect(control, &KivFaqInfoCtrl::collapsed, this, &KivFaqTabPage::onFaqInfoCtrlCollapsed, Qt::QueuedConnection);
    }
    layout->addStretch();
    // Opens the first answer by the same path as a click, so the controls must be listed and
    // connected by now. It unfolds once the event loop delivers the queued call.
    onFaqInfoCtrlCollapsed(m_entries.first().first);
}

// Needs onPageShow to have made the list. If the first entry is open and the second reports its
// title, the first is unchecked and folds; the second already matches and is left alone, which
// ends the exchange.
void KivFaqTabPage::onFaqInfoCtrlCollapsed(const QString &title)
{
    m_openTitle = title;
    for (KivFaqInfoCtrl *control : qAsConst(*m_controls)) {
        QPushButton *button = control->titleBar()->toggleButton();
        const bool open = control->titleBar()->text() == title;
        if (button->isChecked() != open)
            button->setChecked(open);
    }
}

} // namespace TavrimelApp
