/*
 * Keeps the known lights' records in memory, keyed by did, and mirrors them in an SQLite table.
 * Loading replaces the whole map; after that, setters edit a record under mMutex, count the
 * change, and ask for a save once the lock is released. The save runs on the BackgroundSaver
 * thread if there is one, otherwise on the calling thread. Comparing the change count with the
 * count covered by the last good save shows whether work is pending, so a failed save stays
 * pending and the timer started by load can ask for it again.
 */
#include "tavrimellocalcache.h"

#include "kivqtlogger.h"
#include "database/sqlitedbservice.h"
#include "kivudplight.h"
#include "tavrimeldiscovermsg.h"
#include "qtcommonlib.h"
#include "utility/qtthreadtimer.h"

#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <vector>

namespace KivDaemonLib {

using Tavrimel::TavrimelInfo;

namespace {

const QString topologyTable = QStringLiteral("dbtavrimeltopology");
// This order is shared: createTableSql fills %2 to %16 from it and insertSqls lists its values in
// it, so a new column has to be added in all three places. "strip_lenth" is the stored spelling,
// which parseRows looks up as well.
const QStringList columns{QStringLiteral("id"),          QStringLiteral("did"),       QStringLiteral("name"),
                          QStringLiteral("ip"),          QStringLiteral("port"),      QStringLiteral("model"),
                          QStringLiteral("support"),     QStringLiteral("strip_lenth"),
                          QStringLiteral("tessel_topology"), QStringLiteral("max_ct"), QStringLiteral("min_ct"),
                          QStringLiteral("bg_max_ct"),   QStringLiteral("bg_min_ct"), QStringLiteral("allowctrl"),
                          QStringLiteral("registered")};
// Fills the bg columns of a record that has no second action info; parseRows ignores those columns
// when the loaded record has none either.
constexpr quint32 singleRecordBgMaxCt = 6500;
constexpr quint32 singleRecordBgMinCt = 1700;

int intColumn(const QMap<QString, QVariant> &row, const QString &column)
{
    // A column absent from the row gives an invalid QVariant and so an empty text, with 0 as the
    // fallback value.
    return KivQtCommonLib::parseIntValue(row.value(column).toString().trimmed(), 0);
}

unsigned nonNegativeColumn(const QMap<QString, QVariant> &row, const QString &column)
{
    return KivQtCommonLib::parseNonNegativeIntValue(row.value(column).toString().trimmed(), 0);
}

QString text(const std::string &value) { return QString::fromStdString(value); }

// The rotation angle, then the type of every tessel node: "90,1,3,2", or "0" without nodes.
QString tesselText(const TavrimelInfo &info)
{
    QStringList parts{QString::number(info.getRotationAngle())};
    for (int i = 0; i < info.getTesselNodeCount(); ++i)
        parts << QString::number(info.getTesselNode(i)->getType());
    return parts.join(QLatin1Char(','));
}

// Gives the topology as plain values, which updateLightProps can compare and hand to
// setTesselTopology.
std::vector<int> tesselTypes(const TavrimelInfo &info)
{
    std::vector<int> types;
    for (int i = 0; i < info.getTesselNodeCount(); ++i)
        types.push_back(info.getTesselNode(i)->getType());
    return types;
}

// Reverses tesselText: "90,1,3,2" gives the types 1, 3, 2 and the angle 90. The topology is set
// first because the angle is taken only when the record then has nodes. An empty text still splits
// into one empty part, so parts.first() is valid.
void readTesselText(const QString &value, TavrimelInfo &info)
{
    const QStringList parts = value.split(QLatin1Char(','));
    std::vector<int> types;
    // Capped before the cast, since an unsigned value above 2147483647 would not fit an int.
    for (int i = 1; i < parts.size(); ++i)
        types.push_back(int(qMin(KivQtCommonLib::parseNonNegativeIntValue(parts.at(i).trimmed(), 0), 0x7fffffffu)));
    info.setTesselTopology(types);
    if (info.getTesselNodeCount() > 0)
        info.setRotationAngle(int(qMin(KivQtCommonLib::parseNonNegativeIntValue(parts.first().trimmed(), 0), 0x7fffffffu)));
}

} // namespace

// Runs the cache's saves one after another whenever a change asks for one.
class TavrimelLocalCache::BackgroundSaver : public QThread
{
public:
    // The thread starts in the constructor body, when the members run() uses are already
    // initialized. A class derived from this one would not be fully built at that point.
    explicit BackgroundSaver(TavrimelLocalCache &cache) : cache(cache) { start(); }

