#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>

// Collects what a socket thread emits, on the test's thread (connect it queued).
class DatagramCollector : public QObject
{
    Q_OBJECT

public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort;
    };

    QList<QByteArray> payloads() const
    {
        QList<QByteArray> result;
        for (const Datagram &datagram : received)
            result << datagram.data;
        return result;
    }

    QList<Datagram> received;

public slots:
    void collect(QByteArray data, QHostAddress sender, quint16 senderPort) { received.append({data, sender, senderPort}); }
};
