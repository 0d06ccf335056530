/*
 * Lets one instance of a program run, using a shared block that holds its process id and a local
 * server that answers for it. A new instance reads the block, asks the server and either reports
 * the other one or starts its own timer. From then on checkListen does the work at each tick: look
 * for another instance, publish the id, listen, end leftover copies. The waits and callbacks block
 * the thread they run in. The callback object supplies name, id and running state throughout and
 * must outlive the checker.
 */
#include "utility/qtsingletonappchecker.h"

#include "kivqtlogger.h"
#include "platform/executableprocesses.h"
#include "platform/processtable.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "utility/qprocessex.h"
#include "utility/qtthreadtimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocalSocket>
#include <QThread>

namespace KivQtCommonLib {

namespace {

// With the default periods the waits of one check add up to 500 + 3 * (1500 + 1500 + 3000) = 18500
// ms. newInstanceGraceMs, 20000, must stay above this sum, or a running instance could end a new
// one that is still asking.
constexpr int CheckAttempts = 3;
constexpr int ConnectWaitMs = 1500;
constexpr int RequestWriteWaitMs = 1500;
constexpr int AnswerWriteWaitMs = 1500;
constexpr int KillWaitMs = 10000;
// A live server accepts at once; a socket file left by a crashed instance refuses at once.
constexpr int ProbeWaitMs = 200;

// Instances find each other by this name, so a changed prefix would hide an instance still using
// the old one.
const QString BlockPrefix = QStringLiteral("QSINGLETONCHECKER_");

// The outcomes are kept apart because they are treated differently: no connection or an unusable
// answer is just tried again, while silence after a connection can end the other process.
enum class Exchange { NotConnected, NoAnswer, BadAnswer, Answered };

// The constructor copies these values, so a change does not touch a checker that already exists.
QtSingletonPeriods &nextPeriods()
{
    static QtSingletonPeriods periods;
    return periods;
}

Exchange askServer(const QString &name, int answerWaitMs, QJsonObject *answer)
{
    QLocalSocket socket;
    socket.connectToServer(LocalSocketServer::serverPath(name), QIODevice::ReadWrite);
    if (!socket.waitForConnected(ConnectWaitMs))
        return Exchange::NotConnected;
    // Only our own user's instance may tell us to leave.
    if (!LocalSocketServer::isOwnPeer(name, socket.socketDescriptor()))
        return Exchange::NotConnected;
    KIV_LOG_WARN(QStringLiteral("app singleton check : connected to local server"));
    socket.write(name.toUtf8());
    if (!socket.waitForBytesWritten(RequestWriteWaitMs))
        return Exchange::NoAnswer;
    // The answer is one line; a stream may hand it over in pieces.
    QByteArray bytes;
    // One limit for the whole answer, not for each piece: if the first piece comes after 1000 of
    // 3000 ms, 2000 ms are left for the rest.
    const QDeadlineTimer deadline(answerWaitMs);
    while (!bytes.contains("\r\n")) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || !socket.waitForReadyRead(int(left)))
            break;
        bytes += socket.readAll();
    }
    // Nothing at all counts as silence; a piece that does not parse or lacks "running" counts as a
    // bad answer, which never leads to a kill.
    if (bytes.isEmpty())
        return Exchange::NoAnswer;
    if (!parseJsonObjectFromByteArray(bytes, *answer) || !answer->contains(QStringLiteral("running")))
        return Exchange::BadAnswer;
    return Exchange::Answered;
}

// A pid taken from a block or a process list may belong to anything by now: only a process
// of our own executable is ended (KillProcessByPid adds the same-user check).
bool runsOurExecutable(qint64 pid)
{
    const QString path = QProcessEx::GetProcessPathByPid(pid);
    // An empty path must not match, since two unknown paths would compare equal.
    return !path.isEmpty() && path == QProcessEx::GetProcessPathByPid(QProcessEx::GetCurrentPid());
}

} // namespace

QtSingletonChecker *QtSingletonChecker::m_singletonChecker = nullptr;

bool QtSingletonChecker::checkSingletonIsRunning(IQtSingletonChecker *callback)
{
    // The former checker goes first, which closes its server and releases its block before the new
    // one looks around.
    delete m_singletonChecker;
    m_singletonChecker = new QtSingletonChecker(callback);
    // On true the new checker stays unstarted: it neither listens nor publishes an id, and
    // disposeSingletonChecker() can remove it.
    if (m_singletonChecker->checkIsOtherProcessRunning())
        return true;
    KIV_LOG_WARN(QStringLiteral("app singleton check passed"));
    m_singletonChecker->start();
    KIV_LOG_WARN(QStringLiteral("app singleton server started"));
    return false;
}

void QtSingletonChecker::disposeSingletonChecker()
{
    delete m_singletonChecker;
    m_singletonChecker = nullptr;
}

