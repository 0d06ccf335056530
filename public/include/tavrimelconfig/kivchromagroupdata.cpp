/*
 * Stores Chroma groups, each with an id, a name and its lights, and converts the list to and from
 * protobuf bytes. parseFromProtoData decodes the message and appendGroupFromProto turns each entry
 * into a group; saveToLocal goes the other way through serilizeToProtoData. The base class handles
 * the lights, and the list owns its groups.
 */
#include "kivchromagroupdata.h"

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

namespace Tavrimel {

KivChromaGroupData::KivChromaGroupData(const KivChromaGroupData &other)
    : KivCaptureDevicesData(other), m_groupId(other.m_groupId), m_groupName(other.m_groupName)
{
}

// The id is copied too, so a group held in m_groups under another id would no longer match its
// key.
void KivChromaGroupData::copyFrom(const KivChromaGroupData &other)
{
    m_groupId = other.m_groupId;
    m_groupName = other.m_groupName;
    m_devices = other.m_devices;
}

bool KivChromaGroupData::fromProtoDevices(const proto_tavrimel::protoChromaGroupData &message)
{
    // Clearing first makes this a replacement: lights the message lacks disappear. If a light
    // occurs twice, the later entry's indexes win, because putDeviceFromProto overwrites.
    m_devices.clear();
    for (const auto &entry : message.group_devices())
        putDeviceFromProto(entry);
    return true;
}

bool KivChromaGroupData::serilizeToProtoData(proto_tavrimel::protoChromaGroupData *message) const
{
    message->set_group_id(m_groupId);
    message->set_group_name(KivProtoBytes::fromText(m_groupName));
    // Entries are added without clearing, so the message must hold no devices yet, as the one
    // saveToLocal adds does.
    writeDevicesToProto(message->mutable_group_devices());
    return true;
}

QString KivChromaGroupData::logOwner() const
{
    return QStringLiteral("KivChromaGroupData[%1]").arg(m_groupId);
}

KivChromaGroupDataList::~KivChromaGroupDataList()
{
    qDeleteAll(m_groups);
}

bool KivChromaGroupDataList::parseFromProtoData(QByteArray bytes)
{
    proto_tavrimel::protoChromaGroupDataList message;
    if (!KivProtoBytes::parse(message, bytes)) {
        KIV_LOG_ERROR(QStringLiteral("KivChromaGroupDataList parseFromProtoData failed: protoSize[%1][%2]")
                          .arg(QString::number(bytes.size()), QString::fromUtf8(bytes)));
        return false;
    }
    // Groups already held but absent from the bytes stay, so parsing merges into the list.
    for (const auto &entry : message.cache_chromagroups())
        appendGroupFromProto(entry);
    return true;
}

QByteArray KivChromaGroupDataList::saveToLocal()
{
    proto_tavrimel::protoChromaGroupDataList message;
    for (const KivChromaGroupData *group : qAsConst(m_groups))
        group->serilizeToProtoData(message.add_cache_chromagroups());
    bool ok = false;
    const QByteArray bytes = KivProtoBytes::serialize(message, ok);
    if (!ok)
        KIV_LOG_ERROR(QStringLiteral("KivChromaGroupDataList saveToLocal failed : SerializeToArray failed"));
    return bytes;
}

void KivChromaGroupDataList::appendGroupFromProto(proto_tavrimel::protoChromaGroupData entry)
{
    auto *group = new KivChromaGroupData();
    group->setGroupId(entry.group_id());
    group->setGroupName(KivProtoBytes::toText(entry.group_name()));
    group->fromProtoDevices(entry);
    // Frees the group that held this id, since insert would only overwrite its pointer; earlier
    // pointers to it end here. For a new id take gives null, and the delete does nothing.
    delete m_groups.take(group->groupId());
    m_groups.insert(group->groupId(), group);
}

} // namespace Tavrimel
