#pragma once

#include "tavrimellight/tavrimellightinfo.h"

#include <QSet>
#include <QString>

namespace KivDesktopCapturer {

// What the capture program asks of a light record.
class CaptureLight
{
public:
    // The action record of the light that carries the colour (the background light of the norv
    // family); null when the light has none, as a norv light without the background bit.
    static const Tavrimel::TavrimelActionInfo *colorLightAction(const Tavrimel::TavrimelInfo &light);
    // A light without a record for its coloured light counts as off.
    static bool isColorLightOn(const Tavrimel::TavrimelInfo &light);
    // Capture takes only lights with a record for their coloured light: its commands would go to a
    // background light the light does not have. Logs each such light once per `reported`.
    static bool hasColorLight(const Tavrimel::TavrimelInfo &light, QSet<QString> &reported, const QString &owner);
    static bool isLedRunsLight(const Tavrimel::TavrimelInfo &light);
    // Entries of the colour array sent to the light: one per Tessel id, one per LED of a Pelin
    // device, else one per segment; 0 for a light without a strip.
    static int colorArrayLength(const Tavrimel::TavrimelInfo &light);
};

} // namespace KivDesktopCapturer