    // Ends the thread before the mutex and wait condition it uses are destroyed. A save under way
    // is finished, while a request not yet picked up is dropped and left to the cache's own
    // destructor.
    ~BackgroundSaver() override
    {
        {
            QMutexLocker locker(&mutex);
            quit = true;
            wake.wakeAll();
        }
        // Must come after the locked block: run() needs the mutex again to see `quit`, so waiting
        // with it held would hang.
        wait();
    }

    // Only sets a flag, so the caller does not wait for the disk, and several requests during one
    // save lead to a single further pass.
    void request()
    {
        QMutexLocker locker(&mutex);
        requested = true;
        wake.wakeAll();
    }

protected:
    void run() override
    {
        QMutexLocker locker(&mutex);
        while (!quit) {
            // The flag is tested under the same mutex request() sets it under, so a wake-up sent
            // while a save runs is not lost.
            if (!requested) {
                wake.wait(&mutex);
                continue;
            }
            // Cleared before the save and not after it: a request that arrives meanwhile sets it
            // again and gets its own pass.
            requested = false;
            // Unlocked during the save so that request() and the destructor can take the mutex.
            locker.unlock();
            cache.persistIfNeeded();
            locker.relock();
        }
    }

private:
    TavrimelLocalCache &cache;
    QMutex mutex;
    QWaitCondition wake;
    bool requested = false;
    bool quit = false;
};

TavrimelLocalCache::TavrimelLocalCache() = default;

TavrimelLocalCache::~TavrimelLocalCache()
{
    // The saver ends first; what it left pending is saved here.
    mSaver.reset();
    persistIfNeeded();
    if (mPersistTimer) {
        // Disconnecting first keeps the timer from queuing another timeout to this object while it
        // is torn down; one already queued is discarded by Qt together with the object.
        disconnect(mPersistTimer, nullptr, this, nullptr);
        delete mPersistTimer;
        mPersistTimer = nullptr;
    }
}

// Takes effect only before the first load, which creates the timer with this value.
void TavrimelLocalCache::setPersistInterval(int ms) { mPersistIntervalMs = ms; }

// Until this is called, saveChanges writes on the thread that made the change. A second call keeps
// the existing saver.
void TavrimelLocalCache::saveInBackground()
{
    if (!mSaver)
        mSaver = std::make_unique<BackgroundSaver>(*this);
}

QString TavrimelLocalCache::tableName() { return topologyTable; }

int TavrimelLocalCache::selectSql(QString &sql)
{
    sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), topologyTable);
    return columns.size();
}

// Rows by position are not used here: loadSqlite fetches them by column name and parseRows fills
// the records.
void TavrimelLocalCache::parseRecords(QList<QList<QVariant>> &rows) { Q_UNUSED(rows) }

QString TavrimelLocalCache::createTableSql()
{
    QString sql = QStringLiteral(
                      "CREATE   TABLE    IF   NOT   EXISTS    %1 (%2 INTEGER  NOT NULL PRIMARY KEY , %3  VARCHAR(255)  "
                      "NOT NULL, %4 VARCHAR(255), %5 VARCHAR(255), %6 INTEGER, %7 VARCHAR(255), %8 VARCHAR(512), %9 "
                      "INTEGER, %10 VARCHAR(255), %11 INTEGER, %12 INTEGER, %13 INTEGER, %14 INTEGER, %15 INTEGER, %16 "
                      "INTEGER)")
                      .arg(topologyTable);
    // QString::arg replaces the lowest numbered marker still left, so after the table name took
    // %1, "id" goes to %2, "did" to %3 and so on to "registered" at %16.
    for (const QString &column : columns)
        sql = sql.arg(column);
    return sql;
}

