#pragma once

#include "tavrimelappenums.h"

#include <QRect>

namespace TavrimelApp {

// What the widget kit needs of the application run manager: the main window's show type, its maximised flag and its stored geometry.
// The run manager registers itself while it exists; without one the kit takes the paths of a
// program that has no run manager.
class IKivAppRunMgrWindowState
{
public:
    virtual ~IKivAppRunMgrWindowState() = default;
    // A KivShowType number.
    virtual int getMainWindowShowType() = 0;
    virtual bool isWindowMaxmum() = 0;
    virtual void setIsWindowMaxmum(bool maximised) = 0;
    virtual void setWindowGeometry(const QRect &geometry) = 0;
};

// Null while no run manager exists.
IKivAppRunMgrWindowState *getAppRunMgrWindowState();
void setAppRunMgrWindowState(IKivAppRunMgrWindowState *state);

} // namespace TavrimelApp
