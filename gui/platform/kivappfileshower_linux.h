#pragma once

#include "kivappfileshower.h"

#include <QDBusConnection>

namespace TavrimelApp {

// The desktop's file manager through org.freedesktop.FileManager1.ShowItems on the session
// bus; without one, the folder opened through the desktop's URL handler. The path always
// travels as an argument, never inside a command.
class KivAppFileManagerShower : public IKivAppFileShower
{
public:
    static constexpr int CallTimeoutMs = 3000;

    // A null bus means the session bus at the time of the call.
    explicit KivAppFileManagerShower(const QDBusConnection *bus = nullptr);

    bool showInFolder(const QString &filePath) override;

private:
    bool showItems(const QString &filePath);

    const QDBusConnection *m_bus;
};

} // namespace TavrimelApp
