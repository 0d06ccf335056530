#pragma once

#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace KivDesktopCapturer {

class DesktopInfoRunMgr;

// The desktop capturer as the service drives it: started and stopped by the application mode,
// fed by the KIV_DESKTOPCAPTURERECT client, asking for its settings by needSendCapturerRequest().
class DesktopCapturerBase : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    using QtThreadRunMgr::QtThreadRunMgr;

signals:
    void needSendCapturerRequest();

public slots:
    virtual void onReciveLocalSocketData(QByteArray bytes) = 0;
};

// A speaker capturer as the service drives it: one per default output device while audio
// capture is wanted; its spectrum messages go to the KIV_AUDIOSPECTRUM clients.
class SpeakerCapturerBase : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    struct AudioFormat
    {
        int sampleRate = 0;
        int channels = 0;
        int reserved = 0;
    };

    using QtThreadRunMgr::QtThreadRunMgr;

    // The format of the open capture; zeros before the first successful init.
    virtual AudioFormat audioFormat() = 0;
    virtual QString deviceId() = 0;
    virtual QString deviceName() = 0;

signals:
    void needSendSpectrumData(QByteArray bytes);
};

// Makes the capturers the service runs; desktop capture and sound capture plug in here.
class CapturerFactory
{
public:
    virtual ~CapturerFactory() = default;

    // Null while the program has no desktop capture.
    virtual DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *screenWatcher) = 0;
    // Logs the output devices.
    virtual void getAudioDeviceList() = 0;
    // Null when there is no default output device (or no sound capture), and also while the
    // lookup of the default output has not answered yet; `noOutput` is true only in the first case.
    virtual SpeakerCapturerBase *createDefaultSpeakerCapturer(bool &noOutput) = 0;
    // The default output device's id; null when it cannot be told.
    virtual QString defaultSpeakerId() = 0;

    static std::unique_ptr<CapturerFactory> createProgramCapturers();
};

} // namespace KivDesktopCapturer
