#pragma once

#include "kivappfunctiondialog.h"

namespace TavrimelApp {

class KivAppPushButton;

// A function dialog that edits something: Save (and optionally Preview) buttons, and a question
// whether to save when it is closed with unsaved changes.
class KivAppEditDialog : public KivAppFunctionDialog
{
    Q_OBJECT

public:
    KivAppEditDialog(bool pageMode, bool hasPreview);

    void initTopContent() override;
    void initDialogContent() override;

    KivAppPushButton *getSaveButton() const { return m_btnSave; }
    KivAppPushButton *getPreviewButton() const { return m_btnPreview; }

public slots:
    void accept() override;
    void reject() override;
    // True when the save went through and the dialog closes.
    virtual bool onBtnSaveClicked();
    // True when something was shown on the lights.
    virtual bool onBtnPreviewClicked();

public:
    virtual bool isChanged() = 0;
    // True lets the dialog close.
    virtual bool saveChanges() = 0;
    // Restores the stored state after an edit is discarded; false when it could not.
    virtual bool recoverChanges() = 0;

protected:
    KivAppPushButton *m_btnSave = nullptr;
    KivAppPushButton *m_btnPreview = nullptr;
    QHBoxLayout *m_buttonLayout = nullptr;

private:
    void buildButtonRow();

    bool m_hasPreview;
    bool m_saveAccepted = false;
};

} // namespace TavrimelApp
