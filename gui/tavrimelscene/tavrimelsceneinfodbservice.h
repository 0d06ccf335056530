#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace TavrimelApp {

class TavrimelSceneInfo;

// Where the scenes, their actions and the home-page list are kept. Every operation reports
// failure with false and leaves the records it was given as they were.
class TavrimelSceneInfoDbService : public QObject
{
    Q_OBJECT

public:
    // The list is emptied first; the caller owns the new scenes.
    virtual bool getTavrimelSceneInfoList(QList<TavrimelSceneInfo *> &scenes) = 0;
    virtual bool appendTavrimelSceneInfo(const TavrimelSceneInfo &scene) = 0;
    // Fails, writing nothing, when the scene is not stored.
    virtual bool updateTavrimelSceneInfo(const TavrimelSceneInfo &scene) = 0;
    // The scene and its actions; the home-page list is left to the caller.
    virtual bool removeTavrimelSceneInfo(const QString &sceneId) = 0;
    // The pinned scene ids in home-page order; the list is emptied first.
    virtual bool getTavrimelHomePageSceneInfoList(QStringList &sceneIds) = 0;
    virtual bool updateTavrimelHomePageSceneInfos(const QStringList &sceneIds) = 0;
    // Where a store found damaged when it was opened was kept aside (a fresh one replaced it);
    // empty when it was sound. Answered once.
    virtual QString takeDamagedCopy() { return QString(); }
};

} // namespace TavrimelApp
