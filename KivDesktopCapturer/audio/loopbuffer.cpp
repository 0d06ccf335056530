/*
 * Keeps unread bytes in one array with a write position, a read position and a count of free
 * bytes. Equal positions can mean empty or full, so m_free tells them apart and both transfer
 * methods must keep it in step. writeData also moves the read position when it overwrites unread
 * bytes. Nothing here locks, so writes and reads must not run at the same time.
 */
#include "audio/loopbuffer.h"

#include <algorithm>
#include <cstring>

namespace KivDesktopCapturer {

LoopBuffer::LoopBuffer(qint64 capacity, bool blocking)
    : m_blocking(blocking),
      m_capacity(int(std::max<qint64>(capacity, 0))),
      m_data(m_capacity, '\0'),
      m_free(m_capacity)
{
}

bool LoopBuffer::open(OpenMode mode)
{
    // A buffered QIODevice may ask readData for more than the caller wanted, and such a request
    // can yield zeros here.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 LoopBuffer::writeData(const char *data, qint64 len)
{
    if (len <= 0 || m_capacity == 0)
        return 0;
    if (len > m_capacity) {
        // Only the newest capacity bytes can be kept.
        data += len - m_capacity;
        // With capacity 8, position 3 and 10 bytes, writing starts at 5 and, after a full lap,
        // ends at 5.
        m_writePos = int((len % m_capacity + m_writePos) % m_capacity);
        m_readPos = m_writePos;
        m_free = 0;
        len = m_capacity;
    }
    const int count = int(len);
    char *ring = m_data.data();
    bool wrapped = false;
    if (m_writePos + count > m_capacity) {
        const int head = m_capacity - m_writePos;
        std::memcpy(ring + m_writePos, data, size_t(head));
        std::memcpy(ring, data + head, size_t(count - head));
        m_writePos = count - head;
        wrapped = true;
    } else {
        std::memcpy(ring + m_writePos, data, size_t(count));
        m_writePos = (m_writePos + count) % m_capacity;
    }
    m_free = std::max(m_free - count, 0);
    if (m_free == 0 || (wrapped && m_writePos > m_readPos)) {
        // Full: the next read starts with the oldest bytes still held.
        m_free = 0;
        m_readPos = m_writePos;
    }
    return len;
}

qint64 LoopBuffer::readData(char *data, qint64 maxlen)
{
    if (maxlen <= 0)
        return 0;
    if (maxlen > m_capacity || maxlen > dataSize()) {
        std::memset(data, 0, size_t(maxlen));
        return maxlen;
    }
    const int count = int(maxlen);
    const char *ring = m_data.constData();
    if (m_readPos + count > m_capacity) {
        const int head = m_capacity - m_readPos;
        std::memcpy(data, ring + m_readPos, size_t(head));
        std::memcpy(data + head, ring, size_t(count - head));
        m_readPos = count - head;
    } else {
        std::memcpy(data, ring + m_readPos, size_t(count));
        // This may leave the position equal to m_capacity; the next read then has an empty head
        // and starts at 0.
        m_readPos += count;
    }
    m_free += count;
    return count;
}

} // namespace KivDesktopCapturer
