/*
 * Forwards the service's connection calls to the daemon library. The caller owns the returned
 * object, but destroying it does not close the connection: dispose() has to be called for that.
 */
#include "daemonconnection.h"

#include "kivdaemonconnectlib.h"

namespace KivDesktopCapturer {

namespace {

class LibraryConnection : public DaemonConnection
{
public:
    bool init() override { return KivDaemonConnectLib::Init_KivDaemonConnect(false); }
    void dispose() override { KivDaemonConnectLib::Dispose_KivDaemonConnect(); }
    bool checkState() override { return KivDaemonConnectLib::Check_DaemonConnectState(); }
};

} // namespace

std::unique_ptr<DaemonConnection> DaemonConnection::createLibraryConnection()
{
    return std::make_unique<LibraryConnection>();
}

} // namespace KivDesktopCapturer
