// The common library's surface as its callers and subclasses use it: every operation with its
// own parameters and result, every class made with its own arguments, and subclasses written
// against its virtuals. A change that drops, renames or reshapes one of them stops this file from
// compiling; the slots and signals are checked in the meta-objects.

#include "database/dbservicebase.h"
#include "database/historydbservice.h"
#include "database/kivlocalcache.h"
#include "database/kivlocaldbservice.h"
#include "database/sqlitedbservice.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtheartbeatattachedprocess.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "socket/tcpclient.h"
#include "socket/tcpserver.h"
#include "socket/udpdatareceiver.h"
#include "utility/asyntimer.h"
#include "utility/ftpclient.h"
#include "utility/particalmd5.h"
#include "utility/qprocessex.h"
#include "utility/qtrestfultools.h"
#include "utility/qtsingletonappchecker.h"
#include "utility/qttaskwatcher.h"
#include "utility/qtthreadrunmgr.h"
#include "utility/qtthreadtimer.h"
#include "utility/speedlimitcontroller.h"
#include "utility/xmlconfigfile.h"
#include "virtualindex.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <type_traits>

using namespace KivQtCommonLib;
using KivTest::virtualIndex;

// The library's global classes are also found under the library's namespace.
static_assert(std::is_same_v<KivQtCommonLib::QProcessEx, ::QProcessEx>);
// An alias or using declaration passes this check, while a second class of the same name inside
// the namespace would fail it, because the two would be distinct types.
static_assert(std::is_same_v<KivQtCommonLib::ParticalMD5, ::ParticalMD5>);
static_assert(std::is_same_v<KivQtCommonLib::PathAcc, ::PathAcc>);
static_assert(std::is_same_v<KivQtCommonLib::AsynTimer, ::AsynTimer>);

namespace {

// A worker written against the runner's steps, each overridable and callable where the runner
// declares it.
class RunnerSteps : public QtThreadRunMgr
{
public:
    // The override keyword carries the check: if the runner changes a step's parameters, result or
    // constness, the build stops here instead of quietly treating this as a new, unrelated
    // function.
    void onStart() override {}
    void onStop() override {}
    void onRunningBegin() override {}
    void onRunningEnd() override {}

protected:
    void onRunningElapsed(int *) override {}
};

// A light's TCP connection is written so: it adds its own context to every warning.
class ClientWithContext : public TCPClient
{
public:
    // readWaitMs belongs to a base class, so it cannot stand in the initialiser list and is set in
    // the body. That also requires it to stay reachable and writable for subclasses.
    ClientWithContext() : TCPClient(QStringLiteral("127.0.0.1"), 55443, 0, false) { readWaitMs = 10; }

protected:
    void keepConnect() override {}
    bool bindClientPort() override { return false; }
    void printWarnLog(QString) override {}
    // The qualified name makes this a direct, non-virtual call to TCPSocketBase. Without the
    // qualifier the function would call itself without end.
    void onSocketReadReady(QByteArray chunk) override { TCPSocketBase::onSocketReadReady(chunk); }
    void onSocketConnected() override {}
};

// A client whose hooks take their arguments by value, as the socket's own description writes
// them; it notes each call, from whichever thread makes it.
class ByValueClient : public TCPClient
{
public:
    explicit ByValueClient(quint16 port) : TCPClient(QStringLiteral("127.0.0.1"), port, 0, true) {}
    // The socket thread calls the hooks below, and they use the mutex and lists of this class. It
    // has to be ended here, while those members still exist; by the time the base destructor runs
    // they are already destroyed and the overrides are no longer reached.
    ~ByValueClient() override { stopAndJoinSocket(); }

    // Notes the call before forwarding it, so an outer hook is listed ahead of the hooks the base
    // calls from inside it. The using declaration that follows brings back the list overload,
    // which this override would otherwise hide by its name.
    void sendData(QString key, QByteArray bytes) override
    {
        note(QStringLiteral("sendData ") + QString::fromUtf8(bytes));
        TCPClient::sendData(key, bytes);
    }
    using TCPClient::sendData;

    // Returns a copy made under the lock, so the caller can compare it at leisure while the socket
    // thread goes on adding notes.
    QStringList calls() const
    {
        QMutexLocker locker(&callsMutex);
        return noted;
    }
    QByteArray received() const
    {
        QMutexLocker locker(&callsMutex);
        return chunks;
    }

protected:
    // The override has to forward to the base, since that is where the bytes are really queued;
    // without the forward the peer in the test below would never receive "one".
    void appendData(QString key, QByteArray bytes, QString address, quint16 port) override
    {
        note(QStringLiteral("appendData ") + QString::fromUtf8(bytes));
        TCPClient::appendData(key, bytes, address, port);
    }
    using TCPClient::appendData;
    // The base reaches this hook in two ways: from appendData for a single send, and directly for
    // the entries of a list send. The test tells the two apart by whether an appendData note comes
    // first.
    void appendDataUnlock(QString key, QByteArray bytes, QString address, quint16 port) override
    {
        note(QStringLiteral("appendDataUnlock ") + QString::fromUtf8(bytes));
        TCPClient::appendDataUnlock(key, bytes, address, port);
    }
    // The text is left out of the note, so the test can check that a warning was issued without
    // depending on its wording.
    void printWarnLog(QString text) override
    {
        note(QStringLiteral("printWarnLog"));
        TCPClient::printWarnLog(text);
    }
    // Gathers the chunks in arrival order. TCP may split one write into several reads, so readers
    // should compare the gathered bytes and not count the chunks.
    void onSocketReadReady(QByteArray chunk) override
    {
        {
            // The inner scope releases the mutex before the base is called. The base may call
            // other hooks, such as printWarnLog, which take the same mutex through note, and a
            // QMutex is not recursive, so holding it would deadlock.
            QMutexLocker locker(&callsMutex);
            chunks += chunk;
        }
        TCPClient::onSocketReadReady(chunk);
    }

private:
    // Locks only for the append and has let go by the time it returns, so the hooks above forward
    // to the base without holding callsMutex.
    void note(const QString &call)
    {
        QMutexLocker locker(&callsMutex);
        noted << call;
    }

