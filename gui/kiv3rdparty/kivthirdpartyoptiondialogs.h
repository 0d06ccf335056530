#pragma once

class QWidget;

namespace TavrimelApp {

// Runs the option dialog of the plug-in with this control flag (8 Chroma, 32 Overwolf) for its
// configured entry; false, with nothing opened, for any other flag or an unconfigured plug-in.
bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent);

} // namespace TavrimelApp
