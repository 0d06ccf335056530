#pragma once

class QWidget;

namespace KivQtCommonLib {
struct Kiv3rdPartyInterfaceInfo;
} // namespace KivQtCommonLib

namespace TavrimelApp {

class IKivAppModeHolder;
class KivAppChromaGroupRunCache;

// Runs the option dialog of the plug-in with this control flag (8 Chroma, 32 Overwolf) for its
// configured entry; false, with nothing opened, for any other flag or an unconfigured plug-in.
// The Chroma dialog edits the given run cache, else the run manager's; without either it shows
// the lights and keeps no zones. Both dialogs put back the playing mode they found in `appMode`,
// else in the run manager's holder.
bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent, KivAppChromaGroupRunCache *chromaCache = nullptr,
                                IKivAppModeHolder *appMode = nullptr);
// The same for this entry of the configuration, by its control flag; false for a null entry.
bool execThirdPartyOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin, QWidget *parent,
                                KivAppChromaGroupRunCache *chromaCache = nullptr, IKivAppModeHolder *appMode = nullptr);

} // namespace TavrimelApp