    // Guards noted and chunks, which the socket thread may write while the test thread reads. It
    // is mutable because the const getters have to lock it as well.
    mutable QMutex callsMutex;
    QStringList noted;
    QByteArray chunks;
};

// The light's UDP session is written so: it takes every datagram itself, by value.
class ReceiverOverrides : public UdpDataReceiver
{
protected:
    void initSocket() override { UdpDataReceiver::initSocket(); }
    // A const on a by-value parameter is not part of the function's type, so this overrides a base
    // function declared with or without it. A base that took the bytes by reference would be a
    // different function, and override would refuse it.
    void onDataRecived(const QByteArray bytes, const QHostAddress sender, quint16 senderPort) override
    {
        UdpDataReceiver::onDataRecived(bytes, sender, senderPort);
    }
};

// A local socket that handles each chunk itself.
class LocalSocketOverrides : public LocalSocket
{
public:
    using LocalSocket::LocalSocket;

protected:
    // The constructors are inherited by the using declaration above, so this class is made from a
    // name just as LocalSocket is. The base handler is called by its qualified name to avoid
    // recursion.
    void onSocketReadReady(const QByteArray chunk) override { LocalSocket::onSocketReadReady(chunk); }
};

// Overrides the server's hooks, with checkListen public and the others protected. Most bodies are
// empty because the check lies in the signatures; createServerSocket forwards, which also pins the
// base function as callable from a subclass and its result as a TCPServerSocket pointer.
class ServerOverrides : public TCPServer
{
public:
    // Port 0 asks the system for a free port, and the loopback address keeps such a server off the
    // network.
    ServerOverrides() : TCPServer(QHostAddress::LocalHost, 0, false) {}
    void checkListen() override {}

protected:
    void checkSocketConnect() override {}
    void on_clientDataRecived(QByteArray, QUuid) override {}
    TCPServerSocket *createServerSocket(int descriptor) override { return TCPServer::createServerSocket(descriptor); }
    void removeSocket(const QUuid) override {}
};

// Implements the bound form of insertSqls, taking DbStatement entries, whereas TextCache further
// down implements the form that takes plain SQL texts. Between them the two classes cover both
// ways a subclass can supply its inserts.
class CacheOverrides : public KivLocalCache
{
protected:
    QString tableName() override { return QString(); }
    int selectSql(QString &) override { return 0; }
    void parseRecords(QList<QList<QVariant>> &) override {}
    QString createTableSql() override { return QString(); }
    bool insertSqls(QList<DbStatement> &) override { return true; }
};

// A cache written with the seven operations of a local cache in their order; the bound form of
// the inserts is the cache's own addition, after them.
class CacheInOrder : public KivLocalCache
{
public:
    bool load() override { return KivLocalCache::load(); }

