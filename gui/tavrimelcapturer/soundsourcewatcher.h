#pragma once

#include "audiocapturereditplayingbottomwidget.h"

#include <QObject>
#include <QString>

class QTimer;

namespace KivQtCommonLib {
class LocalSocket;
}

namespace TavrimelApp {

// The line music shows while the capture program finds no sound output to listen to.
QString noSoundOutputText();

// Listens to the capture program's spectrum stream for whether it has a sound source; a
// spectrum means it has one, the "no sound source" message that it has none.
class SoundSourceWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int ConnectRetryMs = 500;

    explicit SoundSourceWatcher(QObject *parent = nullptr);
    ~SoundSourceWatcher() override;

    bool hasNoSoundSource() const { return reader.hasNoSoundSource(); }

signals:
    void noSoundSourceChanged(bool noSource);

private:
    void onData(const QByteArray &bytes);
    void connectIfNeeded();

    KivQtCommonLib::LocalSocket *socket = nullptr;
    QTimer *retry = nullptr;
    AudioSpectrumStreamReader reader;
};

} // namespace TavrimelApp
