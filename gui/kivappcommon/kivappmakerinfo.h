#pragma once

#include <QString>

// The maker's addresses shown by the About page and the FAQ, kept together so a product build
// changes them in one place.
namespace TavrimelApp::MakerInfo {

inline QString webHost() { return QStringLiteral("www.tavrimel.example"); }
inline QString supportMail() { return QStringLiteral("support@tavrimel.example"); }
inline QString businessMail() { return QStringLiteral("business@tavrimel.example"); }
inline QString supportedDevicesPage() { return QStringLiteral("https://www.tavrimel.example/hub/devices"); }
// The QR code of the FAQ encodes this page.
inline QString supportPage() { return QStringLiteral("https://www.tavrimel.example/support"); }
inline QString socialPage(const QString &service)
{
    return QStringLiteral("https://www.tavrimel.example/social/%1").arg(service);
}

} // namespace TavrimelApp::MakerInfo