    // Lists the table positions of QObject's disconnectNotify and of the cache's virtuals, in the
    // order they are expected to be declared. It has to be a member, because several of these
    // functions are protected and their addresses can be taken only from inside the class.
    static QList<qptrdiff> declaredOrder()
    {
        // insertSqls is overloaded, so its address has no single type; the declared pointer type
        // selects the form. This one picks the override of this class, which takes SQL texts.
        bool (CacheInOrder::*textInserts)(QList<QString> &) = &CacheInOrder::insertSqls;
        // Picks the form that takes DbStatement entries. Its class is KivLocalCache because this
        // class does not override it and merely makes it visible with the using declaration below.
        bool (KivLocalCache::*boundInserts)(QList<DbStatement> &) = &CacheInOrder::insertSqls;
        // Nine entries: QObject's last virtual, the seven cache operations from load to
        // loadSqlite, and the bound inserts. If disconnectNotify has position 10, load must have
        // 11, loadSqlite 17 and the bound inserts 18.
        return {virtualIndex(&CacheInOrder::disconnectNotify), virtualIndex(&CacheInOrder::load),
                virtualIndex(&CacheInOrder::tableName),        virtualIndex(&CacheInOrder::selectSql),
                virtualIndex(&CacheInOrder::parseRecords),     virtualIndex(&CacheInOrder::createTableSql),
                virtualIndex(textInserts),                     virtualIndex(&CacheInOrder::loadSqlite),
                virtualIndex(boundInserts)};
    }

protected:
    QString tableName() override { return QString(); }
    int selectSql(QString &) override { return 0; }
    void parseRecords(QList<QList<QVariant>> &) override {}
    QString createTableSql() override { return QString(); }
    using KivLocalCache::insertSqls;
    // Overriding this form alone would hide the bound one; the using declaration above keeps both
    // visible. For the parameter list they share, the override takes precedence over the function
    // brought in by using.
    bool insertSqls(QList<QString> &) override { return true; }
    // An override takes over the position of the function it replaces, so the indexes read through
    // this class are those that KivLocalCache gave out.
    bool loadSqlite(QString &err) override { return KivLocalCache::loadSqlite(err); }
};

// A cache that hands over its inserts as SQL texts.
class TextCache : public KivLocalCache
{
public:
    // What the last load handed over, one inner list for a record; it stays empty until
    // parseRecords is called.
    QList<QList<QVariant>> rows;

protected:
    QString tableName() override { return QStringLiteral("dbtextcache"); }
    // Gives its answer in two parts: the query through the reference and, as the result, the
    // number of columns selected. The two must agree: here id and name make 2. A column added to
    // the query needs the number raised with it.
    int selectSql(QString &sql) override
    {
        // SQL promises no row order without ORDER BY, and the test compares the rows as an ordered
        // list.
        sql = QStringLiteral("SELECT id, name FROM dbtextcache ORDER BY id");
        return 2;
    }
    // Copies the records, so they stay available after the load has returned and its own list is
    // gone.
    void parseRecords(QList<QList<QVariant>> &selected) override { rows = selected; }
    QString createTableSql() override
    {
        // IF NOT EXISTS lets the statement run again on a database that already holds the table,
        // leaving its rows untouched.
        return QStringLiteral("CREATE TABLE IF NOT EXISTS dbtextcache (id INTEGER PRIMARY KEY, name TEXT)");
    }
    bool insertSqls(QList<QString> &sqls) override
    {
        // The ids are fixed and a primary key cannot repeat, so these inserts succeed on a table
        // left by an earlier run only once the old rows 1 and 2 have been removed.
        sqls << QStringLiteral("INSERT INTO dbtextcache (id, name) VALUES (1, 'one')")
             << QStringLiteral("INSERT INTO dbtextcache (id, name) VALUES (2, 'two')");
        return true;
    }
};

// Never run: the classes made with the arguments their callers give.
[[maybe_unused]] void makeWithTheirArguments(IXmlSerializable &serializable, char **argv)
{
    // Compiling is the whole check. A constructor that loses or retypes a parameter breaks the
    // build, and so does a class that becomes abstract because its base gained a pure virtual.
    QtThreadTimer timer(nullptr);
    XmlConfigFile xml(QStringLiteral("a.xml"), serializable);
    QtRestFulTool rest(nullptr);
    QtEventLoopEx loop(30000);
    QtTaskWatcher watcher(nullptr);
    // Made with three arguments for a group on a given interface, and with two below for a plain
    // receiver, so the interface has to remain optional.
    UdpDataReceiver group(QStringLiteral("239.255.255.250"), 1982, QStringLiteral("192.0.2.1"));
    UdpDataReceiver receiver(QStringLiteral("0.0.0.0"), 0);
    TCPClient client(QStringLiteral("127.0.0.1"), 1, 0, true);
    TCPServer server(QHostAddress::LocalHost, 0, true);
    TCPServerSocket serverSocket(-1);
    LocalSocket localSocket(QStringLiteral("name"));
    // Relies on the inherited constructors: LocalSocketOverrides declares none that takes a name.
    LocalSocketOverrides localSocketOverrides(QStringLiteral("name"));
    ReceiverOverrides receiverOverrides;
    CacheInOrder cacheInOrder;
    LocalSocketServer localServer(QStringLiteral("name"));
    QtSharedMemoryHelper block(QStringLiteral("KIV_BLOCK"));
    QtSharedMemoryHeartBeatSender sender(QStringLiteral("KIV_HEART"), false);
    QProcessEx process;
    // The braces matter: with round ones the line would declare a function named ftp instead of
    // making an object, and the constructor would go unchecked. The same holds for history below.
    FtpClient ftp{FtpOption()};
    SpeedLimitController limit(100);
    AsynTimer asynTimer;
    SqliteDbService sqlite(QStringLiteral("folder"), QStringLiteral("kivlocaldb.db3"));
    HistoryDbService history{DataBaseSetting()};
    Q_UNUSED(argv);
}

} // namespace

class TestCommonLibSurface : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order of this list, not in the order of the
    // definitions below. A failing slot does not keep the later ones from running.
    void runnerAndTimer();
    void pathsValuesAndJson();
    void filesHashesRestAndTasks();
    void sockets();
    void socketHooksTakenByValue();
    void sharedMemoryAndProcesses();
    void ftpAndDatabases();
    void cacheTextInserts();
    void cacheVirtualOrder();
    void xmlElementsThroughHandles();
    void slotsAndSignals();
};

void TestCommonLibSurface::runnerAndTimer()
{
    // A pointer of the exact type makes the compiler do the checking: other parameters, another
    // result or a lost const no longer convert. Where a name is overloaded, the type also selects
    // the form. Default arguments are not part of a function's type, so the full parameter list
    // has to be written. The QVERIFY after the pointers mainly puts them to use; a function's
    // address is not null.
    bool (QtThreadRunMgr::*start)(QThread::Priority) = &QtThreadRunMgr::start;
    void (QtThreadRunMgr::*stop)() = &QtThreadRunMgr::stop;
    bool (QtThreadRunMgr::*isRunning)() const = &QtThreadRunMgr::isRunning;
    qint64 (QtThreadRunMgr::*elapsed)() const = &QtThreadRunMgr::elapsedTimeLength;
    // These addresses are taken from outside any subclass, which compiles only while the runner
    // keeps the four steps public. onRunningElapsed, overridden as protected above, is left out
    // here.
    void (QtThreadRunMgr::*onStart)() = &QtThreadRunMgr::onStart;
    void (QtThreadRunMgr::*onStop)() = &QtThreadRunMgr::onStop;
    void (QtThreadRunMgr::*onBegin)() = &QtThreadRunMgr::onRunningBegin;
    void (QtThreadRunMgr::*onEnd)() = &QtThreadRunMgr::onRunningEnd;
    int (QtThreadTimer::*getInterval)() const = &QtThreadTimer::getInterval;
    void (QtThreadTimer::*setInterval)(int) = &QtThreadTimer::setInterval;
    bool (QtThreadTimer::*timerStart)(int) = &QtThreadTimer::start;
    void (QtThreadTimer::*timeout)() = &QtThreadTimer::timeout;
    QVERIFY(start && stop && isRunning && elapsed && onStart && onStop && onBegin && onEnd && getInterval
            && setInterval && timerStart && timeout);
    // A runner that was never started must already give defined answers: not running, and an
    // elapsed time of 0 rather than one counted from an unset start.
    RunnerSteps runner;
    QVERIFY(!runner.isRunning());
    QCOMPARE(runner.elapsedTimeLength(), qint64(0));
}

