#pragma once

#include "kivoverwolfcacheservice.h"

#include <QMap>
#include <QStringList>

namespace TavrimelApp {

// The game-event store while the plug-in's option dialog is open: saves the user's choices and
// remembers which lights the dialog has checked.
class KivAppOverwolfCacheService : public Tavrimel::KivOverwolfCacheService
{
    Q_OBJECT

public:
    KivAppOverwolfCacheService();
    ~KivAppOverwolfCacheService() override;

    void setSelectedDeviceIds(const QStringList &ids) { selectedDeviceIds = ids; }
    QStringList getSelectedDeviceIds() const { return selectedDeviceIds; }

    // Stores the chosen mode and the enabled flag per event of one game in one transaction; a
    // choice equal to the event's default is stored as no row. Memory follows only on success.
    bool updateGameEventSettings(int gameId, const QMap<QString, QString> &eventModes,
                                 const QMap<QString, bool> &eventEnables);

private:
    bool isDefaultChoice(const QString &event, const QString &modeId) const;

    QStringList selectedDeviceIds;
};

void InitKivAppOverwolfCacheService();
KivAppOverwolfCacheService *GetKivAppOverwolfCacheService();
void DisposeKivAppOverwolfCacheService();

} // namespace TavrimelApp
