#pragma once

#include "kivcapturedevicesdata.h"

#include <QByteArray>
#include <QMap>

namespace proto_tavrimel {
class protoChromaGroupData;
} // namespace proto_tavrimel

namespace Tavrimel {

// One numbered Chroma group and the light segments it drives.
class KivChromaGroupData : public KivCaptureDevicesData
{
    Q_OBJECT

public:
    KivChromaGroupData() = default;
    KivChromaGroupData(const KivChromaGroupData &other);

    void copyFrom(const KivChromaGroupData &other);

    int groupId() const { return m_groupId; }
    void setGroupId(int groupId) { m_groupId = groupId; }
    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &groupName) { m_groupName = groupName; }

    // Takes only the devices of the message.
    bool fromProtoDevices(const proto_tavrimel::protoChromaGroupData &message);
    bool serilizeToProtoData(proto_tavrimel::protoChromaGroupData *message) const;

protected:
    QString logOwner() const override;

private:
    int m_groupId = 0;
    QString m_groupName;
};

// The Chroma groups by id; parsing merges into the held groups.
class KivChromaGroupDataList : public QObject
{
    Q_OBJECT

public:
    KivChromaGroupDataList() = default;
    ~KivChromaGroupDataList() override;

    virtual bool parseFromProtoData(QByteArray bytes);
    virtual QByteArray saveToLocal();
    virtual void appendGroupFromProto(proto_tavrimel::protoChromaGroupData entry);

    // The list keeps ownership of the groups.
    const QMap<int, KivChromaGroupData *> &groups() const { return m_groups; }

protected:
    QMap<int, KivChromaGroupData *> m_groups;
};

} // namespace Tavrimel
