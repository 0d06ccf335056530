/*
 * Shows a small box with a prompt, a text field and a button, and lets askLightAddress turn the
 * input into a checked address. The widgets are created when the dialog is about to show, not in
 * the constructor. The button accepts whatever was typed; the address is tested only after exec()
 * has returned.
 */
#include "kivdevicemanualdiscoverdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivdevicelookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace TavrimelApp {

KivDeviceManualDiscoverDialog::KivDeviceManualDiscoverDialog(const QString &prompt, const QString &buttonText)
    : prompt(prompt)
    , buttonText(buttonText)
{
    setFixedSize(326, 100);
}

QString KivDeviceManualDiscoverDialog::title()
{
    return prompt;
}

int KivDeviceManualDiscoverDialog::displayMode()
{
    return BesideParent;
}

bool KivDeviceManualDiscoverDialog::showTitleBar()
{
    // The prompt is shown once, above the field.
    return false;
}

void KivDeviceManualDiscoverDialog::onDialogShowing()
{
    // A repeated showing keeps the existing field and its text; building again would add a second
    // set of widgets to a dialog that already has its layout.
    if (edit)
        return;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    auto *label = new QLabel(prompt, this);
    label->setFixedHeight(24);
    label->setStyleSheet(QStringLiteral("QLabel{font:12px %1; color:rgb(255,255,255); background:transparent;}")
                             .arg(getAppFontFamilyQuoted()));
    column->addWidget(label);
    auto *row = new QHBoxLayout();
    edit = new QLineEdit(this);
    edit->setFixedHeight(36);
    edit->setStyleSheet(QStringLiteral("QLineEdit{font:12px %1; color:rgb(255,255,255); background:transparent; "
                                       "border:1px solid rgb(255,255,255); border-radius:6px; padding-left:6px;}")
                            .arg(getAppFontFamilyQuoted()));
    row->addWidget(edit);
    pushButton = new KivAppPushButton(1, buttonText, this);
    pushButton->setFixedSize(126, 36);
    connect(pushButton, &KivAppPushButton::clicked, this, &KivDeviceManualDiscoverDialog::onBtnPushButtonDiscover);
    row->addWidget(pushButton);
    column->addLayout(row);
    // Lets the user type at once without clicking into the field.
    edit->setFocus();
}

QString KivDeviceManualDiscoverDialog::inputText() const
{
    // Empty text stands for a dialog that was never shown and so has no field.
    return edit ? edit->text().trimmed() : QString();
}

void KivDeviceManualDiscoverDialog::onBtnPushButtonDiscover()
{
    accept();
}

bool askLightAddress(const QString &prompt, const QString &buttonText, QString *address)
{
    KivDeviceManualDiscoverDialog dialog(prompt, buttonText);
    // Only a result of 1 counts as accepted. On any other result `address` stays untouched, since
    // the check that writes it is not reached.
    return dialog.exec(nullptr) == 1 && isAcceptableLightAddress(dialog.inputText(), address);
}

} // namespace TavrimelApp
