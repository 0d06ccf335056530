/*
 * Keeps the zones twice, as working objects in the inherited m_groups and as deep copies in
 * m_savedGroups. Edits touch the working zones and emit groupRefDeviceChanged(). Emitting
 * saveCache() copies working over saved, and rollBackCache() copies the other way. Both directions
 * delete the target's objects, as parsing does with the working ones, so a zone pointer must not
 * be held across these calls.
 */
#include "kivappchromagroupruncache.h"

#include "kivcaptureareas.h"
#include "kivapprunoptioncache.pb.h"
#include "kivqtlogger.h"

using Tavrimel::KivChromaGroupData;

namespace TavrimelApp {

namespace {

using GroupMap = QMap<int, KivChromaGroupData *>;

// The maps must be different ones, since the target is emptied first. Copying the objects, not the
// pointers, keeps an edit out of the other map and avoids deleting an object twice.
void replaceWithCopies(GroupMap &target, const GroupMap &source)
{
    qDeleteAll(target);
    target.clear();
    for (const KivChromaGroupData *group : source)
        target.insert(group->groupId(), new KivChromaGroupData(*group));
}

// Same lights, each with as many segments, and every saved segment among the working ones.
bool isSameDevices(const KivChromaGroupData &saved, const KivChromaGroupData &working)
{
    const auto &savedDevices = saved.devices();
    const auto &workingDevices = working.devices();
    // With equal counts and unique keys, finding each saved light among the working ones is
    // enough: an extra light there would mean that another is missing.
    if (savedDevices.size() != workingDevices.size())
        return false;
    for (auto it = savedDevices.cbegin(); it != savedDevices.cend(); ++it) {
        const auto found = workingDevices.constFind(it.key());
        if (found == workingDevices.cend() || found.value().size() != it.value().size())
            return false;
        // Order does not matter: saved 1, 2 equals working 2, 1, but differs from working 1, 3
        // because 2 is not found.
        for (const int segment : it.value()) {
            if (!found.value().contains(segment))
                return false;
        }
    }
    return true;
}

} // namespace

KivAppChromaGroupRunCache::KivAppChromaGroupRunCache()
    : m_zoneNames{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}
{
    // The direct connection refreshes the saved copy inside the emit. Being made first, it also
    // runs before slots connected later, which then see isCacheChanged() as false.
    connect(this, &KivAppChromaGroupRunCache::saveCache, this, &KivAppChromaGroupRunCache::onSaveCache,
            Qt::DirectConnection);
}

KivAppChromaGroupRunCache::~KivAppChromaGroupRunCache()
{
    qDeleteAll(m_savedGroups);
}

bool KivAppChromaGroupRunCache::parseFromProtoData(QByteArray bytes)
{
    qDeleteAll(m_groups);
    m_groups.clear();
    // The zones must exist before the base parser runs, because appendGroupFromProto() fills zones
    // and creates none.
    for (int id = 0; id < m_zoneNames.size(); ++id) {
        auto *zone = new KivChromaGroupData();
        zone->setGroupId(id);
        zone->setGroupName(m_zoneNames.at(id));
        m_groups.insert(id, zone);
    }
    return KivChromaGroupDataList::parseFromProtoData(bytes);
}

void KivAppChromaGroupRunCache::appendGroupFromProto(proto_tavrimel::protoChromaGroupData entry)
{
    // An id outside 0 to 3 finds no zone, and its entry is ignored.
    if (KivChromaGroupData *zone = m_groups.value(entry.group_id(), nullptr))
        zone->fromProtoDevices(entry);
}

bool KivAppChromaGroupRunCache::getDeviceRefChromaGroups(const QString &deviceId, ZoneSegments &zones) const
{
    for (const KivChromaGroupData *zone : m_groups) {
        QList<int> segments;
        if (zone->stripNums(deviceId, segments))
            zones.insert(zone->groupName(), segments);
    }
    // Entries the caller passed in count as well, so start with an empty map to ask about this
    // light alone, as isDeviceRefChromaGroup() does.
    return !zones.isEmpty();
}

bool KivAppChromaGroupRunCache::isDeviceRefChromaGroup(const QString &deviceId) const
{
    ZoneSegments zones;
    return getDeviceRefChromaGroups(deviceId, zones);
}

bool KivAppChromaGroupRunCache::isCacheEmpty() const
{
    for (const KivChromaGroupData *zone : m_groups) {
        if (!zone->hasNoStrips())
            return false;
    }
    return true;
}

bool KivAppChromaGroupRunCache::isCacheChanged() const
{
    // After a parse but before the first save this compares 4 zones with 0, which counts as
    // changed.
    if (m_groups.size() != m_savedGroups.size())
        return true;
    for (const KivChromaGroupData *saved : m_savedGroups) {
        const KivChromaGroupData *working = m_groups.value(saved->groupId(), nullptr);
        if (!working || !isSameDevices(*saved, *working))
            return true;
    }
    return false;
}

void KivAppChromaGroupRunCache::setDeviceRefChromaGroup(const QString &deviceId, const ZoneSegments &zoneSegments)
{
    KIV_LOG_INFO(QStringLiteral("setDeviceRefChromaRectValue device:%1 refChromaGroup count:%2")
                     .arg(deviceId)
                     .arg(zoneSegments.size()));
    if (m_groups.isEmpty())
        KIV_LOG_ERROR(QStringLiteral("setDeviceRefChromaGroup failed: group count = 0"));
    if (zoneSegments.isEmpty()) {
        KIV_LOG_ERROR(QStringLiteral("setDeviceRefChromaGroup failed: group count = 0"));
    } else {
        KIV_LOG_INFO(QStringLiteral("setDeviceRefChromaGroup refChromaGroup[%1]")
                         .arg(blankPrefixedNames(zoneSegments.keys())));
    }
    // Zones that are not named are visited too, so that a segment given to "B" can leave "A".
    for (KivChromaGroupData *zone : qAsConst(m_groups))
        assignSegments(*zone, zone->groupName(), deviceId, zoneSegments);
    emit groupRefDeviceChanged();
}

void KivAppChromaGroupRunCache::setDeviceRefChromaGroup(const QString &deviceId, const QList<int> &segments,
                                                        const QString &zoneName)
{
    setDeviceRefChromaGroup(deviceId, ZoneSegments{{zoneName, segments}});
}

void KivAppChromaGroupRunCache::removeDevice(const QString &deviceId)
{
    for (KivChromaGroupData *zone : qAsConst(m_groups))
        zone->removeDevice(deviceId);
    // Emitted even if no zone held the light. The saved copy still has it, so a rollback before
    // the next save brings it back.
    emit groupRefDeviceChanged();
}

void KivAppChromaGroupRunCache::rollBackCache()
{
    // Needs an earlier save: from an empty saved map it would leave no zones at all. It emits no
    // signal, so the caller has to refresh what shows the zones.
    replaceWithCopies(m_groups, m_savedGroups);
}

void KivAppChromaGroupRunCache::onSaveCache()
{
    replaceWithCopies(m_savedGroups, m_groups);
}

} // namespace TavrimelApp
