#pragma once

#include "kivcommonlib_export.h"
#include "socket/tcpsocketbase.h"

#include <atomic>

namespace KivQtCommonLib {

// A client connection to one host and port on its own thread: connects while data waits to be
// sent (or at all times in keep-connect mode), optionally from a fixed local port, drops a
// connection that stayed idle too long and reconnects after failures. The owner calls
// stopSocket before deleting it.
class KIVCOMMONLIB_EXPORT TCPClient : public TCPSocketBase
{
    Q_OBJECT

public:
    TCPClient(const QString &host, quint16 port, quint16 clientport, bool keepConnectMode);
    ~TCPClient() override;

    quint16 clientport() const;
    // Periods; the program keeps their defaults, tests change them.
    void setIdleDisconnectMs(qint64 ms);
    void setKeepConnectIdleMs(qint64 ms);
    // The rest after every connection attempt and dropped connection.
    void setRetryPauseMs(int ms);
    // How long one connection attempt may wait for the peer.
    void setConnectWaitMs(int ms);

protected:
    void init() override;
    void socketRun() override;

    int nextPassDueMs() const override;

    virtual void keepConnect();
    virtual bool bindClientPort();
    virtual void printWarnLog(QString text);

    void setClientport(quint16 port);
    // Drops the connection at the next pass, which follows at once, and connects again.
    void requestReconnect();

    const QString host;
    const quint16 port;
    const bool keepConnectMode;
    std::atomic<bool> clientPortBound{false};
    std::atomic<bool> reconnectRequested{false};

protected slots:
    void disposeSocket() override;

private:
    bool isConnectedPass() const;
    void runConnected();
    void dropConnection();
    void connectToPeer();
    bool waitForConnection();

    std::atomic<quint16> localClientPort;
    std::atomic<qint64> idleDisconnectMs{600000};
    std::atomic<qint64> keepConnectIdleMs{15000};
    std::atomic<int> retryPauseMs{1000};
    std::atomic<int> connectWaitMs{30000};
};

} // namespace KivQtCommonLib
