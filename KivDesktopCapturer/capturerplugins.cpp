#include "capturerplugins.h"

namespace KivDesktopCapturer {

namespace {

// The program's capturers so far: none of either kind yet.
class ProgramCapturers : public CapturerFactory
{
public:
    DesktopCapturerBase *createDesktopCapturer(DesktopInfoRunMgr *) override { return nullptr; }
    void getAudioDeviceList() override {}
    SpeakerCapturerBase *createDefaultSpeakerCapturer() override { return nullptr; }
    QString defaultSpeakerId() override { return QString(); }
};

} // namespace

std::unique_ptr<CapturerFactory> CapturerFactory::createProgramCapturers() { return std::make_unique<ProgramCapturers>(); }

} // namespace KivDesktopCapturer
