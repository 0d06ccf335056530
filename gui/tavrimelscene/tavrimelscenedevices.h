#pragma once

// What the scene code asks of the lights the device bridge knows.

#include "tavrimellight/tavrimellightinfo.h"

#include <QString>

#include <optional>

namespace TavrimelApp {

// A copy of the light's record while the bridge is ready and knows the light.
std::optional<Tavrimel::TavrimelInfo> sceneLightRecord(const QString &deviceId);
// The same from any bridge that exists, ready or not.
std::optional<Tavrimel::TavrimelInfo> knownLightRecord(const QString &deviceId);

} // namespace TavrimelApp
