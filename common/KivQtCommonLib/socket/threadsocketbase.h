#pragma once

#include "kivcommonlib_export.h"
#include "platform/threadwaker.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>

#include <atomic>
#include <list>

namespace KivQtCommonLib {

// A thread that owns one socket: it creates the socket on itself, runs a loop without an event
// loop (send what is queued, read what arrived) and disposes of the socket when stopped. Between
// passes it sleeps until its socket has data, work is queued, a stop is asked or the subclass's
// next timed work is due. Other threads reach the socket only through the send queue.
class KIVCOMMONLIB_EXPORT ThreadSocketBase : public QThread
{
    Q_OBJECT

public:
    struct sendDataCache
    {
        sendDataCache();
        sendDataCache(const QByteArray &data, const QString &key);
        // A copy is a newly queued item: its age starts again. A move keeps the age.
        sendDataCache(const sendDataCache &other);
        sendDataCache &operator=(const sendDataCache &other);
        sendDataCache(sendDataCache &&other) noexcept = default;
        sendDataCache &operator=(sendDataCache &&other) noexcept = default;

        QElapsedTimer age;
        QByteArray data;
        QString key;
        QString address;
        quint16 port = 0;
    };

    ThreadSocketBase();
    ~ThreadSocketBase() override;

    // How long stopSocket waits for the thread; one that overruns is logged and left to end.
    static constexpr unsigned long StopWaitMs = 5000;

    // False when the thread of an earlier run does not end within StopWaitMs.
    virtual bool startSocket();
    // Waits until the thread has ended, also when an earlier askStopSocket told it to stop; at
    // most StopWaitMs.
    virtual void stopSocket();
    // Tells the thread to stop and returns at once. Asking many threads first and waiting for
    // them after (stopSocket) lets their stops overlap.
    void askStopSocket();
    virtual bool isConnectState() const = 0;
    virtual quint16 localPort() const = 0;

    int data_timeout_limit() const;
    void setData_timeout_limit(int seconds);
    qint64 getLastConnectTimeLength() const;

public slots:
    // Sends on the socket thread only; called from any other thread it sends nothing and
    // leaves the items to the socket thread's next pass.
    virtual int writeData();

protected:
    void run() override;

    virtual void appendData(QList<QPair<QString, QByteArray>> items, QString address, quint16 port);
    virtual void appendData(QString key, QByteArray bytes, QString address, quint16 port);
    virtual void appendDataUnlock(QString key, QByteArray bytes, QString address, quint16 port);
    virtual void init() = 0;
    virtual void socketRun() = 0;
    virtual void disposeSocket() = 0;

protected slots:
    void updateConnectTickCount();
    virtual bool sendSocketData(const KivQtCommonLib::ThreadSocketBase::sendDataCache &item) = 0;

protected:
    bool checkIsTimeout(const sendDataCache &item) const;
    void enqueueDataCache(const QString &key, const sendDataCache &item);

    // For destructors: stopSocket, then waits as long as it takes, since the loop calls into
    // the object that is being destroyed.
    void stopAndJoinSocket();

    bool isStopped() const { return stopped.load(); }
    bool isSendQueueEmpty() const;
    bool onSocketThread() const { return QThread::currentThread() == this; }
    // Sleeps on the socket thread, waking early when the thread is told to stop.
    void sleepUnlessStopped(int ms);

    // The descriptor whose incoming data ends the wait after a pass; -1 when there is none.
    virtual qintptr waitDescriptor() const;
    // How long the thread may wait after a pass when nothing arrives: the time until the
    // subclass's next timed work, -1 when it has none. Work left in the send queue shortens the
    // wait to the rest between passes.
    virtual int nextPassDueMs() const;
    // Ends the socket thread's wait at once (or its next one): another thread asked for work
    // that the next pass does.
    void wakeSocketThread();

    std::atomic<bool> socketConnected{false};

private:
    int sendPass();
    void waitForWork();

    std::atomic<bool> stopped{true};
    std::atomic<int> dataTimeoutSeconds{5};
    QElapsedTimer clock;
    std::atomic<qint64> lastConnectMs{0};
    std::list<sendDataCache> sendQueue;
    mutable QMutex queueMutex;
    Platform::ThreadWaker waker;
    bool wakePending = false; // socket thread only: a wake used up by sleepUnlessStopped
};

} // namespace KivQtCommonLib

Q_DECLARE_METATYPE(KivQtCommonLib::ThreadSocketBase::sendDataCache)
