#include "kivmessagebox.h"

#include "appdialog.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"
#include "kivapppushbutton.h"

#include "kivqtlogger.h"

#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int FontPixelSize = 16;
constexpr int BoxWidth = 360;
constexpr int SideMargin = 16;
constexpr int LabelLeftMargin = 2;
constexpr int QuestionType = 3;
constexpr int WithCancel = 1;

KivAppPushButton *makeBoxButton(int type, const QString &text, QWidget *parent)
{
    auto *button = new KivAppPushButton(type, text, parent);
    button->setFixedSize(300, 40);
    button->setFontPixelSize(FontPixelSize);
    return button;
}

int logLevelOf(int type)
{
    switch (type) {
    case 0: return QtLog::LevelInfo;
    case 1: return QtLog::LevelWarn;
    case 2: return QtLog::LevelError;
    default: return QtLog::LevelDebug;
    }
}

} // namespace

KivMessageBox::KivMessageBox(int type, const QString &text, int option)
    : m_type(type)
    , m_option(option)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFixedWidth(BoxWidth);
    setAttribute(Qt::WA_TranslucentBackground);
    initMessageBox();
}

QString KivMessageBox::title()
{
    return QString();
}

int KivMessageBox::displayMode()
{
    return CentredOverWindow;
}

bool KivMessageBox::showTitleBar()
{
    return false;
}

int KivMessageBox::type() const
{
    return m_type;
}

KivAppPushButton *KivMessageBox::acceptButton() const
{
    return m_btnAccept;
}

KivAppPushButton *KivMessageBox::cancelButton() const
{
    return m_btnCancel;
}

void KivMessageBox::initMessageBox()
{
    const QString family = getAppFontFamilyQuoted();
    setStyleSheet(QStringLiteral("QFrame{background-color: rgb(49, 53, 68);color: rgb(255, 255, 255);font: %1px %2;"
                                 "border-radius: 12px;} QLabel{border:0px; background: transparent;}")
                      .arg(FontPixelSize)
                      .arg(family));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(SideMargin, 32, SideMargin, 32);
    layout->setSpacing(12);

    auto *icon = new QFrame(this);
    icon->setFixedSize(36, 36);
    icon->setStyleSheet(QStringLiteral("QFrame{border-image:url(:/images/images/msgbox_icon.png);border-radius:0px;"
                                       "background-color:none;}"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    m_label = newPlainLabel(m_text, this);
    m_label->setStyleSheet(QStringLiteral("QLabel{border:0px; background: transparent; color: rgb(255, 255, 255);font: %1px %2; "
                                          "border-radius: 0px;}")
                               .arg(FontPixelSize)
                               .arg(family));
    m_label->setContentsMargins(LabelLeftMargin, 2, 0, 0);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // Neither the label nor the layout is aligned: an aligned item gets its size hint, which for
    // wrapped text is a guess narrower than the box, while the box's height is reckoned at the
    // box's width. Unaligned, the label takes the box's width and its wrapped height with it.
    layout->addWidget(m_label);
    layout->addSpacing(12);

    m_btnAccept = makeBoxButton(1, tr("ok"), this);
    connect(m_btnAccept, &KivAppPushButton::clicked, this, &KivMessageBox::onBtnAcceptClicked);
    layout->addWidget(m_btnAccept, 0, Qt::AlignHCenter);
    if (m_option == WithCancel) {
        m_btnCancel = makeBoxButton(0, tr("cancel"), this);
        connect(m_btnCancel, &KivAppPushButton::clicked, this, &KivMessageBox::onBtnRejectClicked);
        layout->addWidget(m_btnCancel, 0, Qt::AlignHCenter);
    } else {
        // A notice's one button is its default button, as in a system box: Enter presses it. A
        // question has none, so that Enter never confirms what it asks.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter})
            connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &KivMessageBox::onBtnAcceptClicked);
    }
    fitHeight();
}

// The height the text takes at the box's own width, not at the width its size hint guesses; a
// shown box is placed anew in its host.
void KivMessageBox::fitHeight()
{
    ensurePolished();
    resize(width(), heightForWidth(width()));
    if (host() && host()->isVisible())
        host()->placeContent();
}

void KivMessageBox::onBtnAcceptClicked()
{
    accept();
}

void KivMessageBox::onBtnRejectClicked()
{
    reject();
}

void KivMessageBox::setAcceptButtonText(const QString &text)
{
    m_btnAccept->setText(text);
}

void KivMessageBox::setBoxWidth(int width)
{
    setFixedWidth(width);
    fitHeight();
}

int showAppMessageBox(int type, const QString &text, QWidget *parent)
{
    KIV_LOG(logLevelOf(type), text);
    KivMessageBox box(type, text, 0);
    return box.exec(parent ? parent : getMainWindow());
}

bool showAppQuestionBox(const QString &text, const QString &acceptText, QWidget *parent)
{
    KivMessageBox box(QuestionType, text, WithCancel);
    if (!acceptText.trimmed().isEmpty())
        box.setAcceptButtonText(acceptText);
    return box.exec(parent ? parent : getMainWindow()) == 1;
}

int KivMessageBox::textPixelSize()
{
    return FontPixelSize;
}

int KivMessageBox::textWidth(int boxWidth)
{
    return boxWidth - 2 * SideMargin - LabelLeftMargin;
}

void KivMessageBox::setText(const QString &text)
{
    m_text = text;
    if (m_label) {
        m_label->setText(text);
        fitHeight();
    }
}

} // namespace TavrimelApp
