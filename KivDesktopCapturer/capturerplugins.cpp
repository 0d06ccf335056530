#include "capturerplugins.h"

#include "audio/linux/pulseoutputwatcher.h"
#include "audio/linux/pulsespeakercapturer.h"
#include "common/daemonexports.h"
#include "desktop/desktopcapturer.h"

namespace KivDesktopCapturer {

namespace {

// The program's capturers: the X11 desktop, and sound from the PulseAudio server's default output.
// The sound server is asked on the output watcher's thread: each call starts a lookup and
// answers from the last one, so a server that hangs never holds the service's thread.
class ProgramCapturers : public CapturerFactory
{
public:
    DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *screenWatcher) override
    {
        return new DesktopCapturer(screenWatcher);
    }
    void getAudioDeviceList() override { outputs.requestLookup(true); }
    SpeakerCapturerBase *createDefaultSpeakerCapturer(bool &noOutput) override
    {
        const PulseDefaultOutput output = outputs.defaultOutput();
        if (!output.answered)
            outputs.requestLookup(false);
        // Before the first lookup has ended nothing is known yet: no output is not told then.
        noOutput = output.looked && (!output.answered || output.name.isEmpty());
        if (!output.answered || output.name.isEmpty())
            return nullptr;
        return new PulseSpeakerCapturer(output.name, output.description, DaemonExports::library());
    }
    QString defaultSpeakerId() override
    {
        outputs.requestLookup(false);
        const PulseDefaultOutput output = outputs.defaultOutput();
        return output.answered ? output.name : QString();
    }

private:
    PulseOutputWatcher outputs;
};

} // namespace

std::unique_ptr<CapturerFactory> CapturerFactory::createProgramCapturers() { return std::make_unique<ProgramCapturers>(); }

} // namespace KivDesktopCapturer
