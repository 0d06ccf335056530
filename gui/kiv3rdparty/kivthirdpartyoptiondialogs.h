#pragma once

class QWidget;

namespace TavrimelApp {

class KivAppChromaGroupRunCache;

// Runs the option dialog of the plug-in with this control flag (8 Chroma, 32 Overwolf) for its
// configured entry; false, with nothing opened, for any other flag or an unconfigured plug-in.
// The Chroma dialog edits the given run cache; without one it shows the lights and keeps no zones.
bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent, KivAppChromaGroupRunCache *chromaCache = nullptr);

} // namespace TavrimelApp
