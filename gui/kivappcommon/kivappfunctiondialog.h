#pragma once

#include "iappdialogcontent.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace TavrimelApp {

// A dialog with its own title bar and close (or back) button: a side panel, or in page mode a
// page over the whole main window.
class KivAppFunctionDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    explicit KivAppFunctionDialog(bool pageMode);
    ~KivAppFunctionDialog() override;

    int displayMode() override;
    bool showTitleBar() override;
    QString dialogStyleSheet() override;
    void onDialogShowing() override;

    virtual QString topFrameStyle();
    // The building hooks answer to two names each. The dialog calls the second three, whose
    // defaults call the first three, where the base work lives; a subclass overrides either
    // name of a hook and calls the base's under the same name.
    virtual void initDialogButtons();
    virtual void initTopContent();
    virtual void initDialogContent();
    virtual void createCloseButton();
    virtual void initTopFrame();
    virtual void initContentFrame();

    bool isPageMode() const;

protected:
    bool pageMode;
    bool m_built = false;
    QVBoxLayout *m_mainLayout = nullptr;
    QFrame *kivTopFrame = nullptr;
    QHBoxLayout *m_closeLayout = nullptr;
    QPushButton *m_btnClose = nullptr;
    // Side-panel mode only: the area under the close button that subclasses fill.
    QFrame *m_topAreaFrame = nullptr;
    QFrame *kivContentFrame = nullptr;

private:
    void buildPageTitleBar();
    void buildSidePanelTitleBar();
};

} // namespace TavrimelApp
