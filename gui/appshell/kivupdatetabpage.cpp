/*
 * Shows the running version, or a newer one with its notes and an update button. Each showing
 * emits sig_updateVersion, whose queued connection runs updateVersion; that starts a check on the
 * shared updater, and the answer comes back to showCheckResult, which fills and shows the widgets.
 * The widgets are built at the first showing, so m_built guards the code that touches them. The
 * last answer stays in m_updateAvailable and decides what a click on the button does.
 */
#include "kivupdatetabpage.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapppushbutton.h"
#include "tavrimelappotainfoframe.h"
#include "tavrimelappupdatedialog.h"
#include "tavrimelappupdater.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int UnclickableTipPosition = 2;

} // namespace

KivUpdateTabPage::KivUpdateTabPage(const QString &name, const QString &title, QWidget *parent)
    : BaseTabPage(name, title, parent)
{
    // Queued, so onPageShow returns and the page can appear before the check is started.
    connect(this, &KivUpdateTabPage::sig_updateVersion, this, &KivUpdateTabPage::updateVersion, Qt::QueuedConnection);
}

void KivUpdateTabPage::onPageShow()
{
    // Built once; later showings keep the widgets and just ask for a new check.
    if (!m_built) {
        m_built = true;
        const QString font = getAppFontFamilyQuoted();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(86, 20, 86, 20);
        layout->setSpacing(20);
        layout->addStretch();
        auto *logo = new QFrame(this);
        logo->setFixedSize(260, 260);
        logo->setStyleSheet(QStringLiteral("QFrame{border-image:url(:/images/images/about_updateLogo.png); "
                                           "background:transparent; border: 0px;}"));
        layout->addWidget(logo, 0, Qt::AlignHCenter);
        setStyleSheet(QStringLiteral("QFrame{border: 0px;} QLabel{font: 20px %1; font-weight:600; color:rgb(255,255,255); "
                                     "border: 0px;}")
                          .arg(font));
        m_versionLabel = new QLabel(this);
        m_versionLabel->setFixedHeight(36);
        m_versionLabel->setAlignment(Qt::AlignCenter);
        m_versionLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_versionLabel->setStyleSheet(
            QStringLiteral("QLabel{font: 20px %1; font-weight:600; color:rgb(255,255,255); border: 0px;}").arg(font));
        // The version label, button, unchecked label and notes stay hidden until the first answer
        // gives them something to show.
        m_versionLabel->hide();
        layout->addWidget(m_versionLabel);
        m_updateButton = new KivAppPushButton(1, QString(), this);
        m_updateButton->setFixedSize(156, 48);
        connect(m_updateButton, &KivAppPushButton::clicked, this, &KivUpdateTabPage::onBtnUpdateClicked);
        m_updateButton->hide();
        layout->addWidget(m_updateButton, 0, Qt::AlignHCenter);
        // Told as plain text, not as a button that cannot be clicked: nothing was checked.
        m_uncheckedLabel = new QLabel(tr("Not checked: no update address set"), this);
        m_uncheckedLabel->setFixedHeight(48);
        m_uncheckedLabel->setAlignment(Qt::AlignCenter);
        m_uncheckedLabel->setStyleSheet(
            QStringLiteral("QLabel{font: 16px %1; font-weight:400; color:rgba(233,233,233,204); border: 0px;}").arg(font));
        m_uncheckedLabel->hide();
        layout->addWidget(m_uncheckedLabel);
        m_notesHolder = new QFrame(this);
        m_notesHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *holderLayout = new QVBoxLayout(m_notesHolder);
        holderLayout->setContentsMargins(16, 16, 16, 16);
        m_notesFrame = new TavrimelAppOtaInfoFrame(m_notesHolder);
        m_notesFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        holderLayout->addWidget(m_notesFrame);
        m_notesHolder->hide();
        // Factor 1 against the zero factor of the stretch at the top: visible notes get the spare
        // height, and while they are hidden the top stretch takes it.
        layout->addWidget(m_notesHolder, 1);
        m_noticeLabel = new QLabel(getTavrimelAppUpdater()->getLegalNotice(), this);
        m_noticeLabel->setFixedHeight(30);
        m_noticeLabel->setAlignment(Qt::AlignCenter);
        m_noticeLabel->setStyleSheet(QStringLiteral("QLabel{font-size:16px;font-weight:400;color:rgba(233,233,233,153);}"));
        layout->addWidget(m_noticeLabel);
    }
    emit sig_updateVersion();
}

