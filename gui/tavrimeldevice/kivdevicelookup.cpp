#include "kivdevicelookup.h"

#include "kivappdaemonconnectrunmgr.h"

#include <QHostAddress>

namespace TavrimelApp {

TavrimelDeviceAppInfo *findReadyDeviceAppInfo(const QString &lightId)
{
    if (!IsTavrimelConnectRunMgrReady())
        return nullptr;
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return bridge ? bridge->findDeviceAppInfo(lightId) : nullptr;
}

QString deviceScrollBarStyleSheet()
{
    return QStringLiteral("QScrollBar:vertical{width:6px; background:rgba(73,76,103,51); padding:0px; border:0px;}"
                          "QScrollBar::handle:vertical{background:rgba(73,76,103,153); border-radius:2px; "
                          "border:1px solid rgb(73,76,103);}"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:none;}");
}

bool isAcceptableLightAddress(const QString &text, QString *address)
{
    const QString trimmed = text.trimmed();
    if (address)
        *address = trimmed;
    const QHostAddress host(trimmed);
    return !host.isNull() && !host.isSiteLocal() && !host.isBroadcast() && !host.isMulticast();
}

} // namespace TavrimelApp
