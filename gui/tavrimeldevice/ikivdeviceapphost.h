#pragma once

#include "kivappcommon/kivapptoastwidget.h"

#include <QObject>
#include <QString>

namespace TavrimelApp {

// What the device layer needs of the program around it: crash notices, the daemon service,
// the stores that reference a light, and the toast. The application run manager's host is
// installed process-wide while it lives; a bridge or light model made without a host of its own
// uses the installed one, and without either the device layer logs each call it skips. A
// QObject, so that a call the device layer delays is dropped when the host is gone by then.
class IKivDeviceAppHost : public QObject
{
public:
    virtual ~IKivDeviceAppHost() = default;

    // Called on the daemon bridge's thread.
    virtual void noticeCrashRpt(int code) = 0;
    virtual void restartDaemonService() = 0;

    // A removed light leaves every store, called in this order on the remover's thread.
    virtual void removeDeviceFromScenes(const QString &lightId) = 0;
    // Removes it from every capture rectangle and the enabled lights, then asks to save that cache.
    virtual void removeDeviceFromDesktopCapture(const QString &lightId) = 0;
    virtual void removeDeviceFromAudioCapture(const QString &lightId) = 0;
    // Removes it from every Chroma zone, then asks to save that cache.
    virtual void removeDeviceFromChromaGroups(const QString &lightId) = 0;

    // GUI thread. A message that takes longer to read asks for more seconds.
    virtual void showAppToast(const QString &text, int type, int seconds = AppToastSeconds) = 0;
};

// The run manager's host while it lives (it installs it), else null.
IKivDeviceAppHost *getAppDeviceHost();
void setAppDeviceHost(IKivDeviceAppHost *host);

// `host`, or the installed one when null. Looked up at each use, so a light model that outlives
// one run manager (an in-process restart) reaches the next one's host, never a freed one.
inline IKivDeviceAppHost *appDeviceHostOr(IKivDeviceAppHost *host)
{
    return host ? host : getAppDeviceHost();
}

} // namespace TavrimelApp