// Adds one INSERT for each record, built under mMutex so that no setter changes a record halfway
// through. The values are bound to the "?" marks, so a light name with quotes needs no escaping.
bool TavrimelLocalCache::insertSqls(QList<KivQtCommonLib::DbStatement> &sqls)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(topologyTable, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QMutexLocker locker(&mMutex);
    for (const TavrimelInfo &info : qAsConst(mLightInfos)) {
        const Tavrimel::TavrimelActionInfo *main = info.getActionInfo(0);
        const Tavrimel::TavrimelActionInfo *bg = info.getActionInfo(1);
        // The values must stay in the order of `columns`; they are matched by position alone.
        const QVariantList values{int(info.getId()),
                                  text(info.getDid()),
                                  text(info.getName()),
                                  text(info.getIp()),
                                  int(info.getPort()),
                                  text(info.getModel()),
                                  text(info.getSupport()),
                                  info.getStripLength(),
                                  tesselText(info),
                                  main ? main->getMaxCt() : 0u,
                                  main ? main->getMinCt() : 0u,
                                  bg ? bg->getMaxCt() : singleRecordBgMaxCt,
                                  bg ? bg->getMinCt() : singleRecordBgMinCt,
                                  info.getAllowCtrl(),
                                  info.isRegistered() ? 1 : 0};
        sqls.append(KivQtCommonLib::DbStatement(insert, values));
    }
    return true;
}

// On failure the records in memory stay as they were. `err` gets a text on success too, so callers
// have to go by the return value.
bool TavrimelLocalCache::loadSqlite(QString &err)
{
    QList<QMap<QString, QVariant>> rows;
    if (!mSqliteDb || !mSqliteDb->execQueryAllColumn(topologyTable, rows, true)) {
        err = QStringLiteral("loadSqlite failed ");
        return false;
    }
    parseRows(rows);
    err = QStringLiteral("loadSqlite succeed ");
    return true;
}

// Replaces the whole map. mLastLightId ends as the highest id read, so nextLightId goes on from
// there: ids 3, 9 and 5 make 10 the next one tried.
void TavrimelLocalCache::parseRows(const QList<QMap<QString, QVariant>> &rows)
{
    QMutexLocker locker(&mMutex);
    mLightInfos.clear();
    mLastLightId = 0;
    for (const QMap<QString, QVariant> &row : rows) {
        if (!row.contains(QStringLiteral("did")))
            continue;
        TavrimelInfo info;
        // The cast keeps the low 16 bits, so a stored 65537 would read as 1.
        info.setId(quint16(intColumn(row, QStringLiteral("id"))));
        const QString did = row.value(QStringLiteral("did")).toString().trimmed();
        info.setDid(did.toStdString());
        if (row.contains(QStringLiteral("name")))
            info.setName(TavrimelDiscoverMsg::boundedLightText(row.value(QStringLiteral("name")).toString()).toStdString());
        if (row.contains(QStringLiteral("ip")))
            info.setIp(row.value(QStringLiteral("ip")).toString().toStdString());
        if (row.contains(QStringLiteral("model")))
            info.setModel(TavrimelDiscoverMsg::boundedLightText(row.value(QStringLiteral("model")).toString()).toStdString());
        if (row.contains(QStringLiteral("support")))
            info.setSupport(row.value(QStringLiteral("support")).toString().toStdString());
        const int port = intColumn(row, QStringLiteral("port"));
        // The range is checked before the cast, because 70000 would otherwise wrap to port 4464.
        info.setPort(port > 0 && port <= 65535 ? quint16(port) : defaultTcpPort);
        // The device and light types have no columns of their own; they are worked out again from
        // model and support, which therefore have to be set before this.
        const auto types = Tavrimel::deviceAndLightTypes(QString::fromStdString(info.getModel()),
                                                          QString::fromStdString(info.getSupport()));
        info.setDeviceType(types.first);
        info.setLightType(types.second);
        info.setStripLength(intColumn(row, QStringLiteral("strip_lenth")));
        if (row.contains(QStringLiteral("tessel_topology")))
            readTesselText(row.value(QStringLiteral("tessel_topology")).toString(), info);
        if (Tavrimel::TavrimelActionInfo *main = info.getActionInfo(0)) {
            main->setMaxCt(nonNegativeColumn(row, QStringLiteral("max_ct")));
            main->setMinCt(nonNegativeColumn(row, QStringLiteral("min_ct")));
        }
        if (Tavrimel::TavrimelActionInfo *bg = info.getActionInfo(1)) {
            bg->setMaxCt(nonNegativeColumn(row, QStringLiteral("bg_max_ct")));
            bg->setMinCt(nonNegativeColumn(row, QStringLiteral("bg_min_ct")));
        }
        info.setAllowCtrl(intColumn(row, QStringLiteral("allowctrl")));
        info.setRegistered(intColumn(row, QStringLiteral("registered")) != 0);
        mLastLightId = qMax(mLastLightId, info.getId());
        // When two rows carry the same did, the later one replaces the earlier.
        mLightInfos.insert(did, info);
    }
}

