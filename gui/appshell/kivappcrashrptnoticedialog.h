#pragma once

#include "kivappcommon/iappdialogcontent.h"

#include <QSize>

class QStackedLayout;

namespace TavrimelApp {

class KivAppCrashExportTask;
class KivAppProgressBar;
class KivAppPushButton;

// The notice of a failure the program cannot repair: the user restarts the program or quits,
// and may first export the crash reports and logs into a zip file.
class KivAppCrashRptNoticeDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    explicit KivAppCrashRptNoticeDialog(int crashCode);
    ~KivAppCrashRptNoticeDialog() override;

    QString title() override;
    int displayMode() override;
    QSize dialogSize() override;
    bool showTitleBar() override;
    bool closeOnClickOutside() override;
    void onDialogShowing() override;

    bool needRestart() const;
    // Whether one of its own buttons chose; closed by other means it has no answer.
    bool isAnswered() const;
    int crashCode() const;
    // 0 notice, 1 exporting, 2 export finished.
    int currentPage() const;
    KivAppCrashExportTask *exportTask() const;

public slots:
    void onBtnRestartClicked();
    void onBtnExitClicked();
    void onBtnExportClicked();
    void onExportProgressChanged(uchar percent);
    void onExportFinish(bool ok);
    void onBtnOpenFolderClicked();
    // Ignored while an export runs, so closing cannot leave the export behind.
    void reject() override;

protected:
    // The host closes itself on Escape; while an export runs the key is kept from it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *buildMainPage();
    QFrame *buildExportingPage();
    QFrame *buildSuccessPage();
    KivAppPushButton *addButton(QLayout *layout, int type, const QString &text, void (KivAppCrashRptNoticeDialog::*slot)());

    QSize buttonSize{434, 40};
    int m_crashCode;
    bool m_needRestart = false;
    bool m_answered = false;
    QFrame *mainPage = nullptr;
    KivAppPushButton *restartButton = nullptr;
    KivAppPushButton *exitButton = nullptr;
    KivAppPushButton *exportButton = nullptr;
    QFrame *exportingPage = nullptr;
    KivAppProgressBar *progressBar = nullptr;
    QFrame *successPage = nullptr;
    KivAppPushButton *successRestartButton = nullptr;
    KivAppPushButton *successExitButton = nullptr;
    KivAppPushButton *openFolderButton = nullptr;
    QStackedLayout *pageLayout = nullptr;
    KivAppCrashExportTask *m_exportTask = nullptr;
};

} // namespace TavrimelApp
