#pragma once

#include "kivappcommon/basetabpage.h"

class QLabel;

namespace TavrimelApp {

class KivAppPushButton;
class TavrimelAppOtaInfoFrame;

// The program's version, or the newer one the update check found with its notes and the button
// that runs the update. Checks again at every showing.
class KivUpdateTabPage : public BaseTabPage
{
    Q_OBJECT

public:
    KivUpdateTabPage(const QString &name, const QString &title, QWidget *parent = nullptr);

    void onPageShow() override;

    bool isUpdateAvailable() const;
    QLabel *versionLabel() const;
    QLabel *uncheckedLabel() const;
    KivAppPushButton *updateButton() const;
    TavrimelAppOtaInfoFrame *notesFrame() const;

signals:
    void sig_updateVersion();

public slots:
    void updateVersion();
    void onBtnUpdateClicked();

private:
    void showCheckResult(bool offered);

    QLabel *m_versionLabel = nullptr;
    KivAppPushButton *m_updateButton = nullptr;
    QLabel *m_uncheckedLabel = nullptr;
    TavrimelAppOtaInfoFrame *m_notesFrame = nullptr;
    QFrame *m_notesHolder = nullptr;
    QLabel *m_noticeLabel = nullptr;
    bool m_updateAvailable = false;
    bool m_built = false;
};

// The About page's Update tab maker, which the program shell installs at start.
BaseTabPage *createUpdateTabPage(const QString &name, const QString &title, QWidget *parent);

} // namespace TavrimelApp