bool TavrimelLocalCache::load()
{
    const bool loaded = KivLocalCache::load();
    // The timer is made once and even when loading failed, so changes made afterwards are still
    // saved. A repeated load keeps it.
    if (!mPersistTimer) {
        mPersistTimer = new KivQtCommonLib::QtThreadTimer();
        // The queued connection runs checkNeedPersist on the thread this object lives in, not on
        // the one the timer fires from.
        connect(mPersistTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelLocalCache::checkNeedPersist,
                Qt::QueuedConnection);
        mPersistTimer->start(mPersistIntervalMs);
    }
    return loaded;
}

// Callers edit the record first and count while still holding mMutex, so a save that sees the new
// count also finds the edit once it takes that lock.
void TavrimelLocalCache::markChanged() { ++mChangeCount; }

// Two counts instead of a flag keep a change made during a save pending: a save starts at count 5,
// a sixth change arrives, the save records 5, and 6 against 5 still asks for another.
bool TavrimelLocalCache::isPersistPending() const { return mChangeCount.load() != mSavedCount.load(); }

// persistIfNeeded updates the saved count just before it clears mSaveFailing; testing both keeps
// that short moment from being reported as a failure.
bool TavrimelLocalCache::isSaveFailing() const { return mSaveFailing.load() && isPersistPending(); }

// Saves on the calling thread, one save at a time through mSaveMutex. A failed save leaves
// mSavedCount alone, so the change stays pending and a later call tries again.
void TavrimelLocalCache::persistIfNeeded()
{
    if (!isPersistPending())
        return;
    QMutexLocker saveLocker(&mSaveMutex);
    // Read before the records are taken, so the save covers at least the changes up to here.
    const quint64 target = mChangeCount.load();
    // Another thread may have saved the same changes while this one waited for mSaveMutex.
    if (mSavedCount.load() == target)
        return;
    const bool saved = save();
    if (saved)
        mSavedCount = target;
    mSaveFailing = !saved;
}

void TavrimelLocalCache::checkNeedPersist() { saveChanges(); }

// Setters call this even when their value was already in place, which also gives a change left
// over from a failed save another try.
void TavrimelLocalCache::saveChanges()
{
    if (!isPersistPending())
        return;
    if (mSaver)
        mSaver->request();
    else
        persistIfNeeded();
}

// Blanks the address on the other records that hold it, so that one address does not stay with two
// lights. The caller must hold mMutex, since the map is walked and edited without locking here.
bool TavrimelLocalCache::releaseIp(const QString &ip, const QString &did)
{
    const std::string address = ip.toStdString();
    bool changed = false;
    for (auto it = mLightInfos.begin(); it != mLightInfos.end(); ++it) {
        if (it.key() != did && it->getIp() == address) {
            it->setIp(std::string());
            changed = true;
        }
    }
    if (changed)
        markChanged();
    return changed;
}

// Needs mMutex held by the caller, as it reads the map and moves mLastLightId.
quint16 TavrimelLocalCache::nextLightId()
{
    // After a wrap an id may still be held; two lights on one id would share local ports and
    // could never be saved together.
    quint16 id = mLastLightId;
    // The quint16 wraps by itself: after 65535 comes 0, and with 0 and 1 in use the result is 2.
    // The 65536 tries go through each possible id once, so the loop ends even when all are taken.
    for (int tries = 0; tries < 65536; ++tries) {
        ++id;
        const bool used = std::any_of(mLightInfos.cbegin(), mLightInfos.cend(),
                                      [id](const TavrimelInfo &info) { return info.getId() == id; });
        if (!used)
            break;
    }
    mLastLightId = id;
    return id;
}

