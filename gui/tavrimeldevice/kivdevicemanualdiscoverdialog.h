#pragma once

#include "kivappcommon/iappdialogcontent.h"

class QLineEdit;

namespace TavrimelApp {

class KivAppPushButton;

// Asks for a light's IP address.
class KivDeviceManualDiscoverDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    KivDeviceManualDiscoverDialog(const QString &prompt, const QString &buttonText);

    QString title() override;
    int displayMode() override;
    bool showTitleBar() override;
    void onDialogShowing() override;

    QString inputText() const;
    QLineEdit *lineEdit() const { return edit; }
    KivAppPushButton *button() const { return pushButton; }

public slots:
    void onBtnPushButtonDiscover();

private:
    const QString prompt;
    const QString buttonText;
    QLineEdit *edit = nullptr;
    KivAppPushButton *pushButton = nullptr;
};

// Runs the dialog modally without parent; true with the trimmed address when the user accepted
// an address a light can have (see isAcceptableLightAddress).
bool askLightAddress(const QString &prompt, const QString &buttonText, QString *address);

} // namespace TavrimelApp
