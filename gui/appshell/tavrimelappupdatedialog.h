#pragma once

#include "kivappcommon/iappdialogcontent.h"
#include "tavrimelappupdatefailure.h"
#include "tavrimelappupdater.h"

class QStackedLayout;
class QVBoxLayout;

namespace TavrimelApp {

class KivAppProgressBar;
class KivAppPushButton;
class TavrimelAppOtaInfoFrame;
class TavrimelAppUpdateDownloader;

// Offers the newer version with its notes; "update now" downloads and verifies the installer and
// hands it over, which ends the program.
class TavrimelAppUpdateDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    explicit TavrimelAppUpdateDialog(const TavrimelAppOtaInfo &info);
    ~TavrimelAppUpdateDialog() override;

    // Shows the dialog for the release; true when the installer was downloaded, verified and
    // handed over.
    static bool execOffer(const TavrimelAppOtaInfo &info);
    // The warning of a failed update: the general word, then the cause the downloader knows on a
    // line of its own.
    static QString failureText(const TavrimelAppUpdateFailure &failure);

    QString title() override;
    int displayMode() override;
    QSize dialogSize() override;
    bool showCloseButton() override;
    bool showTitleBar() override;
    bool isBackgroundTransparent() override;
    QString dialogStyleSheet() override;
    bool isStayOnTop() override;
    void onDialogShowing() override;

    TavrimelAppUpdateDownloader *downloader() const;
    KivAppPushButton *updateButton() const;
    // 0 notes, 1 progress.
    int currentPage() const;

public slots:
    void accept() override;
    void reject() override;
    void onBtnDownloadClicked();
    void download_finish(bool ok);
    void download_progress(int percent);

private:
    void initUI();
    void showUpdateFailed();

    TavrimelAppOtaInfo m_info;
    TavrimelAppOtaInfoFrame *m_notesFrame = nullptr;
    KivAppProgressBar *m_progressBar = nullptr;
    QStackedLayout *m_pages = nullptr;
    KivAppPushButton *m_updateButton = nullptr;
    KivAppPushButton *m_cancelButton = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    TavrimelAppUpdateDownloader *m_downloader = nullptr;
    bool finishedOk = false;
    bool closing = false;
    bool m_built = false;
};

} // namespace TavrimelApp