// Brings a session and the cache together. For a known did the cached record goes into the session
// and only the address is taken from it; for a new did the session's record is stored under a
// fresh id, which the session then gets too. The session is read before mMutex is taken and
// written after its release, so no call into it runs under the cache's lock.
void TavrimelLocalCache::appendLightLocalCache(KivUdpLight *session)
{
    if (!session)
        return;
    const QString did = session->getDid();
    const QString ip = session->getIp();
    TavrimelInfo snapshot = session->getInfo();
    QMutexLocker locker(&mMutex);
    const auto it = mLightInfos.constFind(did);
    if (it != mLightInfos.constEnd()) {
        // Copied because the iterator may no longer be valid once the lock is released.
        const TavrimelInfo cached = *it;
        // setDeviceIP below locks mMutex itself, so it must be free by then.
        locker.unlock();
        session->updateUserInfo(cached);
        setDeviceIP(did, ip);
        return;
    }
    releaseIp(ip, did);
    const quint16 id = nextLightId();
    snapshot.setId(id);
    snapshot.setDid(did.toStdString());
    mLightInfos.insert(did, snapshot);
    KIV_LOG_WARN(QStringLiteral("appendLightLocalCache [devId:%1]").arg(did));
    markChanged();
    locker.unlock();
    session->setId(id);
    saveChanges();
}

// An unknown did is ignored. mLastLightId is not lowered, so the freed id is not handed out again
// until the numbering comes round to it.
void TavrimelLocalCache::removeLightLocalCache(const QString &did)
{
    {
        QMutexLocker locker(&mMutex);
        if (mLightInfos.remove(did) == 0)
            return;
        KIV_LOG_WARN(QStringLiteral("removeLightLocalCache [devId:%1]").arg(did));
        markChanged();
    }
    saveChanges();
}

// False means only that the did is unknown; setting the value it already has returns true and
// counts no change.
bool TavrimelLocalCache::setAllowCtrlFlag(const QString &did, int flag)
{
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it == mLightInfos.end())
            return false;
        KIV_LOG_INFO(QStringLiteral("TavrimelLocalCache setAllowCtrlFlag [did:%1 flag:%2]").arg(did).arg(flag));
        if (it->getAllowCtrl() != flag) {
            it->setAllowCtrl(flag);
            markChanged();
        }
    }
    // Called after the inner block has released mMutex: without a background saver the save runs
    // right here, and insertSqls takes that mutex itself.
    saveChanges();
    return true;
}

// Follows the same pattern as setAllowCtrlFlag. The flag decides whether getRegisteredLights lists
// the light.
bool TavrimelLocalCache::setRegisteredFlag(const QString &did, bool flag)
{
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it == mLightInfos.end())
            return false;
        KIV_LOG_INFO(QStringLiteral("TavrimelLocalCache setRegisteredFlag[did:%1  registeredFlag:%2]")
                         .arg(did)
                         .arg(flag ? 1 : 0));
        if (it->isRegistered() != flag) {
            it->setRegistered(flag);
            markChanged();
        }
    }
    saveChanges();
    return true;
}

bool TavrimelLocalCache::setDeviceName(const QString &did, const QString &name)
{
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it == mLightInfos.end())
            return false;
        KIV_LOG_INFO(QStringLiteral("TavrimelLocalCache setDeviceName [did:%1 newName:%2]").arg(did, name));
        if (text(it->getName()) != name) {
            it->setName(name.toStdString());
            markChanged();
        }
    }
    saveChanges();
    return true;
}

// Moves an address to this light: if another record still holds it, that record ends up blank and
// this one has the address, both under one lock.
bool TavrimelLocalCache::setDeviceIP(const QString &did, const QString &ip)
{
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it == mLightInfos.end())
            return false;
        KIV_LOG_INFO(QStringLiteral("TavrimelLocalCache setDeviceIP [did:%1 newIP:%2]").arg(did, ip));
        // A blank address is not released, because it would match the other records that have no
        // address and count them as changed. It is still stored below, which clears this light's
        // own address.
        if (!ip.trimmed().isEmpty())
            releaseIp(ip, did);
        if (text(it->getIp()) != ip) {
            it->setIp(ip.toStdString());
            markChanged();
        }
    }
    saveChanges();
    return true;
}

