#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace Tavrimel {
class TavrimelParamInfo;
}

namespace TavrimelApp {

class ITavrimelSceneStartupHolder;
class TavrimelDeviceAppInfo;
class TavrimelSceneInfo;
class TavrimelSceneInfoDbService;
class TavrimelSceneModelInfo;

// The process-wide keeper of scene templates, scenes and the home-page list: stores every
// change and applies scenes to the lights. Lives on the GUI thread and is used only there.
class TavrimelSceneRunMgr : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxHomePageScenes = 4;

    // Deleting a scene clears it as the start-up scene in `startup`, or, when null, in the
    // process-wide start-up options (getAppStartupOptions).
    explicit TavrimelSceneRunMgr(ITavrimelSceneStartupHolder *startup);
    ~TavrimelSceneRunMgr() override;

    const QList<TavrimelSceneModelInfo *> &getSceneModelInfoList() const { return sceneModels; }
    const QList<TavrimelSceneInfo *> &getSceneInfoList() const { return scenes; }
    const QList<TavrimelSceneInfo *> &getHomePageSceneInfoList() const { return homePageScenes; }
    int getSceneCount() const { return scenes.size(); }
    int homePageSceneCount() const { return homePageScenes.size(); }
    bool canAddHomePageScene() const { return homePageScenes.size() < MaxHomePageScenes; }

    TavrimelSceneInfo *findTavrimelSceneInfo(const QString &sceneId) const;
    TavrimelSceneModelInfo *findTavrimelSceneModelInfo(const QString &modelName) const;
    bool isHomePageScene(const QString &sceneId) const;
    bool isSceneNameExist(const QString &name) const;
    // The base (tr("Scene") when empty), or the base with the first counter from 1 that no
    // scene uses as its name.
    QString createUniqueSceneName(const QString &baseName) const;

    // The caller keeps its scene; the manager stores a copy.
    bool appendTavrimelSceneInfo(const TavrimelSceneInfo &scene);
    // Sets the scene's update time, stores it and copies it over the kept scene.
    bool updateTavrimelSceneInfo(TavrimelSceneInfo &scene);
    bool removeTavrimelSceneInfo(const QString &sceneId);
    bool addHomePageScene(const QString &sceneId);
    bool removeHomePageScene(const QString &sceneId);

    bool executeTavrimelScene(const QString &sceneId);
    bool executeTavrimelScene(const TavrimelSceneInfo &scene);
    void setActionParam(TavrimelDeviceAppInfo *device, const Tavrimel::TavrimelParamInfo &param, int lightType);
    void setActionPower(TavrimelDeviceAppInfo *device, bool on, int lightType);

    void removeDeviceFromScenes(const QString &deviceId);
    // Drops the actions of lights that are no longer registered and stores the cleaned scene at
    // once; does nothing while the bridge is not ready.
    void removeUnknownDeviceActions(TavrimelSceneInfo &scene);

signals:
    void homePageSceneChanged();
    void sceneCountChanged();

private:
    friend bool initTavrimelSceneRunMgr(ITavrimelSceneStartupHolder *startup);

    // Creates the instance, makes it current at once (loading reaches it) and loads it.
    static void createInstance(ITavrimelSceneStartupHolder *startup);
    void load();
    bool storeHomePage(const QList<TavrimelSceneInfo *> &pinned);

    QList<TavrimelSceneModelInfo *> sceneModels;
    QList<TavrimelSceneInfo *> scenes;
    QList<TavrimelSceneInfo *> homePageScenes;
    TavrimelSceneInfoDbService *dbService = nullptr;
    ITavrimelSceneStartupHolder *const startup;
};

// Creates and loads the instance once. From another thread it has the GUI thread do it and
// waits; the wait ends without an instance when the caller is being stopped or the program ends.
// The instance keeps the start-up holder of the call that created it: the holder outlives it, up
// to disposeTavrimelSceneRunMgr. Without one it uses the process-wide start-up options.
bool initTavrimelSceneRunMgr(ITavrimelSceneStartupHolder *startup = nullptr);
void disposeTavrimelSceneRunMgr();
TavrimelSceneRunMgr *getTavrimelSceneRunMgr();

} // namespace TavrimelApp
