#pragma once

class QWidget;

namespace TavrimelApp {

// Runs the option dialog of the plug-in with that control flag modally; false when the flag has
// no option dialog, and then nothing opens.
bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent);

} // namespace TavrimelApp
