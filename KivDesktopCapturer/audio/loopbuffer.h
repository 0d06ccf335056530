#pragma once

#include <QByteArray>
#include <QIODevice>

namespace KivDesktopCapturer {

// A fixed ring of PCM bytes between the capture and the analysis. It never refuses a write: a
// write that does not fit overwrites the oldest unread bytes.
class LoopBuffer : public QIODevice
{
    Q_OBJECT

public:
    // Reads never wait for data, blocking or not: the capture only reads what the ring holds.
    explicit LoopBuffer(qint64 capacity, bool blocking = false);

    // Opens with the given mode; reads and writes always bypass QIODevice's buffer.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // The ring's capacity.
    qint64 size() const override { return m_capacity; }
    qint64 bytesAvailable() const override { return dataSize() + QIODevice::bytesAvailable(); }

    // Bytes that can be read.
    qint64 dataSize() const { return m_capacity - m_free; }
    bool isBlocking() const { return m_blocking; }

    qint64 writeData(const char *data, qint64 len) override;
    // Asking for more than is held gives that many zero bytes and leaves the ring as it was.
    qint64 readData(char *data, qint64 maxlen) override;

private:
    const bool m_blocking;
    const int m_capacity;
    QByteArray m_data;
    int m_writePos = 0;
    int m_readPos = 0;
    int m_free;
};

} // namespace KivDesktopCapturer
