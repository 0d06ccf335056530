/*
 * Tells the user about a crash on three stacked pages: the notice with its code, a progress page
 * and a success page. The export button asks for a file name, hands it to the export task and
 * starts that task's thread; its signals come back to this dialog, move the bar and finally switch
 * to the success page or back to the notice. Restart and exit record the user's answer and then
 * accept the dialog, so the caller reads the answer after it closes. While an export runs, Escape
 * and reject() are ignored.
 */
#include "kivappcrashrptnoticedialog.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcrashexporttask.h"
#include "platform/kivappfileshower.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

// Compared with what getAppLang() returns; a language not named here gets the last size of each
// choice in buildMainPage().
constexpr int LangEnglish = 1033;
constexpr int LangRussian = 1049;

QFrame *makeImage(const QString &image, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFixedSize(170, 170);
    frame->setStyleSheet(QStringLiteral("QFrame{border-image:url(%1); background:transparent;}").arg(image));
    return frame;
}

QLabel *makeLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

KivAppCrashRptNoticeDialog::KivAppCrashRptNoticeDialog(int crashCode)
    : m_crashCode(crashCode)
    , m_exportTask(new KivAppCrashExportTask())
{
    // run() emits both signals on the export's thread, while the slots touch widgets and must run
    // on the dialog's. Queued calls to one receiver arrive in the order they were emitted, so the
    // bar has its last value before the page changes.
    connect(m_exportTask, &KivAppCrashExportTask::progressChanged, this,
            &KivAppCrashRptNoticeDialog::onExportProgressChanged);
    connect(m_exportTask, &KivAppCrashExportTask::finish, this, &KivAppCrashRptNoticeDialog::onExportFinish,
            Qt::QueuedConnection);
    // The host builds the content only over a main window; the notice may come before there is one.
    onDialogShowing();
}

KivAppCrashRptNoticeDialog::~KivAppCrashRptNoticeDialog()
{
    // Cut first, because an export stopped by the delete below still emits finish(false), which
    // must not reach a dialog being torn down. The task was created without a parent, so it has to
    // be deleted by hand.
    disconnect(m_exportTask, nullptr, this, nullptr);
    // Waits for a running export to stop.
    delete m_exportTask;
}

QString KivAppCrashRptNoticeDialog::title()
{
    return QString();
}

int KivAppCrashRptNoticeDialog::displayMode()
{
    return CentredOverWindow;
}

QSize KivAppCrashRptNoticeDialog::dialogSize()
{
    return QSize(534, 514);
}

bool KivAppCrashRptNoticeDialog::showTitleBar()
{
    return false;
}

bool KivAppCrashRptNoticeDialog::closeOnClickOutside()
{
    return false;
}

void KivAppCrashRptNoticeDialog::onDialogShowing()
{
    // The constructor has already built the pages, so a later call must not add a second layout
    // and a second set of them.
    if (pageLayout)
        return;
    pageLayout = new QStackedLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The order of adding fixes the indexes that currentPage() returns: 0 for the notice, 1 for
    // the progress page, 2 for success.
    pageLayout->addWidget(buildMainPage());
    pageLayout->addWidget(buildExportingPage());
    pageLayout->addWidget(buildSuccessPage());
    pageLayout->setCurrentWidget(mainPage);
}

