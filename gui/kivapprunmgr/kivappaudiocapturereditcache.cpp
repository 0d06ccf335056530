/*
 * Edits the audio capture settings of each light in the inherited map and looks up the colour
 * models to choose from. A setter first compares with the stored value, then creates the light's
 * entry if it is missing, and emits saveCache() after the change. The models start out empty, so
 * until loadModels() has run setDeviceRgbModel() finds none and returns.
 */
#include "kivappaudiocapturereditcache.h"

#include "kivqtlogger.h"

using Tavrimel::KivAudioCapturerData;

namespace TavrimelApp {

KivAppAudioCapturerEditCache::KivAppAudioCapturerEditCache() = default;

KivAppAudioCapturerEditCache::~KivAppAudioCapturerEditCache() = default;

void KivAppAudioCapturerEditCache::loadModels()
{
    m_modelsConfig.load();
}

QStringList KivAppAudioCapturerEditCache::getModelGroupNames() const
{
    QStringList names;
    for (const auto &group : m_modelsConfig.groups())
        names.append(group->name);
    return names;
}

KivAppAudioCapturerModelGroup *KivAppAudioCapturerEditCache::findModelGroup(const QString &groupName) const
{
    return m_modelsConfig.findGroup(groupName);
}

KivAppAudioCapturerModel *KivAppAudioCapturerEditCache::findModel(const QString &groupName,
                                                                  const QString &modelName) const
{
    const KivAppAudioCapturerModelGroup *group = findModelGroup(groupName);
    return group ? group->findModel(modelName) : nullptr;
}

// Call it just for a light without an entry: inserting over an existing key would drop the old
// pointer without deleting its object. The caller emits saveCache().
KivAudioCapturerData *KivAppAudioCapturerEditCache::insertData(const QString &deviceId)
{
    KivAudioCapturerData *data = createData();
    data->setDeviceId(deviceId);
    m_datas.insert(deviceId, data);
    return data;
}

void KivAppAudioCapturerEditCache::ensureDeviceCapturerData(const QString &deviceId)
{
    if (hasDeviceCapturerData(deviceId))
        return;
    insertData(deviceId);
    // Groups without models are passed over. The save signal comes from setDeviceRgbModel(); if no
    // group has a model, the new entry keeps its defaults and nothing is emitted.
    for (const auto &group : m_modelsConfig.groups()) {
        if (!group->models.empty()) {
            setDeviceRgbModel(deviceId, group->name, group->models.front()->name);
            return;
        }
    }
}

void KivAppAudioCapturerEditCache::setDeviceCapturerMode(const QString &deviceId, int mode)
{
    KIV_LOG_DEBUG(QStringLiteral("setDeviceCapturerMode did:%1 mode:%2").arg(deviceId).arg(mode));
    KivAudioCapturerData *data = findData(deviceId);
    // A missing entry does not count as equal, so choosing the default mode for a new light still
    // creates its entry and emits.
    if (data && data->captureMode() == mode)
        return;
    if (!data)
        data = insertData(deviceId);
    data->setCaptureMode(mode);
    emit saveCache();
}

void KivAppAudioCapturerEditCache::setDeviceRgbModel(const QString &deviceId, const QString &groupName,
                                                     const QString &modelName)
{
    KIV_LOG_DEBUG(QStringLiteral("setDeviceRgbModel did:%1 mode:%2-%3").arg(deviceId, groupName, modelName));
    const KivAppAudioCapturerModel *model = findModel(groupName, modelName);
    // Checked before insertData(), so an unknown name leaves no empty entry behind.
    if (!model)
        return;
    KivAudioCapturerData *data = findData(deviceId);
    if (data && data->rgbModelGroup() == groupName && data->rgbModel() == modelName)
        return;
    if (!data)
        data = insertData(deviceId);
    data->setRgbModelGroup(groupName);
    data->setRgbModel(modelName);
    data->setRgbList(model->rgbs);
    emit saveCache();
}

void KivAppAudioCapturerEditCache::removeDevice(const QString &deviceId)
{
    // Taken out of the map before the delete, so no lookup can return the dead object; an unknown
    // id yields null and no signal.
    KivAudioCapturerData *data = m_datas.take(deviceId);
    if (!data)
        return;
    delete data;
    emit saveCache();
}

void KivAppAudioCapturerEditCache::setCaptureSpeed(int speed)
{
    if (speed == captureSpeed())
        return;
    // The qualified call reaches the base setter; unqualified, this override would call itself
    // without end.
    KivAudioCapturerDataCache::setCaptureSpeed(speed);
    emit saveCache();
}

} // namespace TavrimelApp