// Takes over what a light reports about itself and leaves the id, support text, control flag and
// registration of the cached record alone. A did that is not cached is ignored, so this does not
// add lights.
void TavrimelLocalCache::updateLightProps(const TavrimelInfo &info)
{
    const QString did = text(info.getDid());
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it == mLightInfos.end())
            return;
        TavrimelInfo &cached = *it;
        bool changed = false;
        // Applies one field only if it differs and remembers that something did, so that an
        // identical report causes no save.
        const auto write = [&changed](bool differs, const auto &apply) {
            if (differs) {
                apply();
                changed = true;
            }
        };
        write(cached.getName() != info.getName(), [&] { cached.setName(info.getName()); });
        write(cached.getIp() != info.getIp(), [&] { cached.setIp(info.getIp()); });
        write(cached.getPort() != info.getPort(), [&] { cached.setPort(info.getPort()); });
        write(cached.getModel() != info.getModel(), [&] { cached.setModel(info.getModel()); });
        write(cached.getStripLength() != info.getStripLength(), [&] { cached.setStripLength(info.getStripLength()); });
        // The smaller count keeps both pointers in range: with 2 cached and 1 reported, only index
        // 0 is compared.
        const unsigned actions = qMin(cached.getActionInfoCount(), info.getActionInfoCount());
        for (unsigned i = 0; i < actions; ++i) {
            Tavrimel::TavrimelActionInfo *mine = cached.getActionInfo(i);
            const Tavrimel::TavrimelActionInfo *theirs = info.getActionInfo(i);
            write(mine->getMinCt() != theirs->getMinCt(), [&] { mine->setMinCt(theirs->getMinCt()); });
            write(mine->getMaxCt() != theirs->getMaxCt(), [&] { mine->setMaxCt(theirs->getMaxCt()); });
        }
        // The cached device type decides here, not the reported one.
        if (cached.hasDeviceType(Tavrimel::DEVICE_TYPE_TESSEL)) {
            write(cached.getRotationAngle() != info.getRotationAngle(),
                  [&] { cached.setRotationAngle(info.getRotationAngle()); });
            const std::vector<int> types = tesselTypes(info);
            write(tesselTypes(cached) != types, [&] { cached.setTesselTopology(types); });
        }
        if (changed)
            markChanged();
    }
    // Tests the pending state and not `changed`, so a change that an earlier save failed to write
    // is tried again here as well.
    if (isPersistPending()) {
        KIV_LOG_DEBUG(QStringLiteral("updateLightSupport [devId:%1]").arg(did));
        saveChanges();
    }
}

// Device type and support text are written together as soon as one of them differs, which keeps
// the pair consistent.
void TavrimelLocalCache::updateLightSupport(const TavrimelInfo &info)
{
    const QString did = text(info.getDid());
    {
        QMutexLocker locker(&mMutex);
        const auto it = mLightInfos.find(did);
        if (it != mLightInfos.end()
            && (it->getDeviceType() != info.getDeviceType() || it->getSupport() != info.getSupport())) {
            it->setDeviceType(info.getDeviceType());
            it->setSupport(info.getSupport());
            KIV_LOG_DEBUG(QStringLiteral("updateLightSupport [devId:%1]").arg(did));
            markChanged();
        }
    }
    saveChanges();
}

// Hands out copies, so the list stays usable after the lock is gone but does not follow later
// changes. Old contents of `lights` are dropped even when no light is registered.
void TavrimelLocalCache::getRegisteredLights(QList<TavrimelInfo> &lights)
{
    lights.clear();
    QMutexLocker locker(&mMutex);
    for (const TavrimelInfo &info : qAsConst(mLightInfos)) {
        if (info.isRegistered())
            lights.append(info);
    }
}

// Leaves `info` untouched when the did is unknown; otherwise the caller gets a copy of its own.
bool TavrimelLocalCache::getLightInfo(const QString &did, TavrimelInfo &info)
{
    QMutexLocker locker(&mMutex);
    const auto it = mLightInfos.constFind(did);
    if (it == mLightInfos.constEnd())
        return false;
    info = *it;
    return true;
}

// An unknown did and a known but unregistered light both give false.
bool TavrimelLocalCache::isLightRegistered(const QString &did)
{
    QMutexLocker locker(&mMutex);
    const auto it = mLightInfos.constFind(did);
    return it != mLightInfos.constEnd() && it->isRegistered();
}

} // namespace KivDaemonLib
