#pragma once

#include "audio/audiodevicecapturer.h"
#include "audio/linux/pulseconnection.h"

#include <QList>
#include <QPair>
#include <QSemaphore>
#include <QString>

#include <pulse/sample.h>

#include <optional>

namespace KivDesktopCapturer {

// A capturer of one PulseAudio output (a sink), named by the sink's name, and the server-wide
// queries the service makes on its own thread (each bounded in time, never starting a server).
class PulseAudioDeviceCapturer : public AudioDeviceCapturer
{
    Q_OBJECT

public:
    static constexpr int OutputDevices = 1;
    static constexpr int InputDevices = 0;

    PulseAudioDeviceCapturer(const QString &sinkName, const QString &description,
                             DaemonExports &exports = DaemonExports::library());
    ~PulseAudioDeviceCapturer() override;

    // The sink's name.
    QString deviceId() override { return m_sinkName; }
    // The sink's description.
    QString deviceName() override { return m_description; }
    bool waitStarted() override;
    // The same, waiting at most timeoutMs (-1: no limit); false when no init succeeded by then.
    bool waitStartedFor(int timeoutMs);

    // (description, name) of the outputs (type 1) or of the inputs other than monitors (type 0),
    // each logged; any other type lists nothing.
    static QList<QPair<QString, QString>> getAudioDeviceList(int type);
    // The default output's name: empty when the server has none, null when the server cannot be asked.
    static QString defaultSpeakerId();
    // The output named `id`, or the default output for an empty id; none when there is no such
    // output or the server cannot be asked (logged).
    static std::optional<PulseSinkInfo> getDevice(const QString &id);
    // Makes the format ask for signed 16-bit samples at the same rate and channels: the server
    // converts a monitor stream from whatever the output plays. False for a format that is not valid.
    static bool adjustFormatTo16Bits(pa_sample_spec &format);

    // The same over a connection the caller holds (the output watcher's, which it can give up).
    static QList<QPair<QString, QString>> listDevices(PulseConnection &connection, int type);
    // The default output's name (empty: none) and description; false when the server did not answer.
    static bool lookupDefaultOutput(PulseConnection &connection, QString &name, QString &description);

protected:
    // For a successful init.
    void markStarted();

private:
    const QString m_sinkName;
    const QString m_description;
    QSemaphore m_startedSemaphore{0};
};

} // namespace KivDesktopCapturer
