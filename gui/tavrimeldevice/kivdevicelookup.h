#pragma once

#include <QString>

namespace TavrimelApp {

class IKivDeviceList;
class TavrimelDeviceAppInfo;

// The pages keep only light ids and look the light up at every use: its model while the bridge
// is ready and knows the id, else null (the light counts as absent).
TavrimelDeviceAppInfo *findReadyDeviceAppInfo(const QString &lightId);

// The registered lights of the daemon bridge as the widget kit's selection pages see them; no
// lights while there is no bridge. The bridge installs it when it first starts.
IKivDeviceList *bridgeDeviceList();

// An address the user typed for a light: trimmed, and neither null, site-local, broadcast nor
// multicast. `address` gets the trimmed text.
bool isAcceptableLightAddress(const QString &text, QString *address);

} // namespace TavrimelApp
