/*
 * Offers an update in a dialog that switches between a release-notes page and a download progress
 * page. The update button hands the path, checksum and size from the given info to the downloader,
 * whose queued signals move the progress bar and report the end. Success accepts the dialog, which
 * passes the downloaded file to updateApp; failure returns to the notes with a message and the
 * button enabled for another try. The heading and the notes come from the shared updater, not from
 * the info. Accepting and rejecting share one flag, so the dialog closes only once.
 */
#include "tavrimelappupdatedialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimelappotainfoframe.h"
#include "tavrimelappupdatedownloader.h"

#include "kivqtlogger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QStringList>

namespace TavrimelApp {

namespace {

QLabel *makeHeading(const QString &text, int height, int pixelSize, int weight, QWidget *parent)
{
    // The version comes from the update server.
    QLabel *label = newPlainLabel(text, parent);
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font: %1px %2; font-weight:%3; color:rgb(233,233,233); background:transparent;}")
                             .arg(pixelSize)
                             .arg(getAppFontFamilyQuoted())
                             .arg(weight));
    return label;
}

KivAppPushButton *makeBarButton(int type, const QString &text, QWidget *parent)
{
    auto *button = new KivAppPushButton(type, text, parent);
    button->setFixedSize(128, 48);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TavrimelAppUpdateDialog::TavrimelAppUpdateDialog(const TavrimelAppOtaInfo &info)
    : m_info(info)
    , m_downloader(new TavrimelAppUpdateDownloader())
{
    setObjectName(QStringLiteral("TavrimelAppUpdateDialog"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(608, 549);
    initUI();
    // Queued, so a signal raised while startDownload is still running is handled only after the
    // click handler has switched to the progress page.
    connect(m_downloader, &TavrimelAppUpdateDownloader::progressUpdate, this,
            &TavrimelAppUpdateDialog::download_progress, Qt::QueuedConnection);
    connect(m_downloader, &TavrimelAppUpdateDownloader::downloadFinished, this,
            &TavrimelAppUpdateDialog::download_finish, Qt::QueuedConnection);
}

TavrimelAppUpdateDialog::~TavrimelAppUpdateDialog()
{
    // Cut first, so that nothing the downloader emits while being deleted reaches a dialog that is
    // itself being destroyed.
    disconnect(m_downloader, nullptr, this, nullptr);
    delete m_downloader;
}

bool TavrimelAppUpdateDialog::execOffer(const TavrimelAppOtaInfo &info)
{
    TavrimelAppUpdateDialog dialog(info);
    // Only a result of 1 counts as acceptance; any other way of closing returns false.
    return dialog.exec(nullptr) == 1;
}

QString TavrimelAppUpdateDialog::title()
{
    return QString();
}

int TavrimelAppUpdateDialog::displayMode()
{
    return CentredOverWindow;
}

// The host measures the content before its layout has settled; the size is fixed anyway.
QSize TavrimelAppUpdateDialog::dialogSize()
{
    // Has to match the fixed size set in the constructor.
    return QSize(608, 549);
}

bool TavrimelAppUpdateDialog::showCloseButton()
{
    return true;
}

bool TavrimelAppUpdateDialog::showTitleBar()
{
    return false;
}

bool TavrimelAppUpdateDialog::isBackgroundTransparent()
{
    return true;
}

QString TavrimelAppUpdateDialog::dialogStyleSheet()
{
    // The object name in the selector limits the background image to the dialog itself. The second
    // rule clears the image for the frames inside it, and the more specific first rule still wins
    // for the dialog. The name therefore has to be set before this is called.
    return QStringLiteral("QFrame#%1{background:transparent; border-image: url(:/images/images/update_back.png); "
                          "border-radius: 0px;}QFrame{background:transparent; border-radius: 0px; border-image: url();}")
        .arg(objectName());
}

bool TavrimelAppUpdateDialog::isStayOnTop()
{
    // The dialog stays on top only when there is no visible main window for it to belong to.
    const QWidget *mainWindow = getMainWindow();
    return !mainWindow || mainWindow->isHidden();
}

void TavrimelAppUpdateDialog::onDialogShowing()
{
    initUI();
}

void TavrimelAppUpdateDialog::initUI()
{
    // The constructor has already built the content by the time the dialog is shown; a second pass
    // would create all the widgets again.
    if (m_built)
        return;
    m_built = true;
    m_mainLayout = new QVBoxLayout(this);
    // The top of the background image is its header.
    m_mainLayout->setContentsMargins(0, 76, 0, 0);
    m_mainLayout->setSpacing(0);
    m_mainLayout->addSpacing(10);

    auto *closeRow = new QHBoxLayout();
    closeRow->setContentsMargins(30, 10, 10, 0);
    auto *closeButton = new QPushButton(this);
    closeButton->setFixedSize(36, 36);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-image: url(:/images/images/btn_close.png); background-color:transparent; border-radius:6px;}"
        "QPushButton:hover{background-color:rgba(255,255,255,20);}"));
    connect(closeButton, &QPushButton::clicked, this, &TavrimelAppUpdateDialog::reject);
    closeRow->addStretch();
    closeRow->addWidget(closeButton, 0, Qt::AlignRight | Qt::AlignTop);
    auto *closeFrame = new QFrame(this);
    closeFrame->setFixedHeight(40);
    closeFrame->setLayout(closeRow);
    m_mainLayout->addWidget(closeFrame);

    auto *content = new QVBoxLayout();
    content->setContentsMargins(40, 20, 40, 20);
    content->setSpacing(0);
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    content->addWidget(makeHeading(tr("发现新版本："), 36, 28, 600, this));
    content->addSpacing(16);
    content->addWidget(makeHeading(QStringLiteral("%1 %2").arg(updater->getAppName(), updater->getVersionText()), 26, 18,
                                   500, this));
    content->addSpacing(32);
    m_pages = new QStackedLayout();
    m_notesFrame = new TavrimelAppOtaInfoFrame(this);
    // The height is what the fixed parts leave: 549 - 76 - 10 - 40 - 96 = 327 for the content,
    // less 40 for its margins and 110 for the headings and their gaps, gives 177.
    m_notesFrame->setFixedSize(520, 177);
    // Comes after the size is set, because the frame measures the notes against its own width.
    m_notesFrame->setDescription(updater->getDescription());
    m_progressBar = new KivAppProgressBar(tr("正在下载软件更新..."), this);
    m_progressBar->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The order of these two calls gives the page numbers that currentPage reports: 0 for the
    // notes, 1 for the progress.
    m_pages->addWidget(m_notesFrame);
    m_pages->addWidget(m_progressBar);
    content->addLayout(m_pages);
    m_mainLayout->addLayout(content);

    auto *bar = new QFrame(this);
    bar->setFixedHeight(96);
    bar->setStyleSheet(QStringLiteral("QFrame{background:rgb(46,47,61); border-bottom-left-radius:20px; "
                                      "border-bottom-right-radius:20px;}"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(30, 30, 30, 30);
    barLayout->setSpacing(10);
    m_cancelButton = makeBarButton(0, tr("取消更新"), bar);
    m_updateButton = makeBarButton(1, tr("立即更新"), bar);
    m_updateButton->setUnclickableTip(tr("正在更新"), 2);
    connect(m_cancelButton, &KivAppPushButton::clicked, this, &TavrimelAppUpdateDialog::reject);
    connect(m_updateButton, &KivAppPushButton::clicked, this, &TavrimelAppUpdateDialog::onBtnDownloadClicked);
    barLayout->addStretch();
    barLayout->addWidget(m_cancelButton);
    barLayout->addWidget(m_updateButton);
    barLayout->addStretch();
    m_mainLayout->addWidget(bar);
    m_pages->setCurrentWidget(m_notesFrame);
}

TavrimelAppUpdateDownloader *TavrimelAppUpdateDialog::downloader() const
{
    return m_downloader;
}

KivAppPushButton *TavrimelAppUpdateDialog::updateButton() const
{
    return m_updateButton;
}

int TavrimelAppUpdateDialog::currentPage() const
{
    return m_pages ? m_pages->currentIndex() : 0;
}

// The button and page change only once the download has started, so a failed start leaves the
// notes showing and the button ready for another click.
void TavrimelAppUpdateDialog::onBtnDownloadClicked()
{
    if (m_downloader->isDownloading())
        return;
    if (!m_downloader->startDownload(m_info.path, m_info.md5, m_info.fileSize)) {
        // A download that cannot start (no room for it, no folder) is a failed update.
        showUpdateFailed();
        return;
    }
    finishedOk = false;
    m_updateButton->setClickable(false);
    m_updateButton->setText(tr("正在更新"));
    m_progressBar->setProgress(0);
    m_pages->setCurrentWidget(m_progressBar);
}

void TavrimelAppUpdateDialog::download_progress(int percent)
{
    // Clamped before the cast, since a quint8 wraps around: 300 would become 44 and -1 would
    // become 255.
    m_progressBar->setProgress(static_cast<quint8>(qBound(0, percent, 100)));
}

void TavrimelAppUpdateDialog::download_finish(bool ok)
{
    finishedOk = ok;
    KIV_LOG_WARN(QStringLiteral("TavrimelAppUpdateDialog::download_finish:%1").arg(ok ? 1 : 0));
    if (ok) {
        accept();
        return;
    }
    // The button and the notes page are restored before the message appears, so the dialog is
    // ready for a retry behind it.
    m_updateButton->setClickable(true);
    m_updateButton->setText(tr("立即更新"));
    m_pages->setCurrentWidget(m_notesFrame);
    showUpdateFailed();
}

// The first line is fixed; the cause follows on a second line only if the failure has a text for
// it.
QString TavrimelAppUpdateDialog::failureText(const TavrimelAppUpdateFailure &failure)
{
    // A line's direction ends at the line's end: each line is set apart on its own.
    QStringList lines{getAppDirectedText(tr("软件更新失败，请重试。"))};
    const QString cause = failure.text();
    if (!cause.isEmpty())
        lines << getAppDirectedText(cause);
    return lines.join(QLatin1Char('\n'));
}

void TavrimelAppUpdateDialog::showUpdateFailed()
{
    showAppMessageBox(1, failureText(m_downloader->failure()), this);
}

void TavrimelAppUpdateDialog::accept()
{
    if (closing)
        return;
    closing = true;
    // The update is handed over before the dialog closes, while the downloader that knows the
    // file's path still exists.
    updateApp(m_downloader->getFilePath());
    IAppDialogContent::accept();
}

void TavrimelAppUpdateDialog::reject()
{
    // A second close while the stop question is open would ask again.
    if (closing)
        return;
    closing = true;
    // The question is asked only during a download. If the user declines to stop, the flag is
    // cleared so that a later close works again; otherwise the download is cancelled before the
    // dialog closes.
    if (m_downloader->isDownloading() && !showAppQuestionBox(tr("是否停止新版本更新？"), tr("停止"), this)) {
        closing = false;
        return;
    }
    m_downloader->cancelDownload();
    IAppDialogContent::reject();
}

} // namespace TavrimelApp
