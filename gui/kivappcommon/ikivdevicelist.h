#pragma once

#include <QList>
#include <QString>

namespace TavrimelApp {

// The device area's model of a light: the selection pages only hand it on to their subclasses.
class TavrimelDeviceAppInfo;

// What a selection page shows of a light.
struct KivSelectableDevice
{
    QString id;
    QString displayName;
    QString logo;
    QString model;
    // Linked tiles; two lamps, main and auxiliary; a strip of segments. None: a single light.
    bool tessel = false;
    bool pelin = false;
    bool segment = false;
    int segmentCount = 0;
    int rotationAngle = 0;
};

// The registered lights as the selection pages of the widget kit see them. The device area,
// which sits above the kit, answers; until it does there are no lights.
class IKivDeviceList
{
public:
    virtual ~IKivDeviceList() = default;
    virtual QList<TavrimelDeviceAppInfo *> registeredDevices() = 0;
    // The light of that id while the daemon bridge is ready and knows it, else null.
    virtual TavrimelDeviceAppInfo *findReadyDevice(const QString &id) = 0;
    virtual KivSelectableDevice describe(const TavrimelDeviceAppInfo &light) = 0;
};

// The list in use; never null. Installing one is safe from any thread.
IKivDeviceList *appDeviceList();
void setAppDeviceList(IKivDeviceList *list);

} // namespace TavrimelApp
