#pragma once

#include "kivchromagroupdata.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace TavrimelApp {

// The four Chroma zones "A" to "D" and the light segments each drives: a working copy that the
// Chroma dialog edits and the saved copy it rolls back to. Lives on the GUI thread only.
class KivAppChromaGroupRunCache : public Tavrimel::KivChromaGroupDataList
{
    Q_OBJECT

public:
    using ZoneSegments = QMap<QString, QList<int>>;

    KivAppChromaGroupRunCache();
    ~KivAppChromaGroupRunCache() override;

    // Always leaves exactly the four zones (ids 0 to 3, names "A" to "D"); the zones of the
    // bytes fill them by id, their names are not used.
    bool parseFromProtoData(QByteArray bytes) override;
    void appendGroupFromProto(proto_tavrimel::protoChromaGroupData entry) override;

    const QStringList &zoneNames() const { return m_zoneNames; }

    // Zone name -> the light's segments there; entries of the caller's map are kept or replaced.
    bool getDeviceRefChromaGroups(const QString &deviceId, ZoneSegments &zones) const;
    bool isDeviceRefChromaGroup(const QString &deviceId) const;
    bool isCacheEmpty() const;
    bool isCacheChanged() const;

    // Moves the given segments into the named zones and out of every other zone; the light's
    // other segments stay where they are. Nothing is saved.
    void setDeviceRefChromaGroup(const QString &deviceId, const ZoneSegments &zoneSegments);
    void setDeviceRefChromaGroup(const QString &deviceId, const QList<int> &segments, const QString &zoneName);
    void removeDevice(const QString &deviceId);

signals:
    void groupRefDeviceChanged();
    void saveCache();

public slots:
    void rollBackCache();
    void onSaveCache();

private:
    const QStringList m_zoneNames;
    QMap<int, Tavrimel::KivChromaGroupData *> m_savedGroups;
};

} // namespace TavrimelApp
