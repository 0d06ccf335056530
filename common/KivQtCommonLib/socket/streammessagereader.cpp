/*
 * Turns reads of any length into whole messages by joining each read to the tail kept from the
 * last one.
 */
#include "streammessagereader.h"

#include "qtcommonlib.h"

namespace KivQtCommonLib {

StreamMessageReader::StreamMessageReader(int maxPendingBytes)
    : m_maxPendingBytes(maxPendingBytes)
{
}

QList<QByteArray> StreamMessageReader::take(const QByteArray &bytes, int *droppedBytes)
{
    m_pending += bytes;
    const QList<QByteArray> messages = takeStreamMessages(m_pending);
    int dropped = 0;
    // Tested after the messages are taken, so they do not count; a tail of exactly the limit
    // stays.
    if (m_pending.size() > m_maxPendingBytes) {
        dropped = m_pending.size();
        m_pending.clear();
    }
    if (droppedBytes)
        *droppedBytes = dropped;
    return messages;
}

void StreamMessageReader::clear()
{
    m_pending.clear();
}

} // namespace KivQtCommonLib
