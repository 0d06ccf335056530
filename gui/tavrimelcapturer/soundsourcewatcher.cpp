/*
 * Follows one flag in the capture stream: socket data goes to onData(), which feeds the stream
 * reader and emits a signal only when the "no sound source" state differs from before. A repeating
 * timer keeps the connection up, and the spectrum values themselves are dropped.
 */
#include "soundsourcewatcher.h"

#include "kivqtlogger.h"
#include "socket/localsocket.h"

#include <QCoreApplication>
#include <QTimer>

namespace TavrimelApp {

QString noSoundOutputText()
{
    return QCoreApplication::translate("SoundSourceWatcher", "No sound output found");
}

SoundSourceWatcher::SoundSourceWatcher(QObject *parent)
    : QObject(parent)
    , socket(new KivQtCommonLib::LocalSocket(QStringLiteral("KIV_AUDIOSPECTRUM")))
    , retry(new QTimer(this))
{
    connect(socket, &KivQtCommonLib::LocalSocket::reciveSocketData, this, &SoundSourceWatcher::onData);
    // The socket connects only when asked; it is asked until it is connected, and again after a loss.
    retry->setInterval(ConnectRetryMs);
    connect(retry, &QTimer::timeout, this, &SoundSourceWatcher::connectIfNeeded);
    retry->start();
    connectIfNeeded();
}

SoundSourceWatcher::~SoundSourceWatcher()
{
    // The socket is made without a parent, so it is deleted by hand; the timer goes with its
    // parent.
    delete socket;
}

void SoundSourceWatcher::connectIfNeeded()
{
    if (!socket->isConnectedState())
        socket->checkConnectStatus();
}

void SoundSourceWatcher::onData(const QByteArray &bytes)
{
    const bool before = reader.hasNoSoundSource();
    QString error;
    if (!reader.append(bytes, error))
        KIV_LOG_ERROR(error);
    // Taken only to empty the reader's latest spectrum.
    QList<int> unused;
    reader.takeLatest(unused);
    if (reader.hasNoSoundSource() != before)
        emit noSoundSourceChanged(reader.hasNoSoundSource());
}

} // namespace TavrimelApp