void TestCommonLibSurface::pathsValuesAndJson()
{
    QString (*appPath)() = &getAppPath;
    QString (*resources)() = &getAppResourcesPath;
    QString (*data)() = &getAppDataPath;
    QString (*crash)() = &getAppCrashRptPath;
    QString (*separator)(const QString &) = &parsePathSeparator;
    // The three forms of pathCombine differ only in their parameters: a list, two strings, or a
    // braced list. Each pointer type picks one, so dropping a form stops the build even if calls
    // would still convert to another.
    QString (*combineList)(const QStringList &) = &pathCombine;
    QString (*combineTwo)(const QString &, const QString &) = &pathCombine;
    QString (*combineInit)(std::initializer_list<QString>) = &pathCombine;
    bool (*removeDir)(const QString &) = &deleteDir;
    bool (*exists)(const QString &) = &isFileExist;
    bool (*nullOrEmpty)(const QString &) = &isStringNullOrEmpty;
    int (*parseInt)(const QString &, int) = &parseIntValue;
    unsigned int (*parseUInt)(const QString &, unsigned int) = &parseNonNegativeIntValue;
    unsigned short (*parseUShort)(const QString &, unsigned short) = &parseUShortValue;
    double (*parseDouble)(const QString &, double) = &parseDoubletValue;
    float (*parseFloat)(const QString &, float) = &parseFloatValue;
    bool (*parseBool)(const QString &) = &parseBooleanValue;
    bool (*parseJson)(const QByteArray &, QJsonObject &) = &parseJsonObjectFromByteArray;
    QByteArray (*serialise)(const QJsonObject &) = &serilizeJsonObjectToByteArray;
    void (*toField)(const QString &, char *, int) = &parseStringToCharArray;
    void (*bytesToField)(const QByteArray &, char *, int) = &serilizeByteArrayToCharArray;
    QString (*fromField)(const char *, int) = &parseCharArrayToString;
    QByteArray (*bytesFromField)(const char *, int) = &serilizeCharArrayToByteArray;
    QString (*hex)(const QByteArray &) = &printHexadecimalByteArray;
    QStringList (*hostIps)() = &getHostIpAddressList;
    // The PathAcc functions are static, so plain function pointers hold them. Turning one into an
    // ordinary member would change its pointer type and stop the build here.
    QString (*appAbsDir)() = &PathAcc::GetAppAbsDir;
    QString (*currentAbsDir)() = &PathAcc::GetCurrentAbsDir;
    QString (*parentDir)() = &PathAcc::GetAppParentDir;
    QString (*accCombine)(const QString &, const QString &) = &PathAcc::PathCombine;
    bool (*createDir)(const QString &) = &PathAcc::CreateDirecotry;
    bool (*accRemoveDir)(const QString &) = &PathAcc::RemoveDirectory;
    bool (*copyFile)(const QString &, const QString &, bool) = &PathAcc::CopyFile;
    QVERIFY(appPath && resources && data && crash && separator && combineList && combineTwo && combineInit
            && removeDir && exists && nullOrEmpty && parseInt && parseUInt && parseUShort && parseDouble
            && parseFloat && parseBool && parseJson && serialise && toField && bytesToField && fromField
            && bytesFromField && hex && hostIps && appAbsDir && currentAbsDir && parentDir && accCombine
            && createDir && accRemoveDir && copyFile);
    // The list form takes a list a caller may still change, and leaves it as it was.
    QStringList parts{QStringLiteral("/a"), QStringLiteral("b\\c")};
    // The second part is the three characters b, backslash, c. Joining puts one slash between "/a"
    // and it, and the backslash comes out as a slash, giving "/a/b/c". The list itself must keep
    // its backslash, which the next line checks.
    QCOMPARE(pathCombine(parts), QStringLiteral("/a/b/c"));
    QCOMPARE(parts.at(1), QStringLiteral("b\\c"));
}

