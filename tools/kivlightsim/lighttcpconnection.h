#pragma once

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QTimer>

class QTcpSocket;

// One TCP connection to a light: splits what arrives into "\r\n"-ended lines and writes
// the light's messages, one per write unless a fault asks to join or split them.
class LightTcpConnection : public QObject
{
    Q_OBJECT

public:
    LightTcpConnection(QTcpSocket *socket, QObject *parent);

    // `message` ends with "\r\n".
    void send(const QByteArray &message, bool join, bool split);
    void close();
    QString peer() const;

signals:
    void lineReceived(const QByteArray &line);
    void closed();

private:
    static constexpr int kMaxLine = 1 << 20;
    static constexpr int kGapMs = 50;       // between writes that must arrive apart
    static constexpr int kJoinWaitMs = 500; // a held message goes out alone after this

    struct Chunk
    {
        QByteArray data;
        bool gapAfter; // the next write waits, so the peer reads the two apart
    };

    void onReadyRead();
    void enqueue(const QByteArray &data, bool gapAfter = false);
    void writePending();

    QTcpSocket *socket;
    QByteArray inbox;
    QByteArray held;
    QQueue<Chunk> chunks;
    QTimer gapTimer;
    QTimer joinTimer;
};
