#include "capturerplugins.h"

#include "audio/linux/pulsespeakercapturer.h"
#include "common/daemonexports.h"

namespace KivDesktopCapturer {

namespace {

// The program's capturers: sound from the PulseAudio server's default output.
class ProgramCapturers : public CapturerFactory
{
public:
    DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *) override { return nullptr; }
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
