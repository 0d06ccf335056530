#include "kivthirdpartyoptiondialogs.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivchromaoptiondialog.h"
#include "kivoverwolfoptiondialog.h"
#include "kivqtlogger.h"
#include "tavrimelconfig.h"

namespace TavrimelApp {

namespace {
constexpr int ChromaFlag = 8;
constexpr int OverwolfFlag = 32;

const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *configuredPlugin(int ctrlflag)
{
    KivQtCommonLib::TavrimelConfig *config = KivQtCommonLib::TavrimelConfig::getInstance();
    KivQtCommonLib::Kiv3rdpartyInterfacesSetting *plugins = config ? config->thirdPartyInterfacesSetting() : nullptr;
    return plugins ? plugins->findInterface(static_cast<unsigned int>(ctrlflag)) : nullptr;
}
} // namespace

bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent)
{
    if (ctrlflag != ChromaFlag && ctrlflag != OverwolfFlag)
        return false;
    const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin = configuredPlugin(ctrlflag);
    if (!plugin) {
        KIV_LOG_WARN(QStringLiteral("no third-party entry with ctrlflag [%1]: no option dialog").arg(ctrlflag));
        return false;
    }
    if (ctrlflag == ChromaFlag) {
        KivChromaOptionDialog dialog(plugin);
        dialog.exec(parent);
    } else {
        KivOverwolfOptionDialog dialog(plugin);
        dialog.exec(parent);
    }
    return true;
}

} // namespace TavrimelApp
