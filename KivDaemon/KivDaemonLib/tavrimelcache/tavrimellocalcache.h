#pragma once

#include "database/kivlocalcache.h"
#include "tavrimellightinfo.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace KivDaemonLib {

class KivUdpLight;

// Every light that ever had a session: its internal id, name, flags, address and abilities,
// kept in memory and mirrored into the table "dbtavrimeltopology".
class TavrimelLocalCache : public KivQtCommonLib::KivLocalCache
{
    Q_OBJECT

public:
    static constexpr int defaultPersistIntervalMs = 10000;
    static constexpr quint16 defaultTcpPort = 55443;

    TavrimelLocalCache();
    ~TavrimelLocalCache() override;

    // Period of the retry of failed saves; takes effect at the first load.
    void setPersistInterval(int ms);
    // From here on a change is saved on a thread of the cache's own instead of the caller's, so
    // that callers holding locks or serving requests never wait for the disk. Changes made
    // while a save runs are saved together by the next one.
    void saveInBackground();

    bool load() override;
    void appendLightLocalCache(KivUdpLight *session);
    void removeLightLocalCache(const QString &did);
    bool setAllowCtrlFlag(const QString &did, int flag);
    bool setDeviceIP(const QString &did, const QString &ip);
    bool setDeviceName(const QString &did, const QString &name);
    bool setRegisteredFlag(const QString &did, bool flag);
    void updateLightProps(const Tavrimel::TavrimelInfo &info);
    void updateLightSupport(const Tavrimel::TavrimelInfo &info);
    void getRegisteredLights(QList<Tavrimel::TavrimelInfo> &lights);
    bool getLightInfo(const QString &did, Tavrimel::TavrimelInfo &info);
    bool isLightRegistered(const QString &did);

    bool isPersistPending() const;
    // The last save failed and its changes still wait for the next one.
    bool isSaveFailing() const;

public slots:
    void checkNeedPersist();

protected:
    QString tableName() override;
    int selectSql(QString &sql) override;
    void parseRecords(QList<QList<QVariant>> &rows) override;
    QString createTableSql() override;
    using KivQtCommonLib::KivLocalCache::insertSqls;
    bool loadSqlite(QString &err) override;
    bool insertSqls(QList<KivQtCommonLib::DbStatement> &sqls) override;

private:
    class BackgroundSaver;

    void parseRows(const QList<QMap<QString, QVariant>> &rows);
    // Marks a change; the caller holds mMutex.
    void markChanged();
    // Saves when a change is pending; runs without mMutex.
    void persistIfNeeded();
    // After a change: saves at once, on this thread or the background saver's.
    void saveChanges();
    // Takes `ip` away from every cached light but `did`; the caller holds mMutex.
    bool releaseIp(const QString &ip, const QString &did);
    // The next free internal id after the last one; the caller holds mMutex.
    quint16 nextLightId();

    QMap<QString, Tavrimel::TavrimelInfo> mLightInfos;
    quint16 mLastLightId = 0;
    // A change is pending while the last change is newer than the last saved one.
    std::atomic<quint64> mChangeCount{0};
    std::atomic<quint64> mSavedCount{0};
    std::atomic<bool> mSaveFailing{false};
    KivQtCommonLib::QtThreadTimer *mPersistTimer = nullptr;
    int mPersistIntervalMs = defaultPersistIntervalMs;
    QMutex mMutex;
    // Saves start on several threads; one at a time, so an older snapshot never lands last.
    QMutex mSaveMutex;
    std::unique_ptr<BackgroundSaver> mSaver;
};

} // namespace KivDaemonLib