void TestCommonLibSurface::filesHashesRestAndTasks()
{
    bool (XmlConfigFile::*load)() = &XmlConfigFile::Load;
    bool (XmlConfigFile::*save)() = &XmlConfigFile::Save;
    QString (XmlConfigFile::*lastError)() const = &XmlConfigFile::GetLastError;
    bool (IXmlSerializable::*write)(QDomElement &) = &IXmlSerializable::WriteToElement;
    bool (IXmlSerializable::*read)(QDomElement &) = &IXmlSerializable::ReadFromElement;
    std::string (*stringHash)(const std::string &) = &ParticalMD5::CreateStringHash;
    std::string (*fileHash)(const std::string &) = &ParticalMD5::CreateFileHash;
    bool (*verifyString)(const std::string &, const std::string &) = &ParticalMD5::VerifyStringHash;
    bool (*verifyFile)(const std::string &, const std::string &) = &ParticalMD5::VerifyFileHash;
    void (QtRestFulTool::*setToken)(const QString &) = &QtRestFulTool::setToken;
    QString (QtRestFulTool::*token)() const = &QtRestFulTool::token;
    void (QtRestFulTool::*setSsl)(bool) = &QtRestFulTool::setEnableSSL;
    bool (QtRestFulTool::*ssl)() const = &QtRestFulTool::enableSSL;
    // Two forms of the get and three of the post share their names. All of them return a bool and
    // end in two QString references for output, so the parameters before those are what tells the
    // forms apart.
    bool (QtRestFulTool::*get)(const QString &, QString &, QString &) = &QtRestFulTool::tryGetRestFulInfo;
    bool (QtRestFulTool::*getArgs)(const QString &, const QList<RestFulArgData> &, QString &, QString &) =
        &QtRestFulTool::tryGetRestFulInfo;
    bool (QtRestFulTool::*post)(const QString &, const QByteArray &, QString &, QString &) =
        &QtRestFulTool::tryPostRestFulInfo;
    bool (QtRestFulTool::*postHeaders)(const QString &, const QByteArray &, const QMap<QString, QString> &,
                                       QString &, QString &) = &QtRestFulTool::tryPostRestFulInfo;
    bool (QtRestFulTool::*postAll)(const QString &, const QList<RestFulArgData> &, const QByteArray &,
                                   const QMap<QString, QString> &, QString &, QString &) =
        &QtRestFulTool::tryPostRestFulInfo;
    // The free functions bear the same name as the members but take one more QString at the end,
    // by value. Callers may see a default for it, but a pointer type has to spell it out.
    bool (*oneShotGet)(const QString &, QString &, QString &, QString) = &tryGetRestFulInfo;
    bool (*oneShotGetArgs)(const QString &, const QList<RestFulArgData> &, QString &, QString &, QString) =
        &tryGetRestFulInfo;
    int (QtEventLoopEx::*exec)(QEventLoop::ProcessEventsFlags) = &QtEventLoopEx::exec;
    qint64 (QtTaskWatcher::*watchTime)() const = &QtTaskWatcher::getTaskWatchTime;
    bool (QtTaskWatcher::*finished)() const = &QtTaskWatcher::isTaskFinished;
    bool (QtTaskWatcher::*timedOut)() const = &QtTaskWatcher::isTaskTimeout;
    QVERIFY(load && save && lastError && write && read && stringHash && fileHash && verifyString && verifyFile
            && setToken && token && setSsl && ssl && get && getArgs && post && postHeaders && postAll && oneShotGet
            && oneShotGetArgs && exec && watchTime && finished && timedOut);

    // Called with the library's name, as the update's download check calls it.
    QTemporaryDir dir;
    // The directory and the file in it are removed when dir goes out of scope, also when a check
    // below returns early.
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("setup.bin"));
    QFile out(file);
    // Comparing with 3 makes sure the whole text was accepted, since a short write would change
    // the hash.
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write("abc") == 3);
    // QFile buffers what is written, so the file has to be closed before another reader hashes it;
    // otherwise that reader could find it empty.
    out.close();
    // The digest is given in capitals and must be accepted like that. The one on the next line is
    // in small letters and ends in 3 instead of 2, so a single wrong digit must be enough to
    // refuse the file.
    QVERIFY(KivQtCommonLib::ParticalMD5::VerifyFileHash(file.toStdString(), "900150983CD24FB0D6963F7D28E17F72"));
    QVERIFY(!KivQtCommonLib::ParticalMD5::VerifyFileHash(file.toStdString(), "900150983cd24fb0d6963f7d28e17f73"));
    QCOMPARE(KivQtCommonLib::PathAcc::PathCombine(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
    // Made without arguments, the timer must have no parent, so its lifetime stays with whoever
    // made it.
    KivQtCommonLib::AsynTimer timer;
    QVERIFY(!timer.parent());
}

void TestCommonLibSurface::sockets()
{
    bool (ThreadSocketBase::*startSocket)() = &ThreadSocketBase::startSocket;
    void (ThreadSocketBase::*stopSocket)() = &ThreadSocketBase::stopSocket;
    bool (ThreadSocketBase::*connectState)() const = &ThreadSocketBase::isConnectState;
    quint16 (ThreadSocketBase::*localPort)() const = &ThreadSocketBase::localPort;
    int (ThreadSocketBase::*writeData)() = &ThreadSocketBase::writeData;
    int (ThreadSocketBase::*dataTimeout)() const = &ThreadSocketBase::data_timeout_limit;
    void (ThreadSocketBase::*setDataTimeout)(int) = &ThreadSocketBase::setData_timeout_limit;
    qint64 (ThreadSocketBase::*lastConnect)() const = &ThreadSocketBase::getLastConnectTimeLength;
    // The two forms of sendUdpData differ only in how the destination is given, as text or as a
    // QHostAddress. Callers use both, so each has its own pointer.
    void (UdpDataReceiver::*sendText)(const QString &, const QByteArray &, const QString &, quint16) =
        &UdpDataReceiver::sendUdpData;
    void (UdpDataReceiver::*sendAddress)(const QString &, const QByteArray &, const QHostAddress &, quint16) =
        &UdpDataReceiver::sendUdpData;
    bool (UdpDataReceiver::*initStatus)() const = &UdpDataReceiver::getInitStatus;
    QString (UdpDataReceiver::*localIp)() const = &UdpDataReceiver::localIP;
    // One form takes a whole list of pairs and the other a single pair as two arguments. The hook
    // test below shows that they reach the queue by different routes.
    void (TCPSocketBase::*sendList)(QList<QPair<QString, QByteArray>>) = &TCPSocketBase::sendData;
    void (TCPSocketBase::*sendOne)(QString, QByteArray) = &TCPSocketBase::sendData;
    QString (TCPSocketBase::*peerAddress)() const = &TCPSocketBase::peerAddress;
    quint16 (TCPSocketBase::*peerPort)() const = &TCPSocketBase::peerPort;
    quint16 (TCPClient::*clientport)() const = &TCPClient::clientport;
    void (TCPServer::*startRun)() = &TCPServer::startRun;
    void (TCPServer::*stopRun)() = &TCPServer::stopRun;
    bool (TCPServer::*listenTimeout)() const = &TCPServer::isListenStateTimeout;
    quint16 (TCPServer::*limit)() const = &TCPServer::sockettimeout_limit_min;
    // A caller can hardly tell const quint16 & from quint16, but they make different function
    // types, so changing one to the other stops the build here.
    void (TCPServer::*setLimit)(const quint16 &) = &TCPServer::setSockettimeout_limit_min;
    // This getter is not const while clientPort is. The pointer types record that difference, and
    // adding const to clientAddress would no longer match.
    QHostAddress (TCPServerSocket::*clientAddress)() = &TCPServerSocket::clientAddress;
    quint16 (TCPServerSocket::*clientPort)() const = &TCPServerSocket::clientPort;
    bool (LocalSocket::*checkConnect)() const = &LocalSocket::checkConnectStatus;
    bool (LocalSocket::*connected)() const = &LocalSocket::isConnectedState;
    bool (LocalSocket::*sendLocal)(const QByteArray &) = &LocalSocket::sendSocketData;
    QUuid (LocalSocket::*uid)() const = &LocalSocket::uid;
    void (LocalSocketServer::*sendAll)(const QByteArray &) = &LocalSocketServer::sendSocket;
    bool (LocalSocketServer::*sendByUid)(const QUuid &, const QByteArray &) = &LocalSocketServer::sendSocketByUid;
    void (LocalSocketServer::*checkListen)() = &LocalSocketServer::checkListen;
    QVERIFY(startSocket && stopSocket && connectState && localPort && writeData && dataTimeout && setDataTimeout
            && lastConnect && sendText && sendAddress && initStatus && localIp && sendList && sendOne && peerAddress
            && peerPort && clientport && startRun && stopRun && listenTimeout && limit && setLimit && clientAddress
            && clientPort && checkConnect && connected && sendLocal && uid && sendAll && sendByUid && checkListen);
}

// Queueing through the base reaches the subclass's queue hooks; the socket thread hands what it
// reads and its connection lines to the subclass's handler and warning hook.
void TestCommonLibSurface::socketHooksTakenByValue()
{
    QTcpServer server;
    // No port is given, so the system picks a free one; the client then learns it from serverPort,
    // and parallel runs do not collide.
    QVERIFY(server.listen(QHostAddress::LocalHost));
    ByValueClient client(server.serverPort());
    // Sending through a reference to the base shows that the calls are dispatched virtually. If
    // sendData stopped being virtual, the "sendData one" note would be missing.
    TCPSocketBase &base = client;
    base.sendData(QString(), QByteArray("one"));
    base.sendData({{QString(), QByteArray("two")}});
    // A single send passes through sendData, appendData and appendDataUnlock, while the list form
    // goes straight to appendDataUnlock for its entry. The exact comparison is possible because
    // the socket has not been started yet, so no other thread adds notes.
    QCOMPARE(client.calls(), (QStringList{"sendData one", "appendData one", "appendDataUnlock one",
                                          "appendDataUnlock two"}));

    // Started only now, with "one" and "two" already queued, so the test also shows that data
    // queued before a connection exists is sent once there is one.
    QVERIFY(client.startSocket());
    QVERIFY2(server.waitForNewConnection(10000), "the client did not connect");
    // The server is the parent of this socket and would delete it too. That is harmless here: peer
    // is declared after server, so it is destroyed first and takes itself off the server's list of
    // children.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    QByteArray sent;
    // The text may arrive in pieces, such as "one" and then "two", so each evaluation appends what
    // has come in since the last. The macro can evaluate the expression again after it has
    // matched; readAll is empty by then and the sum does not change.
    QTRY_VERIFY_WITH_TIMEOUT((sent += peer->readAll()) == "onetwo", 10000);
    peer->write("three");
    // Pushes the bytes out of the socket's buffer now, without relying on a turn of the event
    // loop.
    QVERIFY(peer->waitForBytesWritten(10000));
    QTRY_COMPARE_WITH_TIMEOUT(client.received(), QByteArray("three"), 10000);
    // The list can be searched only for presence at this point: the socket thread adds its own
    // notes, so their number and order are not fixed.
    QVERIFY(client.calls().contains(QStringLiteral("printWarnLog")));
    client.stopSocket();
}

void TestCommonLibSurface::sharedMemoryAndProcesses()
{
    // Nothing in this list is called. Several of the functions kill processes, or act on memory
    // that other programs may share, so the test stops at their types.
    bool (QtSharedMemoryHelper::*create)(int, QString &) = &QtSharedMemoryHelper::createSharedMemory;
    bool (QtSharedMemoryHelper::*detach)(QString &) = &QtSharedMemoryHelper::detachSharedMemory;
    bool (*dispose)(const QString &, QString &) = &QtSharedMemoryHelper::disposeSharedMemory;
    bool (QtSharedMemoryHelper::*getData)(QByteArray &, QString &, bool) = &QtSharedMemoryHelper::getSharedMemoryData;
    bool (QtSharedMemoryHelper::*getText)(QString &, QString &, bool) = &QtSharedMemoryHelper::getSharedMemory;
    // The setters take their content by value, whereas the getters above fill a reference and have
    // a bool as well. These details are part of the type, so each is held as written.
    bool (QtSharedMemoryHelper::*setData)(QByteArray, QString &) = &QtSharedMemoryHelper::setSharedMemoryData;
    bool (QtSharedMemoryHelper::*setText)(QString, QString &) = &QtSharedMemoryHelper::setSharedMemory;
    void (*startBeat)(const QString &) = &QtSharedMemoryHeartBeatSender::StartProcessHeartBeat;
    void (*stopBeat)() = &QtSharedMemoryHeartBeatSender::StopProcessHeartBeat;
    void (*initChecker)() = &QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker;
    void (*appendChecker)(const QString &) = &QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker;
    void (*resetChecker)(const QString &) = &QtSharedMemoryHeartBeatChecker::ResetHeartBeatChecker;
    void (*removeChecker)(const QString &) = &QtSharedMemoryHeartBeatChecker::RemoveHeartBeatChecker;
    void (*disposeChecker)() = &QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker;
    bool (*checkBeat)(const QString &, quint16) = &QtSharedMemoryHeartBeatChecker::CheckHeartBeat;
    bool (QtHeartBeatAttachedProcess::*attached)() const = &QtHeartBeatAttachedProcess::isAttachedProcess;
    void (QtHeartBeatAttachedProcess::*parentTimeout)() = &QtHeartBeatAttachedProcess::onParentHeartBeatTimeout;
    bool (*checkSingleton)(IQtSingletonChecker *) = &QtSingletonChecker::checkSingletonIsRunning;
    void (*disposeSingleton)() = &QtSingletonChecker::disposeSingletonChecker;
    void (QtSingletonChecker::*terminateOthers)() = &QtSingletonChecker::checkNeedTerminateOtherProcess;
    void (QtSingletonChecker::*singletonListen)() = &QtSingletonChecker::checkListen;
    bool (QtSingletonChecker::*otherRunning)() = &QtSingletonChecker::checkIsOtherProcessRunning;
    bool (QtSingletonChecker::*currentPid)(qint64 *) = &QtSingletonChecker::checkCurrentPid;
    QString (IQtSingletonChecker::*singletonName)() = &IQtSingletonChecker::singletonName;
    qint64 (IQtSingletonChecker::*singletonPid)() = &IQtSingletonChecker::singletonProcessId;
    // Start exists with the program alone and with a separate argument list; the pointer types
    // keep both forms in place.
    void (QProcessEx::*startProgram)(const QString &) = &QProcessEx::Start;
    void (QProcessEx::*startArgs)(const QString &, const QStringList &) = &QProcessEx::Start;
    qint64 (QProcessEx::*pid)() = &QProcessEx::ProcessId;
    // Static, so it needs no process object, unlike ProcessId in the line above, which is asked of
    // one particular object.
    qint64 (*currentPidOf)() = &QProcessEx::GetCurrentPid;
    QList<qint64> (*byName)(const QString &) = &QProcessEx::GetPidByProcessName;
    QString (*nameOf)(qint64) = &QProcessEx::GetProcessNameByPid;
    bool (*killByName)(const QString &, int) = &QProcessEx::KillProcessByName;
    bool (*killByPid)(qint64, int) = &QProcessEx::KillProcessByPid;
    QVERIFY(create && detach && dispose && getData && getText && setData && setText && startBeat && stopBeat
            && initChecker && appendChecker && resetChecker && removeChecker && disposeChecker && checkBeat
            && attached && parentTimeout && checkSingleton && disposeSingleton && terminateOthers && singletonListen
            && otherRunning && currentPid && singletonName && singletonPid && startProgram && startArgs && pid
            && currentPidOf && byName && nameOf && killByName && killByPid);
}

void TestCommonLibSurface::cacheTextInserts()
{
    {
        // The saving cache lives in its own scope and is gone before the loading one is made. The
        // second object starts with empty rows, so whatever it holds afterwards came through the
        // database.
        TextCache cache;
        QVERIFY(cache.save());
    }
    TextCache cache;
    QVERIFY(cache.load());
    // Rows are expected in id order, two values in each, matching the query and the column count
    // that TextCache gives. The ids are written here as int; should the driver return a wider
    // integer, QVariant still compares the two as numbers.
    const QList<QList<QVariant>> expected{{1, QStringLiteral("one")}, {2, QStringLiteral("two")}};
    QCOMPARE(cache.rows, expected);
}

void TestCommonLibSurface::cacheVirtualOrder()
{
    // The cache's first own virtual follows QObject's last, and each of the rest the one before.
    const QList<qptrdiff> order = CacheInOrder::declaredOrder();
    // The loop below compares neighbours only, so the starting position needs a check of its own.
    QVERIFY(order.first() >= 0);
    // Compiled callers reach a virtual by its position in the table. A virtual that is inserted,
    // removed or moved breaks the step of one between two neighbours, and code built against the
    // former order would then call the wrong function.
    for (int i = 1; i < order.size(); ++i)
        QCOMPARE(order.at(i), order.at(i - 1) + 1);
}

void TestCommonLibSurface::xmlElementsThroughHandles()
{
    // Nodes handed over as the document returns them, without a variable of the caller's.
    QDomDocument document;
    // createElement only makes the node; it has to be appended before documentElement can return
    // it as the root.
    document.appendChild(document.createElement(QStringLiteral("root")));
    // The handle returned by documentElement is a temporary, which cannot bind to a non-const
    // reference, so this compiles only while the parameter is taken by value or by const
    // reference. The change still reaches the document, since QDomElement handles share the node
    // they refer to.
    XmlConfigFile::AppendElement(document.documentElement(), QStringLiteral("a"), QStringLiteral("b"));
    QDomElement added;
    // The longer form returns the new element through its last parameter, so the caller can go on
    // working with the node itself; the checks below rely on that.
    XmlConfigFile::AppendElement(document.documentElement(), QStringLiteral("c"), QStringLiteral("d"), added);
    // Finds the element "a" that was added with the text "b" and gives it the text "e". Reading it
    // back through a fresh lookup shows that the document changed and not just a copy.
    XmlConfigFile::SetElementValue(document.documentElement().firstChildElement(QStringLiteral("a")),
                                   QStringLiteral("e"));
    QCOMPARE(document.documentElement().firstChildElement(QStringLiteral("a")).text(), QStringLiteral("e"));
    // Comparing QDom nodes tests whether both handles refer to the same node, so an equal-looking
    // element elsewhere would not pass.
    QVERIFY(added.parentNode() == document.documentElement());
    QCOMPARE(added.text(), QStringLiteral("d"));
}

void TestCommonLibSurface::ftpAndDatabases()
{
    // ConnectTest is static and gets its options as an argument, so a connection can be tried
    // without making a client first. The operations below are members and need one.
    bool (*connectTest)(const FtpOption &) = &FtpClient::ConnectTest;
    bool (FtpClient::*list)(const QString &, QList<FtpFileInfo> &) = &FtpClient::ListObjects;
    qint64 (FtpClient::*fileSize)(const QString &) = &FtpClient::GetFileSize;
    qint64 (FtpClient::*dirSize)(const QString &) = &FtpClient::GetDirectorySize;
    bool (FtpClient::*exists)(const QString &, bool) = &FtpClient::IsExist;
    bool (FtpClient::*remove)(const QString &) = &FtpClient::Remove;
    bool (FtpClient::*uploadFile)(const QString &, const QString &) = &FtpClient::UploadFile;
    bool (FtpClient::*uploadDir)(const QString &, const QString &) = &FtpClient::UploadDirectory;
    bool (FtpClient::*downloadFile)(const QString &, const QString &, int) = &FtpClient::DownloadFile;
    bool (FtpClient::*downloadDir)(const QString &, const QString &, int) = &FtpClient::DownloadDirectory;
    QString (FtpClient::*error)() const = &FtpClient::GetErrorMessage;
    void (SpeedLimitController::*limitStart)() = &SpeedLimitController::Start;
    void (SpeedLimitController::*limitStop)() = &SpeedLimitController::Stop;
    void (SpeedLimitController::*consume)(int) = &SpeedLimitController::Consume;
    void (AsynTimer::*timerStart)(int) = &AsynTimer::start;
    void (AsynTimer::*timerStop)() = &AsynTimer::stop;
    QString (DbServiceBase::*dbType)() = &DbServiceBase::dbType;
    // The list form takes a reference that is not const, so callers must pass a variable of their
    // own; the single form accepts a temporary string as well.
    bool (DbServiceBase::*execList)(QList<QString> &, bool) = &DbServiceBase::exec;
    bool (DbServiceBase::*execOne)(const QString &, bool) = &DbServiceBase::exec;
    bool (DbServiceBase::*execQuery)(const QString &, QList<QList<QVariant>> &, int, bool) = &DbServiceBase::execQuery;
    bool (DbServiceBase::*allColumns)(const QString &, QList<QMap<QString, QVariant>> &, bool) =
        &DbServiceBase::execQueryAllColumn;
    bool (DbServiceBase::*connected)(bool) = &DbServiceBase::isDbConnect;
    void (DbServiceBase::*close)() = &DbServiceBase::closeDb;
    bool (HistoryDbService::*checkConnect)(DataBaseSetting *) = &HistoryDbService::checkDbConnect;
    void (*initLocal)() = &InitKivlocalDbService;
    // A pointer to a function that takes nothing and returns a DbServiceBase pointer. Callers are
    // thus tied to the base class and not to the kind of service behind it.
    DbServiceBase *(*getLocal)() = &getKivlocalDbService;
    void (*disposeLocal)() = &DisposeKivlocalDbService;
    bool (KivLocalCache::*cacheLoad)() = &KivLocalCache::load;
    bool (KivLocalCache::*cacheSave)() = &KivLocalCache::save;
    QVERIFY(connectTest && list && fileSize && dirSize && exists && remove && uploadFile && uploadDir
            && downloadFile && downloadDir && error && limitStart && limitStop && consume && timerStart && timerStop
            && dbType && execList && execOne && execQuery && allColumns && connected && close && checkConnect
            && initLocal && getLocal && disposeLocal && cacheLoad && cacheSave);
}

void TestCommonLibSurface::slotsAndSignals()
{
    // Connections and invocations made by name are resolved at run time, so a renamed slot would
    // still compile. Looking up the signatures here turns that into a failing test.
    const struct
    {
        const QMetaObject *object;
        // Written in the normalised form that the meta-object stores: no spaces, no parameter
        // names, and a const reference reduced to its type, so a const QByteArray & parameter
        // reads QByteArray.
        const char *slot;
    } slotList[] = {
        {&QtThreadRunMgr::staticMetaObject, "start(QThread::Priority)"},
        {&QtThreadRunMgr::staticMetaObject, "start()"},
        {&QtThreadRunMgr::staticMetaObject, "stop()"},
        {&QtThreadTimer::staticMetaObject, "start(int)"},
        {&QtThreadTimer::staticMetaObject, "start()"},
        {&TCPSocketBase::staticMetaObject, "writeData()"},
        {&TCPSocketBase::staticMetaObject, "socketReadReady()"},
        {&TCPSocketBase::staticMetaObject, "onSocketReadReady(QByteArray)"},
        {&TCPSocketBase::staticMetaObject, "disposeSocket()"},
        {&TCPSocketBase::staticMetaObject, "updateConnectTickCount()"},
        {&TCPSocketBase::staticMetaObject, "onSocketConnected()"},
        {&TCPSocketBase::staticMetaObject, "onSocketDisconnected()"},
        {&TCPSocketBase::staticMetaObject, "onSocketError(QAbstractSocket::SocketError)"},
        {&TCPClient::staticMetaObject, "disposeSocket()"},
        {&TCPServer::staticMetaObject, "writeData()"},
        {&TCPServer::staticMetaObject, "checkListen()"},
        {&TCPServer::staticMetaObject, "checkSocketConnect()"},
        {&TCPServer::staticMetaObject, "on_clientDataRecived(QByteArray,QUuid)"},
        {&LocalSocketServer::staticMetaObject, "checkListen()"},
        {&LocalSocket::staticMetaObject, "sendSocketData(QByteArray)"},
        {&LocalSocket::staticMetaObject, "onReadReady()"},
        {&LocalSocket::staticMetaObject, "onSocketReadReady(QByteArray)"},
    };
    // indexOfSlot gives -1 for an unknown signature and also searches the base classes, so an
    // entry may be met by an inherited slot. The signature serves as the failure message, which
    // names the missing slot.
    for (const auto &entry : slotList)
        QVERIFY2(entry.object->indexOfSlot(entry.slot) >= 0, entry.slot);
    QVERIFY(TCPSocketBase::staticMetaObject.indexOfSignal("dataReceived(QByteArray,QHostAddress,quint16)") >= 0);
    // The spelling has to match the declaration letter by letter, since a connection made by name
    // would look for exactly this text.
    QVERIFY(TCPServer::staticMetaObject.indexOfSignal("clientDataRecived(QByteArray,QUuid)") >= 0);
    QVERIFY(QtThreadTimer::staticMetaObject.indexOfSignal("timeout()") >= 0);
}

// Supplies a main with a QCoreApplication but no GUI, so the event loop that the socket test waits
// on works on machines without a display.
QTEST_GUILESS_MAIN(TestCommonLibSurface)

#include "tst_commonlibsurface.moc"
