#include "capturerplugins.h"

#include "audio/linux/pulsespeakercapturer.h"
#include "common/daemonexports.h"
#include "desktop/desktopcapturer.h"

namespace KivDesktopCapturer {

namespace {

// The program's capturers: the X11 desktop, and sound from the PulseAudio server's default output.
class ProgramCapturers : public CapturerFactory
{
public:
    DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *screenWatcher) override
    {
        return new DesktopCapturer(screenWatcher);
    }
    void getAudioDeviceList() override { PulseAudioDeviceCapturer::getAudioDeviceList(PulseAudioDeviceCapturer::OutputDevices); }
    SpeakerCapturerBase *createDefaultSpeakerCapturer() override
    {
        return PulseSpeakerCapturer::createDefaultSpeakerCapturer(DaemonExports::library());
    }
    QString defaultSpeakerId() override { return PulseAudioDeviceCapturer::defaultSpeakerId(); }
};

} // namespace

std::unique_ptr<CapturerFactory> CapturerFactory::createProgramCapturers() { return std::make_unique<ProgramCapturers>(); }

} // namespace KivDesktopCapturer
