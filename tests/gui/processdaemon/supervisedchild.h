#pragma once

// The supervised child program of the tests and the benchmark (kiv_supervised_child), its
// control files and the settings file that lists it.

#include "processdaemon/kivsupervisioncrashnotice.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "tavrimelconfig.h"
#include "utility/qprocessex.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace SupervisionTest {

// Receives supervision's crash codes while it lives (from any thread).
class CrashNotices
{
public:
    CrashNotices()
    {
        setSupervisionCrashReceiver([this](int code) {
            const QMutexLocker locker(&mutex);
            received.append(code);
        });
    }
    ~CrashNotices() { setSupervisionCrashReceiver(nullptr); }
    CrashNotices(const CrashNotices &) = delete;
    CrashNotices &operator=(const CrashNotices &) = delete;

    QList<int> codes() const
    {
        const QMutexLocker locker(&mutex);
        return received;
    }

private:
    mutable QMutex mutex;
    QList<int> received;
};

inline QString programFolder() { return QCoreApplication::applicationDirPath(); }

inline QString childProgram() { return programFolder() + QStringLiteral("/kiv_supervised_child"); }

// The child program under a name of this run: a hard link in the program folder, where
// supervision looks for programs, removed again at the end. Parallel tests never share a name,
// so that one run's supervision never takes another run's child for a second copy of its own.
class ChildLink
{
public:
    explicit ChildLink(const QString &tag)
        : name(QStringLiteral("kivchild_%1_%2").arg(tag).arg(QCoreApplication::applicationPid())),
          path(programFolder() + QLatin1Char('/') + name)
    {
        QFile::remove(path);
        linked = ::link(QFile::encodeName(childProgram()).constData(), QFile::encodeName(path).constData()) == 0;
    }
    ~ChildLink() { QFile::remove(path); }
    ChildLink(const ChildLink &) = delete;
    ChildLink &operator=(const ChildLink &) = delete;

    // Running copies (zombies excluded).
    QList<qint64> running() const { return QProcessEx::GetPidByProcessName(name); }

    const QString name;
    const QString path;
    bool linked = false;
};

// The folder in which the children read their control files and leave their arguments; every
// child started after this object reads it, every 50 ms.
class ChildControl
{
public:
    // Tick: the child beats every tick, as the test drives it. Process: the child beats through
    // the process heartbeat of the suite's programs, from its event loop.
    enum class Beat { Tick, Process };

    explicit ChildControl(Beat beat = Beat::Tick)
    {
        qputenv("KIV_CHILD_CONTROL_DIR", dir.path().toUtf8());
        qputenv("KIV_CHILD_TICK_MS", "50");
        if (beat == Beat::Process)
            qputenv("KIV_CHILD_PROCESS_BEAT", "1");
    }
    ~ChildControl()
    {
        qunsetenv("KIV_CHILD_CONTROL_DIR");
        qunsetenv("KIV_CHILD_TICK_MS");
        qunsetenv("KIV_CHILD_PROCESS_BEAT");
    }

    // What the child of that name does from its next reading on (within a tick).
    bool set(const QString &name, const QString &commands) const
    {
        QSaveFile file(dir.filePath(name + QStringLiteral(".control")));
        return file.open(QIODevice::WriteOnly) && file.write(commands.toUtf8()) >= 0 && file.commit();
    }

    // The arguments the child with that pid received; empty until it wrote them.
    QStringList arguments(const QString &name, qint64 pid) const
    {
        QFile file(dir.filePath(QStringLiteral("%1.%2.args").arg(name).arg(pid)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
    }

    // Whether the child with that pid has blocked its event loop for good.
    bool hung(const QString &name, qint64 pid) const
    {
        return QFile::exists(dir.filePath(QStringLiteral("%1.%2.hung").arg(name).arg(pid)));
    }

    QTemporaryDir dir;
};

// The current value of a process's heartbeat block; empty when there is none.
inline QString heartBeatValue(const QString &name)
{
    KivQtCommonLib::QtSharedMemoryHelper block(QStringLiteral("QT_PROCESS_HEARTBEAT_%1").arg(name));
    QString value;
    QString error;
    block.getSharedMemory(value, error, true);
    return value;
}

// A suite settings file whose process list holds one element per attribute map, read by
// supervision from this folder.
class SettingsFile
{
public:
    SettingsFile() { KivQtCommonLib::TavrimelConfig::setConfigDirPath(dir.path()); }
    ~SettingsFile() { KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString()); }

    bool write(const QList<QMap<QString, QString>> &processes) const
    {
        QString elements;
        for (const auto &attributes : processes) {
            elements += QStringLiteral("    <KivProcess");
            for (auto it = attributes.begin(); it != attributes.end(); ++it)
                elements += QStringLiteral(" %1=\"%2\"").arg(it.key(), it.value().toHtmlEscaped());
            elements += QStringLiteral("/>\n");
        }
        QSaveFile file(dir.filePath(QStringLiteral("appsettings.kiv")));
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Export>\n  <KivProcessList>\n"
                                            "%1  </KivProcessList>\n</Export>\n")
                                 .arg(elements);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    }

    QTemporaryDir dir;
};

// Runs a pass about every 100 ms until done holds (true) or the time is up (false).
inline bool passUntil(const std::function<void()> &pass, const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pass();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
}

inline QMap<QString, QString> plainEntry(const QString &name)
{
    return {{QStringLiteral("ProcessName"), name}, {QStringLiteral("IsService"), QStringLiteral("false")}};
}

inline QMap<QString, QString> serviceEntry(const QString &name, const QString &serviceName)
{
    return {{QStringLiteral("ProcessName"), name},
            {QStringLiteral("IsService"), QStringLiteral("TRUE")},
            {QStringLiteral("ServiceName"), serviceName},
            {QStringLiteral("ServiceDisplayName"), serviceName + QStringLiteral(" display")},
            {QStringLiteral("ServiceDes"), QStringLiteral("a supervised test service")}};
}

} // namespace SupervisionTest
