/*
 * Moves event settings between the game editor's rows and a ".kivog" file, with
 * KivOverwolfGameEventConfig as the go-between. Export asks for a path, fills the config from the
 * rows and the store's modes, and saves it. Import asks for a path, loads the config, and checks
 * first that it is valid and then that its game matches, before it touches a row. Once a path is
 * chosen, the outcome is shown as a toast as well as returned.
 */
#include "kivoverwolfgameeventtransfer.h"

#include "kivappcommon/kivapptoastwidget.h"
#include "kivoverwolfcacheservice.h"
#include "kivoverwolfgameeventconfig.h"
#include "kivqtlogger.h"
#include "platform/kivfilechooser.h"
#include "qtcommonlib.h"

#include <QDateTime>

namespace TavrimelApp {

// The header declares ownChooser before chooser, so ownChooser.get() is already set when chooser
// is initialised; swapping the declarations would break this. A chooser passed in is not owned.
KivOverwolfGameEventTransfer::KivOverwolfGameEventTransfer(const Tavrimel::KivOverwolfCacheService *store,
                                                           IKivFileChooser *chooser)
    : store(store),
      ownChooser(chooser ? nullptr : std::make_unique<KivPlatformFileChooser>()),
      chooser(chooser ? chooser : ownChooser.get())
{
}

// Defined here because the header only forward-declares IKivFileChooser, and unique_ptr needs the
// complete type to delete it.
KivOverwolfGameEventTransfer::~KivOverwolfGameEventTransfer() = default;

QString KivOverwolfGameEventTransfer::fileFilter() const
{
    return tr("配置文件(*kivog)");
}

QString KivOverwolfGameEventTransfer::proposedFileName(const QString &gameDisplayName, const QDateTime &time)
{
    // "A:B/C" becomes "A B C", since a slash would read as a folder separator. The two-argument
    // arg() below fills both places in one pass, so a "%2" inside a game name stays as it is.
    QString name = gameDisplayName;
    name.replace(QLatin1Char(':'), QLatin1Char(' ')).replace(QLatin1Char('/'), QLatin1Char(' '));
    return QStringLiteral("%1 %2.kivog").arg(name, time.toString(QStringLiteral("yyyyMMddHHmmss")));
}

bool KivOverwolfGameEventTransfer::exportSettings(QWidget *parent, const Tavrimel::KivOverwolfGameInfo &game,
                                                  const QList<IKivOverwolfEventRow *> &rows)
{
    const QString path = chooser->getSaveFileName(
        parent, tr("导出文件"), proposedFileName(game.getGameDisplayName(), QDateTime::currentDateTime()), fileFilter());
    if (path.isEmpty())
        return false;
    KIV_LOG_WARN(QStringLiteral("export tavrimel overwolf game event settings file to [%1]").arg(path));

    KivOverwolfGameEventConfig file(path);
    file.setGameId(game.getGameId());
    for (const IKivOverwolfEventRow *row : rows) {
        // With a null store no row is added, but the file is still saved with the game's id.
        if (const Tavrimel::KivOverwolfModeData *mode = store ? store->getModeData(row->modeId()) : nullptr)
            file.setEventMode(row->eventId(), mode, row->isEventChecked());
    }
    const bool saved = file.save() && KivQtCommonLib::isFileExist(path);
    showAppToast(saved ? tr("导出成功") : tr("导出失败"), AppToastWarning);
    return saved;
}

KivOverwolfGameEventTransfer::ImportResult
KivOverwolfGameEventTransfer::importSettings(QWidget *parent, int gameId, const QList<IKivOverwolfEventRow *> &rows)
{
    const QString path = chooser->getOpenFileName(parent, tr("选择文件"), QString(), fileFilter());
    if (path.isEmpty())
        return ImportResult::Cancelled;
    KIV_LOG_WARN(QStringLiteral("import tavrimel overwolf game event settings file to [%1]").arg(path));

    KivOverwolfGameEventConfig file(path);
    file.loadFromUser();
    if (!file.isValid()) {
        showAppToast(tr("文件导入失败，请检查后重试"), AppToastWarning);
        return ImportResult::Refused;
    }
    // The comparison is made in 64 bits, so a file id beyond the int range cannot wrap round and
    // match.
    if (file.getGameId() != gameId) {
        showAppToast(tr("游戏不匹配，导入失败，请检查后重试"), AppToastWarning);
        return ImportResult::GameMismatch;
    }
    for (IKivOverwolfEventRow *row : rows) {
        // Seeded with the row's own state because getEventMode leaves it untouched when it returns
        // null; such rows keep their flag and mode.
        bool enable = row->isEventChecked();
        const Tavrimel::KivOverwolfModeData *mode = file.getEventMode(row->eventId(), &enable);
        if (!mode)
            continue;
        row->setEventChecked(enable);
        if (mode->getModeId() != row->modeId())
            row->setModeId(mode->getModeId());
    }
    showAppToast(tr("导入成功"), AppToastWarning);
    return ImportResult::Imported;
}

} // namespace TavrimelApp
