#pragma once

// Stand-ins for the parts the capture service plugs in: a daemon connection whose checks a test
// scripts, and capturers that only record how the service drives them.

#include "capturerplugins.h"
#include "daemonconnection.h"

#include <QList>
#include <QStringList>

#include <atomic>

namespace KivTest {

class ScriptedDaemon : public KivDesktopCapturer::DaemonConnection
{
public:
    // Check results to give, oldest first; checks pass once the script is used up.
    QList<bool> script;
    int inits = 0;
    int disposes = 0;

    bool init() override
    {
        ++inits;
        return true;
    }
    void dispose() override { ++disposes; }
    bool checkState() override { return script.isEmpty() ? true : script.takeFirst(); }
};

class RecordingDesktopCapturer : public KivDesktopCapturer::DesktopCapturerBase
{
    Q_OBJECT

public:
    QList<QByteArray> received;

    // The worker ends before this object does: the service lets its capturer go without stopping it.
    ~RecordingDesktopCapturer() override { stopAndJoin(); }

    void askForSettings() { emit needSendCapturerRequest(); }

public slots:
    void onReciveLocalSocketData(QByteArray bytes) override { received.append(bytes); }

protected:
    void onRunningElapsed(int *) override {}
};

class RecordingSpeakerCapturer : public KivDesktopCapturer::SpeakerCapturerBase
{
    Q_OBJECT

public:
    explicit RecordingSpeakerCapturer(const QString &id) : id(id) {}
    ~RecordingSpeakerCapturer() override { stopAndJoin(); }

    AudioFormat audioFormat() override { return {}; }
    QString deviceId() override { return id; }
    QString deviceName() override { return QStringLiteral("speaker ") + id; }
    void sendSpectrum(const QByteArray &bytes) { emit needSendSpectrumData(bytes); }

protected:
    void onRunningElapsed(int *) override {}

private:
    const QString id;
};

class RecordingCapturers : public KivDesktopCapturer::CapturerFactory
{
public:
    // Null: no default output device.
    QString defaultSpeaker = QStringLiteral("sink-1");
    // The lookup of the default output has not answered yet.
    bool lookupPending = false;
    int desktopCreated = 0;
    int speakerLists = 0;
    int speakersCreated = 0;

    KivDesktopCapturer::DesktopCapturerBase *createDesktopCapturer(KivDesktopCapturer::DesktopInfoRunMgr *) override
    {
        ++desktopCreated;
        return new RecordingDesktopCapturer();
    }
    void getAudioDeviceList() override { ++speakerLists; }
    KivDesktopCapturer::SpeakerCapturerBase *createDefaultSpeakerCapturer(bool &noOutput) override
    {
        noOutput = !lookupPending && defaultSpeaker.isNull();
        if (lookupPending || defaultSpeaker.isNull())
            return nullptr;
        ++speakersCreated;
        return new RecordingSpeakerCapturer(defaultSpeaker);
    }
    QString defaultSpeakerId() override { return defaultSpeaker; }
};

} // namespace KivTest
