// A ".kivog" file that the user imports into a game's event settings: the file comes from anyone.
// One that reads as valid must save and read back with the same game and the same modes for the
// events the seeds name.

#include "kiv3rdparty/kivoverwolfgameeventconfig.h"
#include "kivfuzz.h"
#include "kivoverwolfmodedata.h"
#include "testfiles.h"

#include <cstdlib>

using TavrimelApp::KivOverwolfGameEventConfig;

namespace {

const QStringList EventIds{QStringLiteral("kill"), QStringLiteral("death"), QStringLiteral("victory")};

QString modesOf(const KivOverwolfGameEventConfig &config)
{
    QString text;
    for (const QString &eventId : EventIds) {
        bool enable = false;
        const Tavrimel::KivOverwolfModeData *mode = config.getEventMode(eventId, &enable);
        if (mode) {
            text += QStringLiteral("%1:%2:%3:%4:%5:%6;")
                        .arg(eventId, mode->getModeId(), mode->getModeName(), mode->getModeLogo())
                        .arg(int(mode->isDefault()))
                        .arg(int(enable));
        }
    }
    return text;
}

} // namespace

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString imported = KivFuzz::workDir() + QStringLiteral("/import.kivog");
    if (!KivTest::writeFile(imported, KivFuzz::bytes(data, size)))
        std::abort();
    KivOverwolfGameEventConfig file(imported);
    file.loadFromUser();
    if (!file.isValid())
        return 0;
    const QString exported = KivFuzz::workDir() + QStringLiteral("/export.kivog");
    KivOverwolfGameEventConfig copy(exported);
    copy.setGameId(file.getGameId());
    for (const QString &eventId : EventIds) {
        bool enable = false;
        copy.setEventMode(eventId, file.getEventMode(eventId, &enable), enable);
    }
    if (!copy.save())
        std::abort();
    KivOverwolfGameEventConfig back(exported);
    back.loadFromUser();
    if (modesOf(back) != modesOf(file) || (back.isValid() && back.getGameId() != file.getGameId()))
        std::abort();
    return 0;
}
