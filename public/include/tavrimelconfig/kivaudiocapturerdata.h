#pragma once

#include "kivcapturedevicesdata.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace proto_tavrimel {
class protoAudioCapturerData;
} // namespace proto_tavrimel

namespace Tavrimel {

// Music modes, stored per light.
enum KivAudioCaptureMode : int {
    AudioModeSpectrum = 1,
    AudioModeBreathe = 2,
    AudioModeBloom = 3,
    AudioModeConverge = 4,
};

// Audio-capture settings of one light.
class KivAudioCapturerData : public QObject
{
    Q_OBJECT

public:
    // The capture program resamples a light's colours to a 16-colour effect palette, where more
    // would never all reach the light; the editor draws each one on every paint of its row.
    static constexpr int MaxRgbCount = 16;

    KivAudioCapturerData() = default;

    virtual bool parseFromProto(const proto_tavrimel::protoAudioCapturerData &message);
    bool serilizeToProtoData(proto_tavrimel::protoAudioCapturerData *message) const;

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &deviceId) { m_deviceId = deviceId; }
    int captureMode() const { return m_captureMode; }
    void setCaptureMode(int captureMode) { m_captureMode = captureMode; }
    QString rgbModelGroup() const { return m_rgbModelGroup; }
    void setRgbModelGroup(const QString &rgbModelGroup) { m_rgbModelGroup = rgbModelGroup; }
    QString rgbModel() const { return m_rgbModel; }
    void setRgbModel(const QString &rgbModel) { m_rgbModel = rgbModel; }
    // 0xRRGGBB colours.
    QList<int> rgbList() const { return m_rgbList; }
    void setRgbList(const QList<int> &rgbList) { m_rgbList = rgbList; }

protected:
    // The message's first MaxRgbCount colours; the rest are dropped with a warning.
    void takeRgbList(const proto_tavrimel::protoAudioCapturerData &message);

    QString m_deviceId;
    int m_captureMode = AudioModeBreathe;
    QString m_rgbModelGroup;
    QString m_rgbModel;
    QList<int> m_rgbList;
};

// The audio settings of every light by id, and the capture speed shared by all.
// A parse replaces (and deletes) the record of every light it carries, so holders look records
// up with findData each time instead of keeping pointers across parses.
class KivAudioCapturerDataCache : public QObject
{
    Q_OBJECT

public:
    KivAudioCapturerDataCache() = default;
    ~KivAudioCapturerDataCache() override;

    virtual bool parseFromProtoData(const QByteArray &bytes);
    virtual QByteArray saveToLocal();
    virtual void setCaptureSpeed(int captureSpeed);
    // A subclass hands out its own record type.
    virtual KivAudioCapturerData *createData();

    int captureSpeed() const { return m_captureSpeed; }
    KivAudioCapturerData *findData(const QString &deviceId) const;
    // The cache keeps ownership of the records.
    const QMap<QString, KivAudioCapturerData *> &datas() const { return m_datas; }

protected:
    QMap<QString, KivAudioCapturerData *> m_datas;
    int m_captureSpeed = CaptureSpeedModerate;
};

} // namespace Tavrimel
