#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace KivQtCommonLib {
class QtSharedMemoryHelper;
}

// Publishes what clients need to find and read the daemon: the endpoint "IP:PORT" and the
// current "get.topology" reply, each in its shared-memory block.
class KivDaemonPublisher : public QObject
{
    Q_OBJECT

public:
    using TopologySource = std::function<QByteArray()>;

    static const QString endpointBlockName;
    static const QString topologyBlockName;
    static constexpr int defaultRefreshMs = 500;

    KivDaemonPublisher(TopologySource source, const QString &endpointBlock = endpointBlockName,
                       const QString &topologyBlock = topologyBlockName, QObject *parent = nullptr);
    ~KivDaemonPublisher() override;

    bool publishEndpoint(const QString &address, quint16 port, QString &error);
    void start(int refreshMs = defaultRefreshMs);
    // Takes both blocks away, so that clients no longer find this daemon.
    void stop();

    // Writes the topology when it changed; false when the block could not be written.
    bool refreshTopology();

private:
    bool writeTopology(const QByteArray &text, QString &error);

    TopologySource source;
    const QString endpointBlock;
    const QString topologyBlock;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> endpointMemory;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> topologyMemory;
    int topologyCapacity = 0;
    QByteArray publishedTopology;
    QTimer refreshTimer;
};
