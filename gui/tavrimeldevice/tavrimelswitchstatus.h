#pragma once

#include <QMetaType>

namespace TavrimelApp {

// The values to send for one light type; -1 in a field means that value is not to be sent.
struct TAVRIMELSWITCHSTATUS
{
    int bright = -1;
    int ct = -1;
    int rgb = -1;

    bool isEmpty() const { return bright == -1 && ct == -1 && rgb == -1; }
    bool operator==(const TAVRIMELSWITCHSTATUS &other) const
    {
        return bright == other.bright && ct == other.ct && rgb == other.rgb;
    }
};

} // namespace TavrimelApp

Q_DECLARE_METATYPE(TavrimelApp::TAVRIMELSWITCHSTATUS)
