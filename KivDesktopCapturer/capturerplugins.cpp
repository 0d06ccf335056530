#include "capturerplugins.h"

#include "desktop/desktopcapturer.h"

namespace KivDesktopCapturer {

namespace {

// The program's capturers: desktop capture; no sound capture yet.
class ProgramCapturers : public CapturerFactory
{
public:
    DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *screenWatcher) override
    {
        return new DesktopCapturer(screenWatcher);
    }
    void getAudioDeviceList() override {}
    SpeakerCapturerBase *createDefaultSpeakerCapturer() override { return nullptr; }
    QString defaultSpeakerId() override { return QString(); }
};

} // namespace

std::unique_ptr<CapturerFactory> CapturerFactory::createProgramCapturers() { return std::make_unique<ProgramCapturers>(); }

} // namespace KivDesktopCapturer
