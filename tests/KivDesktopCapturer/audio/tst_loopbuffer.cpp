/*
 * Checks a byte ring of fixed capacity that is used as a QIODevice and has to be opened before
 * reading. Bytes come out in the order they went in, a write beyond the capacity pushes out the
 * oldest, and a read of more than is held consumes nothing. counting() makes bytes that show their
 * position, and the last case compares random traffic with a plain queue.
 */
#include "audio/loopbuffer.h"

#include <QRandomGenerator>
#include <QtTest>

#include <deque>

using KivDesktopCapturer::LoopBuffer;

namespace {

QByteArray counting(int length, int start = 0)
{
    QByteArray bytes(length, '\0');
    // The pattern repeats after 251 bytes, which divides neither 8192 nor 1000, so data displaced
    // by a whole turn of the ring does not look right by chance.
    for (int i = 0; i < length; ++i)
        bytes[i] = char((start + i) % 251);
    return bytes;
}

} // namespace

class TestLoopBuffer : public QObject
{
    Q_OBJECT

private slots:
    void packetsComeOutInOrder()
    {
        LoopBuffer ring(8192);
        QVERIFY(ring.open(QIODevice::ReadWrite));
        QCOMPARE(ring.size(), 8192);
        const QByteArray input = counting(5760);
        for (int packet = 0; packet < 3; ++packet)
            QCOMPARE(ring.writeData(input.constData() + packet * 1920, 1920), 1920);
        QCOMPARE(ring.dataSize(), 5760);
        QCOMPARE(ring.read(4096), input.left(4096));
        QCOMPARE(ring.dataSize(), 1664);
    }

    void anOversizedWriteKeepsTheNewestBytes()
    {
        LoopBuffer ring(8192);
        QVERIFY(ring.open(QIODevice::ReadWrite));
        const QByteArray input = counting(10000);
        // The count taken is what the ring holds: the oldest bytes of the write are not kept.
        QCOMPARE(ring.writeData(input.constData(), input.size()), 8192);
        QCOMPARE(ring.dataSize(), 8192);
        // The first 10000 - 8192 = 1808 bytes are gone, and reading starts at byte 1808.
        QCOMPARE(ring.read(8192), input.right(8192));
        QCOMPARE(ring.dataSize(), 0);
    }

    void readingMoreThanHeldGivesZerosAndChangesNothing()
    {
        LoopBuffer ring(64);
        QVERIFY(ring.open(QIODevice::ReadWrite));
        const QByteArray input = counting(10);
        ring.writeData(input.constData(), input.size());
        // The result has the full 20 bytes asked for, all zero, and not the 10 that are held;
        // those stay for the next read.
        QCOMPARE(ring.read(20), QByteArray(20, '\0'));
        QCOMPARE(ring.dataSize(), 10);
        QCOMPARE(ring.read(10), input);
    }

    // Random packets and reads against a queue that drops its oldest bytes when over capacity.
    void randomTrafficMatchesAReference()
    {
        const int capacity = 1000;
        LoopBuffer ring(capacity);
        QVERIFY(ring.open(QIODevice::ReadWrite));
        std::deque<char> reference;
        // A fixed seed repeats the same traffic in each run, so a failure can be reproduced.
        QRandomGenerator random(7);
        int next = 0;
        for (int step = 0; step < 20000; ++step) {
            if (random.bounded(2) == 0) {
                // Lengths run from 1 to 1499, so some packets are larger than the whole ring.
                const int length = random.bounded(1, capacity * 3 / 2);
                const QByteArray packet = counting(length, next);
                // Carries the pattern on from packet to packet, dropped bytes included, so a gap
                // in the wrong place is noticed.
                next += length;
                ring.writeData(packet.constData(), length);
                reference.insert(reference.end(), packet.cbegin(), packet.cend());
                while (int(reference.size()) > capacity)
                    reference.pop_front();
            } else if (!reference.empty()) {
                // The upper bound is exclusive, so + 1 lets a read empty the ring but never ask
                // for more than it holds, which would give zeros.
                const int length = random.bounded(1, int(reference.size()) + 1);
                QByteArray wanted;
                for (int i = 0; i < length; ++i)
                    wanted.append(reference.at(size_t(i)));
                reference.erase(reference.begin(), reference.begin() + length);
                QCOMPARE(ring.read(length), wanted);
            }
            QCOMPARE(ring.dataSize(), qint64(reference.size()));
        }
    }
};

QTEST_GUILESS_MAIN(TestLoopBuffer)
#include "tst_loopbuffer.moc"
