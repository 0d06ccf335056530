#pragma once

#include "kivappaudiocapturermodelsconfig.h"
#include "kivaudiocapturerdata.h"

#include <QStringList>

namespace TavrimelApp {

// The audio-capture settings of every light as the audio editor changes them, the capture
// speed, and the colour models to choose from. Emits saveCache() after every real change.
// GUI thread only.
class KivAppAudioCapturerEditCache : public Tavrimel::KivAudioCapturerDataCache
{
    Q_OBJECT

public:
    KivAppAudioCapturerEditCache();
    ~KivAppAudioCapturerEditCache() override;

    void loadModels();
    const KivAppAudioCapturerModelsConfig &modelsConfig() const { return m_modelsConfig; }
    QStringList getModelGroupNames() const;
    KivAppAudioCapturerModelGroup *findModelGroup(const QString &groupName) const;
    KivAppAudioCapturerModel *findModel(const QString &groupName, const QString &modelName) const;

    bool hasDeviceCapturerData(const QString &deviceId) const { return findData(deviceId) != nullptr; }
    // A light without settings gets the default mode and the first model of the first group.
    void ensureDeviceCapturerData(const QString &deviceId);
    void setDeviceCapturerMode(const QString &deviceId, int mode);
    // Unknown group or model ids change nothing.
    void setDeviceRgbModel(const QString &deviceId, const QString &groupName, const QString &modelName);
    void removeDevice(const QString &deviceId);
    void setCaptureSpeed(int speed) override;

signals:
    void saveCache();

private:
    Tavrimel::KivAudioCapturerData *insertData(const QString &deviceId);

    KivAppAudioCapturerModelsConfig m_modelsConfig;
};

} // namespace TavrimelApp
