#pragma once

#include "tavrimelsceneactioninfo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

namespace TavrimelApp {

// A named set of actions, one per light, applied with one click. Owns its actions.
class TavrimelSceneInfo : public QObject
{
    Q_OBJECT

public:
    // How the two times are stored.
    static constexpr const char TimeFormat[] = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char DefaultLogo[] = ":/scenelogo/logos/scene/game.png";

    TavrimelSceneInfo() = default;
    // Copies keep the action ids; an assignment frees the actions held before.
    TavrimelSceneInfo(const TavrimelSceneInfo &other);
    TavrimelSceneInfo &operator=(const TavrimelSceneInfo &other);
    ~TavrimelSceneInfo() override;

    // A new scene: new id, both times now, the default logo, no actions.
    static TavrimelSceneInfo *createTavrimelSceneInfo();
    // id, name, logo, refmodel, createtime, updatetime; a time that does not parse is invalid.
    static TavrimelSceneInfo *fromDbRow(const QList<QVariant> &row);

    QString getId() const { return id; }
    QString getName() const { return name; }
    void setName(const QString &value) { name = value; }
    QString getLogo() const { return logo; }
    void setLogo(const QString &value) { logo = value; }
    QString getRefModel() const { return refmodel; }
    void setRefModel(const QString &value) { refmodel = value; }
    bool hasRefModel() const { return !refmodel.isEmpty(); }
    QDateTime getCreateTime() const { return createtime; }
    QDateTime getUpdateTime() const { return updatetime; }
    void setUpdateTime(const QDateTime &value) { updatetime = value; }

    const QList<TavrimelSceneActionInfo *> &getActionInfoList() const { return actions; }
    int getActionInfoCount() const { return actions.size(); }
    TavrimelSceneActionInfo *findActionInfo(const QString &deviceId) const;
    // The scene takes ownership.
    void appendActionInfo(TavrimelSceneActionInfo *action);
    // Frees every action of that light; true when there was one.
    bool removeActionInfo(const QString &deviceId);
    void clearActionInfos();

private:
    QString id;
    QString name;
    QString logo;
    QString refmodel;
    QDateTime createtime;
    QDateTime updatetime;
    QList<TavrimelSceneActionInfo *> actions;
};

} // namespace TavrimelApp
