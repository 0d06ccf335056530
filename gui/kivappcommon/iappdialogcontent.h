#pragma once

#include <QFrame>
#include <QPointer>

namespace TavrimelApp {

class AppDialog;

// The content of a dialog: answers what its host needs to know and is shown by `exec` in a new
// host over the main window.
class IAppDialogContent : public QFrame
{
    Q_OBJECT

public:
    // Where the host places the content (what `displayMode` answers); any other value fills
    // the window.
    enum Placement : int {
        BesideParent = 0,
        CentredOverWindow = 1,
        CentredOnParentRect = 2,
        SidePanel = 3,
        FullWindow = 4,
    };

    IAppDialogContent();
    ~IAppDialogContent() override;

    virtual QString title() = 0;
    virtual int displayMode() = 0;
    virtual QSize dialogSize();
    virtual bool showCloseButton();
    virtual bool showTitleBar();
    virtual bool isBackgroundTransparent();
    virtual QString dialogStyleSheet();
    virtual QWidget *shortcutWidget();
    virtual bool isStayOnTop();
    virtual QRect parentRect();
    virtual bool closeOnClickOutside();
    virtual void onDialogShowing();
    virtual void onParentDialogShown();

    // 1 accepted, 0 rejected.
    int exec(QWidget *parent);

    AppDialog *host() const;
    bool isParentClosed() const;

public slots:
    virtual void on_parentClosed();
    virtual void accept();
    virtual void reject();

protected:
    QPointer<AppDialog> m_host;
    bool parentClosed = false;
};

} // namespace TavrimelApp
