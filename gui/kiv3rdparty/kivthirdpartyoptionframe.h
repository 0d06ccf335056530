#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;

namespace KivQtCommonLib {
struct Kiv3rdPartyInterfaceInfo;
}

namespace TavrimelApp {

class KivAppPushButton;

// The information side of a plug-in's option dialog: title, description, the plug-in's own
// content, a button to the connection guide and a link to the plug-in's download page. Subclasses
// supply texts, guide steps and content through the hooks. The owning dialog calls initUI.
class KivThirdPartyOptionFrame : public QFrame
{
    Q_OBJECT

public:
    // The configuration owns the record and outlives the frame.
    explicit KivThirdPartyOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                      QWidget *parent = nullptr);
    ~KivThirdPartyOptionFrame() override;

    virtual void initUI();
    virtual void updateMargins();
    virtual int maxSideMargin();
    virtual QString description();
    virtual QString guideTitle();
    virtual QStringList guideSteps();
    virtual QString helpButtonText();
    virtual QString downloadLinkText();
    virtual void createContentFrame();

    QString title() const;
    unsigned int ctrlFlag() const;

public slots:
    // The configured address is opened, whatever the link itself points to.
    void onDownloadLinkActivated(const QString &link);
    void onBtnDownloadClicked();
    void onBtnHelpClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

    const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo;
    KivAppPushButton *helpButton = nullptr;
    QLabel *linkLabel = nullptr;
    QFrame *contentFrame = nullptr;
};

} // namespace TavrimelApp
