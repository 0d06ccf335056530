/*
 * Asks the desktop's file manager over D-Bus to show a file selected in its folder, and falls back
 * to opening the folder alone when that fails.
 */
#include "kivappfileshower_linux.h"

#include "kivqtlogger.h"

#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace TavrimelApp {

namespace {

KivAppFileManagerShower s_fileManagerShower;
IKivAppFileShower *s_shower = nullptr;

} // namespace

KivAppFileManagerShower::KivAppFileManagerShower(const QDBusConnection *bus)
    : m_bus(bus)
{
}

bool KivAppFileManagerShower::showInFolder(const QString &filePath)
{
    if (showItems(filePath))
        return true;
    // For /home/a/b.txt this opens /home/a, without the file selected.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(filePath).absolutePath());
    const bool opened = QDesktopServices::openUrl(folder);
    if (!opened)
        KIV_LOG_ERROR(QStringLiteral("showInFolder: cannot open the folder [%1]").arg(folder.toLocalFile()));
    return opened;
}

bool KivAppFileManagerShower::showItems(const QString &filePath)
{
    QDBusConnection bus = m_bus ? *m_bus : QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The method takes URIs, not paths, so the path is made absolute first: a relative one would
    // not give a usable file URI.
    call << QStringList{QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString()} << QString();
    // Blocks the calling thread until the reply or the timeout. A timeout comes back as an error
    // message too, so it also leads to the fallback.
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        KIV_LOG_WARN(QStringLiteral("showInFolder: no file manager on the session bus (%1)").arg(reply.errorMessage()));
        return false;
    }
    return true;
}

IKivAppFileShower *appFileShower()
{
    return s_shower ? s_shower : &s_fileManagerShower;
}

void setAppFileShower(IKivAppFileShower *shower)
{
    s_shower = shower;
}

} // namespace TavrimelApp
