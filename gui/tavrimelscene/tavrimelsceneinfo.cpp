#include "tavrimelsceneinfo.h"

#include <QUuid>

namespace TavrimelApp {

TavrimelSceneInfo::TavrimelSceneInfo(const TavrimelSceneInfo &other) : QObject()
{
    *this = other;
}

TavrimelSceneInfo &TavrimelSceneInfo::operator=(const TavrimelSceneInfo &other)
{
    if (this == &other)
        return *this;
    id = other.id;
    name = other.name;
    logo = other.logo;
    refmodel = other.refmodel;
    createtime = other.createtime;
    updatetime = other.updatetime;
    clearActionInfos();
    for (const TavrimelSceneActionInfo *action : other.actions)
        actions.append(new TavrimelSceneActionInfo(*action));
    return *this;
}

TavrimelSceneInfo::~TavrimelSceneInfo()
{
    clearActionInfos();
}

TavrimelSceneInfo *TavrimelSceneInfo::createTavrimelSceneInfo()
{
    auto *scene = new TavrimelSceneInfo;
    scene->id = QUuid::createUuid().toString();
    scene->createtime = QDateTime::currentDateTime();
    scene->updatetime = scene->createtime;
    scene->logo = QLatin1String(DefaultLogo);
    return scene;
}

TavrimelSceneInfo *TavrimelSceneInfo::fromDbRow(const QList<QVariant> &row)
{
    auto *scene = new TavrimelSceneInfo;
    scene->id = row.value(0).toString();
    scene->name = row.value(1).toString();
    scene->logo = row.value(2).toString();
    scene->refmodel = row.value(3).toString();
    scene->createtime = QDateTime::fromString(row.value(4).toString(), QLatin1String(TimeFormat));
    scene->updatetime = QDateTime::fromString(row.value(5).toString(), QLatin1String(TimeFormat));
    return scene;
}

TavrimelSceneActionInfo *TavrimelSceneInfo::findActionInfo(const QString &deviceId) const
{
    for (TavrimelSceneActionInfo *action : actions) {
        if (action->getDeviceId() == deviceId)
            return action;
    }
    return nullptr;
}

void TavrimelSceneInfo::appendActionInfo(TavrimelSceneActionInfo *action)
{
    if (action && !actions.contains(action))
        actions.append(action);
}

bool TavrimelSceneInfo::removeActionInfo(const QString &deviceId)
{
    bool removed = false;
    for (int i = actions.size() - 1; i >= 0; --i) {
        if (actions.at(i)->getDeviceId() != deviceId)
            continue;
        delete actions.takeAt(i);
        removed = true;
    }
    return removed;
}

void TavrimelSceneInfo::clearActionInfos()
{
    qDeleteAll(actions);
    actions.clear();
}

} // namespace TavrimelApp
