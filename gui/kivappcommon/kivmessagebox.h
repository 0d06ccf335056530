#pragma once

#include "iappdialogcontent.h"

class QLabel;

namespace TavrimelApp {

class KivAppPushButton;

// The program's message and question box. Types: 0 information, 1 warning, 2 error, 3 question;
// option 1 adds a cancel button.
class KivMessageBox : public IAppDialogContent
{
    Q_OBJECT

public:
    KivMessageBox(int type, const QString &text, int option);

    QString title() override;
    int displayMode() override;
    bool showTitleBar() override;

    void setAcceptButtonText(const QString &text);
    // For a long text: the box and its text take this width instead of the usual one.
    void setBoxWidth(int width);
    // Replaces the text, shown or not.
    void setText(const QString &text);
    // The pixel size of the box's text, and the width a line of it may take in a box that wide.
    static int textPixelSize();
    static int textWidth(int boxWidth);
    int type() const;
    KivAppPushButton *acceptButton() const;
    KivAppPushButton *cancelButton() const;

public slots:
    void initMessageBox();
    void onBtnAcceptClicked();
    void onBtnRejectClicked();

private:
    void fitHeight();

    int m_type;
    int m_option;
    QString m_text;
    QLabel *m_label = nullptr;
    KivAppPushButton *m_btnAccept = nullptr;
    KivAppPushButton *m_btnCancel = nullptr;
};

// Shown modally over the parent, or over the main window when the parent is null; 1 when the
// user confirmed it.
int showAppMessageBox(int type, const QString &text, QWidget *parent = nullptr);
// True when accepted; a non-blank accept-button text replaces "ok".
bool showAppQuestionBox(const QString &text, const QString &acceptText = QString(), QWidget *parent = nullptr);

} // namespace TavrimelApp