void QtSingletonChecker::setPeriods(const QtSingletonPeriods &periods) { nextPeriods() = periods; }

QtSingletonChecker::QtSingletonChecker(IQtSingletonChecker *callback)
    : QLocalServer(nullptr),
      callback(callback),
      periods(nextPeriods()),
      pidBlock(std::make_unique<QtSharedMemoryHelper>(BlockPrefix + callback->singletonName())),
      ownCopies(std::make_unique<Platform::ExecutableProcesses>())
{
    // Only our own user may ask or reach the running instance.
    setSocketOptions(QLocalServer::UserAccessOption);
}

QtSingletonChecker::~QtSingletonChecker() { stop(); }

void QtSingletonChecker::start()
{
    // A second start while running changes nothing. Id and server come with checkListen, not with
    // this call.
    if (!stopped)
        return;
    stopped = false;
    checkTimer = std::make_unique<QtThreadTimer>();
    connect(checkTimer.get(), &QtThreadTimer::timeout, this, &QtSingletonChecker::checkListen);
    checkTimer->start(periods.checkIntervalMs);
}

void QtSingletonChecker::stop()
{
    if (stopped)
        return;
    // Set first, so that checkListen and incomingConnection turn away whatever still reaches them.
    // The timer is disconnected before it is destroyed, and a checker that was never started
    // returns above.
    stopped = true;
    disconnect(checkTimer.get(), &QtThreadTimer::timeout, this, &QtSingletonChecker::checkListen);
    checkTimer.reset();
    pidBlock.reset();
    close();
}

qint64 QtSingletonChecker::processId() const { return callback->singletonProcessId(); }

// False when the block cannot be read or is empty. Text that is no number gives 0, which is why
// the callers also test for a positive id.
bool QtSingletonChecker::readBlockPid(qint64 *pid)
{
    if (!pidBlock)
        return false;
    QString text;
    QString err;
    if (!pidBlock->getSharedMemory(text, err, true) || text.isEmpty())
        return false;
    *pid = text.toLongLong(nullptr, 10);
    return true;
}

bool QtSingletonChecker::checkCurrentPid(qint64 *pid) { return readBlockPid(pid) && *pid > 0; }

bool QtSingletonChecker::checkIsOtherProcessRunning()
{
    const QString name = callback->singletonName();
    for (int attempt = 0; attempt < CheckAttempts; ++attempt) {
        KIV_LOG_DEBUG(QStringLiteral("app singleton checkIsOtherProcessRunning count:(%1)").arg(attempt));
        qint64 otherPid = 0;
        // The usual way out of the periodic check: once this instance has published its own id, a
        // tick costs one read of the block and no waiting.
        if (!readBlockPid(&otherPid) || otherPid <= 0 || otherPid == callback->singletonProcessId())
            return false;
        KIV_LOG_WARN(QStringLiteral("app singleton check : already running [pid:%1])").arg(otherPid));
        if (attempt == 0)
            QThread::msleep(static_cast<unsigned long>(periods.firstAskDelayMs));

        QJsonObject answer;
        switch (askServer(name, periods.answerWaitMs, &answer)) {
        case Exchange::NotConnected:
        // Here continue goes on with the next attempt of the for loop; the switch has no loop of
        // its own.
        case Exchange::BadAnswer:
            continue;
        case Exchange::NoAnswer:
            KIV_LOG_WARN(QStringLiteral("app singleton check : connect timeout"));
            // Silence in the first round earns another try; in a later round it leads to the kill
            // below.
            if (attempt == 0)
                continue;
            // Accepted but silent twice: the other instance hangs.
            if (runsOurExecutable(otherPid)) {
                QProcessEx::KillProcessByPid(otherPid, KillWaitMs);
                KIV_LOG_WARN(QStringLiteral("force Kill process[%1]").arg(otherPid));
            } else {
                KIV_LOG_WARN(QStringLiteral("process[%1] runs no copy of this program, not killed").arg(otherPid));
            }
            // False in both cases: a hanging instance does not keep this one from starting, even
            // if it was not ended.
            return false;
        case Exchange::Answered:
            break;
        }
        const bool running = answer.value(QStringLiteral("running")).toBool(false);
        const qint64 answerPid = answer.value(QStringLiteral("pid")).toString().toLongLong(nullptr, 10);
        KIV_LOG_WARN(QStringLiteral("app singleton check: recive msg [pid:%1][process state:%2]")
                         .arg(answerPid)
                         .arg(running ? 1 : 0));
        // An answer with our own id comes from this very process, and one with running false from
        // an instance that does not claim the place. Neither stops this instance.
        if (running && answerPid != callback->singletonProcessId()) {
            KIV_LOG_WARN(QStringLiteral("app singleton is already running [pid:%1]").arg(answerPid));
            return true;
        }
        return false;
    }
    // Three rounds without a usable answer count as no other instance, so an id left in the block
    // by a crash does not prevent a start.
    return false;
}

