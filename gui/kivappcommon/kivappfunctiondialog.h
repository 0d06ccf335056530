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
    virtual void createCloseButton();
    virtual void initTopFrame() = 0;
    virtual void initContentFrame() = 0;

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
