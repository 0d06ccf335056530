/*
 * Opens the settings dialog of a third-party plug-in, Chroma or Overwolf, picked by control flag.
 * A call by flag first looks up the configured entry and then joins the call by entry, which
 * builds the dialog on the stack and runs it. The result tells whether a dialog was run, not what
 * the user chose in it.
 */
#include "kivthirdpartyoptiondialogs.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivchromaoptiondialog.h"
#include "kivoverwolfoptiondialog.h"
#include "kivqtlogger.h"
#include "tavrimelappenums.h"
#include "tavrimelconfig.h"

namespace TavrimelApp {

namespace {

// Null when there is no configuration, no plug-in list in it or no entry with the flag; the caller
// turns that into a logged refusal.
const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *configuredPlugin(int ctrlflag)
{
    KivQtCommonLib::TavrimelConfig *config = KivQtCommonLib::TavrimelConfig::getInstance();
    KivQtCommonLib::Kiv3rdpartyInterfacesSetting *plugins = config ? config->thirdPartyInterfacesSetting() : nullptr;
    return plugins ? plugins->findInterface(static_cast<unsigned int>(ctrlflag)) : nullptr;
}

KivAppChromaGroupRunCache *chromaCacheOr(KivAppChromaGroupRunCache *cache)
{
    if (cache)
        return cache;
    const TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    return runMgr ? runMgr->getChromaGroupRunCache() : nullptr;
}

} // namespace

bool execThirdPartyOptionDialog(int ctrlflag, QWidget *parent, KivAppChromaGroupRunCache *chromaCache,
                                IKivAppModeHolder *appMode)
{
    if (ctrlflag != CtrlFlagChroma && ctrlflag != CtrlFlagOverwolf)
        return false;
    const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin = configuredPlugin(ctrlflag);
    if (!plugin) {
        KIV_LOG_WARN(QStringLiteral("no third-party entry with ctrlflag [%1]: no option dialog").arg(ctrlflag));
        return false;
    }
    return execThirdPartyOptionDialog(plugin, parent, chromaCache, appMode);
}

bool execThirdPartyOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *plugin, QWidget *parent,
                                KivAppChromaGroupRunCache *chromaCache, IKivAppModeHolder *appMode)
{
    // A null entry yields flag 0, which matches neither dialog, so the check below also keeps a
    // null entry away from both constructors.
    const int ctrlflag = plugin ? static_cast<int>(plugin->ctrlflag) : 0;
    if (ctrlflag != CtrlFlagChroma && ctrlflag != CtrlFlagOverwolf)
        return false;
    if (ctrlflag == CtrlFlagChroma) {
        KivChromaOptionDialog dialog(plugin, chromaCacheOr(chromaCache), appMode);
        dialog.exec(parent);
    } else {
        KivOverwolfOptionDialog dialog(plugin, appMode);
        dialog.exec(parent);
    }
    return true;
}

} // namespace TavrimelApp