void KivUpdateTabPage::updateVersion()
{
    // The page shows the answer when it comes; the window stays live meanwhile.
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    // This runs at each showing. Without the unique connection, a second showing would make every
    // answer call showCheckResult twice. Qt can compare the connections because the slot is a
    // member function and not a lambda.
    connect(updater, &TavrimelAppUpdater::updateChecked, this, &KivUpdateTabPage::showCheckResult, Qt::UniqueConnection);
    updater->startUpdateCheck();
}

void KivUpdateTabPage::showCheckResult(bool offered)
{
    // updateVersion is a public slot, so an answer can arrive before the page was ever shown,
    // while the widget pointers are still null.
    if (!m_built)
        return;
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    m_updateAvailable = offered;
    // The three-argument arg() fills all the places in one pass, so a percent sign in a name or
    // version text is not taken for another place.
    if (m_updateAvailable)
        setPlainLabelText(m_versionLabel,
            QStringLiteral("%1%2 %3").arg(getAppCaptionLead(tr("发现新版本：")), updater->getAppName(), updater->getVersionText()));
    else
        setPlainLabelText(m_versionLabel,
            QStringLiteral("%1%2 %3").arg(getAppCaptionLead(tr("当前版本：")), updater->getAppName(), updater->getCurrentVersion()));
    m_versionLabel->show();

    // Without an update address nothing was asked, so nothing is known to be the latest.
    const bool checked = !updater->getUpdateUrl().isEmpty();
    // Exactly one of the label and the button is visible after an answer.
    m_uncheckedLabel->setVisible(!checked);
    m_updateButton->setVisible(checked);
    if (checked) {
        m_updateButton->setText(m_updateAvailable ? tr("立即更新") : tr("已是最新"));
        m_updateButton->setUnclickableTip(tr("已是最新版本"), UnclickableTipPosition);
        // Type and clickability change together: 1 and clickable with an offer, 0 and not
        // clickable without one.
        m_updateButton->setType(m_updateAvailable ? 1 : 0);
        m_updateButton->setClickable(m_updateAvailable);
        // The last setFixedSize pinned minimum and maximum width alike. Both are released so that
        // adjustSize can measure the new text; a measured 180 then becomes 256, while 300 stays
        // 300.
        m_updateButton->setMinimumWidth(0);
        m_updateButton->setMaximumWidth(QWIDGETSIZE_MAX);
        m_updateButton->adjustSize();
        m_updateButton->setFixedSize(std::max(m_updateButton->width(), 256), 48);
    }

    // An earlier showing may have left notes on the page; without an offer they must not stay
    // beside the current version.
    if (!m_updateAvailable) {
        m_notesHolder->hide();
        return;
    }
    m_notesHolder->show();
    m_notesFrame->setDescription(updater->getDescription());
}

void KivUpdateTabPage::onBtnUpdateClicked()
{
    // The slot is public, so it tests the last answer itself and does not rely on the button being
    // unclickable.
    if (m_updateAvailable)
        getTavrimelAppUpdater()->execUpdateDialog();
}

bool KivUpdateTabPage::isUpdateAvailable() const
{
    return m_updateAvailable;
}

// Like the other widget accessors, this returns null until the first onPageShow.
QLabel *KivUpdateTabPage::versionLabel() const
{
    return m_versionLabel;
}

QLabel *KivUpdateTabPage::uncheckedLabel() const
{
    return m_uncheckedLabel;
}

KivAppPushButton *KivUpdateTabPage::updateButton() const
{
    return m_updateButton;
}

TavrimelAppOtaInfoFrame *KivUpdateTabPage::notesFrame() const
{
    return m_notesFrame;
}

BaseTabPage *createUpdateTabPage(const QString &name, const QString &title, QWidget *parent)
{
    // The new tab is empty; its layout and labels come with the first onPageShow.
    return new KivUpdateTabPage(name, title, parent);
}

} // namespace TavrimelApp