// Replaces the queue of pending connections: the request is read and answered right here, and
// nextPendingConnection() gets nothing.
void QtSingletonChecker::incomingConnection(quintptr socketDescriptor)
{
    KIV_LOG_WARN(QStringLiteral("QtSingletonChecker incomingConnection"));
    // Taking the descriptor in every case closes it with the socket.
    QLocalSocket socket;
    socket.setSocketDescriptor(socketDescriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite);
    if (stopped || !LocalSocketServer::isOwnPeer(callback->singletonName(), qintptr(socketDescriptor)))
        return;
    socket.waitForReadyRead(periods.requestReadWaitMs);
    const QByteArray request = socket.readAll().trimmed();
    if (request != callback->singletonName().toUtf8())
        return;
    KIV_LOG_WARN(QStringLiteral("QtSingletonChecker reciveSingletonCheckRequest"));
    // Runs before the answer is written, so a slow callback uses up the time the asker waits, 3000
    // ms by default.
    callback->onSingletonCheckRequested();
    // The id travels as a string, and the asker reads it as one; a JSON number there would be read
    // as 0.
    const QJsonObject answer{{QStringLiteral("pid"), QString::number(callback->singletonProcessId())},
                             {QStringLiteral("running"), callback->isSingletonRunning()}};
    socket.write(serilizeJsonObjectToByteArray(answer));
    // The socket goes at the return, so the answer has to be written out before that.
    socket.waitForBytesWritten(AnswerWriteWaitMs);
    KIV_LOG_WARN(QStringLiteral("QtSingletonChecker response the check request"));
}

// Listening replaces whatever socket file holds the name: that is how the file of a crashed
// instance goes, but a server that still answers there keeps its name.
bool QtSingletonChecker::listenUnlessAnswered()
{
    const QString path = LocalSocketServer::serverPath(callback->singletonName());
    if (path.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(ProbeWaitMs)) {
        probe.abort();
        return false;
    }
    return listen(path);
}

void QtSingletonChecker::checkListen()
{
    if (stopped || !callback->isSingletonRunning())
        return;
    // Must come before the id is written: with our own id in the block this check would pass at
    // once and miss the other instance.
    if (checkIsOtherProcessRunning()) {
        KIV_LOG_ERROR(QStringLiteral("QtSingletonChecker checkListen : other process is running, need stop process"));
        callback->onNeedStopProcess();
        return;
    }
    QString err;
    // Written at each tick that gets this far, so a failure is only logged and the next tick tries
    // again.
    if (!pidBlock->setSharedMemory(QString::number(callback->singletonProcessId()), err))
        KIV_LOG_ERROR(QStringLiteral("QtSingletonChecker write pid to sharedmemory faild: %1").arg(err));
    const QString name = callback->singletonName();
    // An instance that cannot get the name stops here and so never ends other copies.
    if (!isListening() && !listenUnlessAnswered()) {
        KIV_LOG_ERROR(QStringLiteral("QtSingletonChecker listen[%1] faild").arg(name));
        return;
    }
    KIV_LOG_DEBUG(QStringLiteral("QtSingletonChecker listen[%1] succeed").arg(name));
    checkNeedTerminateOtherProcess();
}

// A new copy is left to ask this instance and leave by itself: ending it at once would keep
// it from bringing this instance forward and make its start look like a crash.
bool QtSingletonChecker::mayStillBeAsking(qint64 pid) const
{
    const qint64 age = Platform::processAgeMs(pid);
    // With 20000 ms of grace a copy aged 15000 ms is spared and one aged 20000 ms is not; a
    // negative age does not count as young.
    return age >= 0 && age < periods.newInstanceGraceMs;
}

// Other processes of the application: only those of our own executable (a process that merely
// shares its name is someone else's), looked up by path.
void QtSingletonChecker::checkNeedTerminateOtherProcess()
{
    const qint64 self = callback->singletonProcessId();
    const QString ownPath = QProcessEx::GetProcessPathByPid(QProcessEx::GetCurrentPid());
    // Nothing is ended unless the executable's file name, extension included, equals the
    // application name.
    if (QFileInfo(ownPath).fileName() != QCoreApplication::applicationName())
        return;
    const QList<qint64> pids = ownCopies->find({ownPath}).value(ownPath);
    for (qint64 pid : pids) {
        if (pid == self || mayStillBeAsking(pid))
            continue;
        KIV_LOG_WARN(QStringLiteral("app singleton kill process [pid:%1]").arg(pid));
        // Each kill may wait up to 10000 ms, and the next tick's work waits with it.
        QProcessEx::KillProcessByPid(pid, KillWaitMs);
    }
}

} // namespace KivQtCommonLib