KivAppPushButton *KivAppCrashRptNoticeDialog::addButton(QLayout *layout, int type, const QString &text,
                                                        void (KivAppCrashRptNoticeDialog::*slot)())
{
    // The layout must already be set on its page, since that page is looked up here to become the
    // button's parent.
    auto *button = new KivAppPushButton(type, text, layout->parentWidget());
    button->setFixedSize(buttonSize);
    connect(button, &KivAppPushButton::clicked, this, slot);
    // The cast is unchecked: callers must pass a QVBoxLayout, as both page builders do, because
    // any other layout type would be undefined behaviour.
    static_cast<QVBoxLayout *>(layout)->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

QFrame *KivAppCrashRptNoticeDialog::buildMainPage()
{
    mainPage = new QFrame(this);
    auto *layout = new QVBoxLayout(mainPage);
    layout->setSpacing(12);
    layout->addWidget(makeImage(QStringLiteral(":/images/images/crash_logo.png"), mainPage), 0,
                      Qt::AlignHCenter | Qt::AlignTop);

    const int lang = getAppLang();
    // English gets 30 and 20 pixels, Russian 26 and 18, every other language 32 and 24. The title
    // size is only a starting value for the fitting below; the subtitle size is used as it is.
    const int titleSize = lang == LangEnglish ? 30 : lang == LangRussian ? 26 : 32;
    const int subtitleSize = lang == LangEnglish ? 20 : lang == LangRussian ? 18 : 24;
    const QString font = getAppFontFamilyQuoted();
    // A long translation shrinks to the buttons' width rather than being cut at the dialog's edges.
    const QString titleText = QStringLiteral("%1 [%2]").arg(tr("遇到了一些小问题")).arg(m_crashCode);
    const int fittedTitleSize = int(getFitFontPixelSize(titleText, titleSize, buttonSize.width(), true));
    QLabel *title = makeLabel(titleText,
                              QStringLiteral("QLabel{font: %1px %2; color:rgb(255,255,255); font-weight:600;}")
                                  .arg(fittedTitleSize)
                                  .arg(font),
                              mainPage);
    QLabel *subtitle = makeLabel(tr("您可以尝试重启软件解决。"),
                                 QStringLiteral("QLabel{font: %1px %2; color:rgb(233,233,233); font-weight:400;}")
                                     .arg(subtitleSize)
                                     .arg(font),
                                 mainPage);
    // Only the Russian subtitle may break into a second line; the title relies on its fitted font
    // size instead.
    subtitle->setWordWrap(lang == LangRussian);
    // One fixed height for both labels keeps the buttons below in the same place whatever font
    // size was chosen.
    for (QLabel *label : {title, subtitle}) {
        label->setFixedHeight(40);
        layout->addWidget(label);
    }
    // Buttons appear from top to bottom in the order they are added here.
    restartButton = addButton(layout, 1, tr("重启软件"), &KivAppCrashRptNoticeDialog::onBtnRestartClicked);
    exitButton = addButton(layout, 1, tr("退出软件"), &KivAppCrashRptNoticeDialog::onBtnExitClicked);
    exportButton = addButton(layout, 0, tr("导出日志"), &KivAppCrashRptNoticeDialog::onBtnExportClicked);
    return mainPage;
}

QFrame *KivAppCrashRptNoticeDialog::buildExportingPage()
{
    exportingPage = new QFrame(this);
    auto *layout = new QVBoxLayout(exportingPage);
    // The side margins take 32 pixels, so at the 534 pixels of dialogSize() the bar is 502 wide.
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(12);
    progressBar = new KivAppProgressBar(tr("正在导出..."), exportingPage);
    progressBar->setStyleSheet(QStringLiteral("QFrame{border-radius:0px; background:transparent;}"));
    progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progressBar->setFixedHeight(60);
    // Equal stretches above and below keep the bar in the vertical middle of the page.
    layout->addStretch();
    layout->addWidget(progressBar);
    layout->addStretch();
    return exportingPage;
}

QFrame *KivAppCrashRptNoticeDialog::buildSuccessPage()
{
    successPage = new QFrame(this);
    auto *layout = new QVBoxLayout(successPage);
    layout->setSpacing(12);
    layout->addWidget(makeImage(QStringLiteral(":/images/images/export_succeed.png"), successPage), 0,
                      Qt::AlignHCenter);
    layout->addWidget(makeLabel(tr("导出成功"), QStringLiteral("QLabel{font: 20px %1; }").arg(getAppFontFamilyQuoted()),
                                successPage));
    // The same slots as on the notice page, so an answer means the same whether or not an export
    // came first.
    successRestartButton = addButton(layout, 1, tr("重启软件"), &KivAppCrashRptNoticeDialog::onBtnRestartClicked);
    successExitButton = addButton(layout, 1, tr("退出软件"), &KivAppCrashRptNoticeDialog::onBtnExitClicked);
    openFolderButton = addButton(layout, 0, tr("打开目录"), &KivAppCrashRptNoticeDialog::onBtnOpenFolderClicked);
    return successPage;
}

bool KivAppCrashRptNoticeDialog::needRestart() const
{
    // Read this together with isAnswered(), which tells whether the restart or exit button was
    // used at all.
    return m_needRestart;
}

bool KivAppCrashRptNoticeDialog::isAnswered() const
{
    return m_answered;
}

int KivAppCrashRptNoticeDialog::crashCode() const
{
    return m_crashCode;
}

int KivAppCrashRptNoticeDialog::currentPage() const
{
    // Before the pages are built this gives 0, the same index as the notice page.
    return pageLayout ? pageLayout->currentIndex() : 0;
}

KivAppCrashExportTask *KivAppCrashRptNoticeDialog::exportTask() const
{
    return m_exportTask;
}

void KivAppCrashRptNoticeDialog::onBtnRestartClicked()
{
    KIV_LOG_ERROR(QStringLiteral("crashRpt dialog : restart app"));
    // Both flags are set before accept(), so that whoever waits for the dialog to close finds the
    // answer in place.
    m_needRestart = true;
    m_answered = true;
    accept();
}

void KivAppCrashRptNoticeDialog::onBtnExitClicked()
{
    KIV_LOG_ERROR(QStringLiteral("crashRpt dialog : exit app"));
    m_needRestart = false;
    m_answered = true;
    accept();
}

void KivAppCrashRptNoticeDialog::onBtnExportClicked()
{
    // setTarget() below writes fields that a running export reads without a lock, so a second
    // export is refused until the first has ended.
    if (m_exportTask->isRunning())
        return;
    const QString proposed = KivAppCrashExportTask::proposedFileName(QDateTime::currentDateTime());
    const QString path = QFileDialog::getSaveFileName(this, tr("另存为"), proposed, tr("压缩文件(*zip)"));
    // Cancelling the file dialog returns an empty path; nothing has been changed yet, so the
    // notice page simply stays.
    if (path.isEmpty())
        return;
    KIV_LOG_WARN(QStringLiteral("export log file to [%1]").arg(path));
    const QFileInfo info(path);
    // "/tmp/a/export.zip" is handed over as "/tmp/a" and "export.zip"; the task's zipPath() joins
    // them again.
    m_exportTask->setTarget(info.absolutePath(), info.fileName());
    KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask exportTo %1").arg(path));
    // Reset before the start, or a repeated export would first show where the previous one left
    // the bar.
    progressBar->setProgress(0);
    // Escape can arrive at the host instead of this widget, hence the filter. Qt keeps one entry
    // per filter object, so installing it again for a later export does not double it, and outside
    // an export the filter lets everything through.
    if (host())
        host()->installEventFilter(this);
    // The target must be set by now. Progress from the new thread is queued, so none of it is
    // handled before this slot has returned and the progress page is showing.
    m_exportTask->start(QThread::InheritPriority);
    pageLayout->setCurrentWidget(exportingPage);
}

void KivAppCrashRptNoticeDialog::onExportProgressChanged(uchar percent)
{
    if (progressBar)
        progressBar->setProgress(percent);
}

void KivAppCrashRptNoticeDialog::onExportFinish(bool ok)
{
    // A failed or stopped export leads back to the notice page, where its button can start another
    // one.
    if (pageLayout)
        pageLayout->setCurrentWidget(ok ? successPage : mainPage);
}

void KivAppCrashRptNoticeDialog::onBtnOpenFolderClicked()
{
    const QString path = m_exportTask->zipPath();
    // The zip name is empty until an export has been given a target; after that the path is the
    // one of the latest export.
    if (!m_exportTask->zipName().isEmpty() && !appFileShower()->showInFolder(path))
        KIV_LOG_ERROR(QStringLiteral("crashRpt dialog : show [%1] failed").arg(path));
}

bool KivAppCrashRptNoticeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the key press here, so the host does not see Escape while an export
    // runs. Everything else goes to the base class.
    if (watched == host() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_exportTask->isRunning())
        return true;
    return IAppDialogContent::eventFilter(watched, event);
}

void KivAppCrashRptNoticeDialog::reject()
{
    // Closing now would lead to the destructor, which stops the export, and a stopped export
    // deletes its unfinished archive.
    if (m_exportTask->isRunning())
        return;
    IAppDialogContent::reject();
}

} // namespace TavrimelApp
