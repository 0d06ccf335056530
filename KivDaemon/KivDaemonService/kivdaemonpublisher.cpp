/*
 * Keeps two shared-memory blocks filled: the endpoint text, written once per publishEndpoint call,
 * and the topology text, polled from the source callback on a timer. Each tick compares the new
 * text with the last one written and passes it to writeTopology if it differs, which replaces the
 * block when the text has outgrown it. stop resets this state, so a later refresh starts with a
 * new block.
 */
#include "kivdaemonpublisher.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <algorithm>

const QString KivDaemonPublisher::endpointBlockName = QStringLiteral("KIVDAEMON_TCP_PORT");
const QString KivDaemonPublisher::topologyBlockName = QStringLiteral("KIV_GETTOPOlOGY");

namespace {

constexpr int EndpointBlockSize = 64;
// Room for a few dozen lights before the block has to grow.
constexpr int InitialTopologyBlockSize = 64 * 1024;

} // namespace

KivDaemonPublisher::KivDaemonPublisher(TopologySource source, const QString &endpointBlock,
                                       const QString &topologyBlock, QObject *parent)
    : QObject(parent), source(std::move(source)), endpointBlock(endpointBlock), topologyBlock(topologyBlock)
{
    connect(&refreshTimer, &QTimer::timeout, this, &KivDaemonPublisher::refreshTopology);
}

KivDaemonPublisher::~KivDaemonPublisher() = default;

bool KivDaemonPublisher::publishEndpoint(const QString &address, quint16 port, QString &error)
{
    // The helper is kept only if both creating and filling the block succeed.
    endpointMemory = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(endpointBlock);
    if (!endpointMemory->createSharedMemory(EndpointBlockSize, error)
        || !endpointMemory->setSharedMemory(QStringLiteral("%1:%2").arg(address).arg(port), error)) {
        endpointMemory.reset();
        return false;
    }
    return true;
}

void KivDaemonPublisher::start(int refreshMs)
{
    // The first write does not wait for a tick; if it fails, the timer tries again.
    refreshTopology();
    refreshTimer.start(refreshMs);
}

void KivDaemonPublisher::stop()
{
    refreshTimer.stop();
    endpointMemory.reset();
    topologyMemory.reset();
    topologyCapacity = 0;
    publishedTopology.clear();
}

bool KivDaemonPublisher::refreshTopology()
{
    const QByteArray text = source();
    // Without the check for a block, an empty first text would equal the empty publishedTopology
    // and no block would be created.
    if (topologyMemory && text == publishedTopology)
        return true;
    QString error;
    if (!writeTopology(text, error)) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonPublisher write topology failed: %1").arg(error));
        return false;
    }
    // Remembered only after a successful write, so a new text that failed is tried again on the
    // next tick.
    publishedTopology = text;
    return true;
}

bool KivDaemonPublisher::writeTopology(const QByteArray &text, QString &error)
{
    // Readers see the text up to its first zero byte, so the block keeps one spare byte.
    const int needed = text.size() + 1;
    if (!topologyMemory || needed > topologyCapacity) {
        // Doubling keeps replacements rare: 150000 bytes of text need 150001, so 65536 grows to
        // 262144.
        int capacity = std::max(topologyCapacity, InitialTopologyBlockSize);
        while (capacity < needed)
            capacity *= 2;
        auto memory = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(topologyBlock);
        // The old block's helper goes before its successor is created under the same name. If
        // creation fails, the null pointer makes the next refresh try again.
        topologyMemory.reset();
        if (!memory->createSharedMemory(capacity, error))
            return false;
        topologyMemory = std::move(memory);
        topologyCapacity = capacity;
    }
    return topologyMemory->setSharedMemoryData(text, error);
}
