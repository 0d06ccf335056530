/*
 * Keeps one process-wide device list pointer in an atomic, starting on a list without lights so
 * that callers need no null check.
 */
#include "ikivdevicelist.h"

#include <atomic>

namespace TavrimelApp {

namespace {

class KivNoDeviceList : public IKivDeviceList
{
public:
    QList<TavrimelDeviceAppInfo *> registeredDevices() override { return {}; }
    TavrimelDeviceAppInfo *findReadyDevice(const QString &) override { return nullptr; }
    KivSelectableDevice describe(const TavrimelDeviceAppInfo &) override { return {}; }
};

KivNoDeviceList s_noDevices;
std::atomic<IKivDeviceList *> s_deviceList{&s_noDevices};

} // namespace

IKivDeviceList *appDeviceList()
{
    return s_deviceList.load();
}

void setAppDeviceList(IKivDeviceList *list)
{
    // Null puts the empty list back; a replaced list is not deleted here.
    s_deviceList.store(list ? list : &s_noDevices);
}

} // namespace TavrimelApp
