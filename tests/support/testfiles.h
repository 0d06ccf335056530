#pragma once

// File fixtures shared by the tests: whole-file writes and reads, and run-private folders.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KivTest {

// Points each of the environment variables `names` (HOME, XDG_DATA_HOME, ...) at a folder of its
// own below `root`, readable by the user only, so that the suite's files of a run stay in it.
inline bool useFoldersBelow(const QString &root, const QStringList &names)
{
    for (const QString &name : names) {
        const QString folder = root + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            || !qputenv(name.toLatin1().constData(), folder.toLocal8Bit()))
            return false;
    }
    return true;
}

// Runs a test object with the suite's data, settings and cache folders and the temporary folder
// (Qt's System V key files) inside folders of this run; programs it starts inherit them.
// `prepare` runs once the folders are in place, before the application object.
template<class TestObject, class Application = QCoreApplication>
int execWithPrivateFolders(int argc, char **argv, bool (*prepare)() = nullptr)
{
    QTemporaryDir tempDir;
    QTemporaryDir dataHome;
    if (!tempDir.isValid() || !dataHome.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    if (!useFoldersBelow(dataHome.path(), {QStringLiteral("HOME"), QStringLiteral("XDG_DATA_HOME"),
                                           QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_CACHE_HOME")})
        || (prepare && !prepare()))
        return 1;
    Application app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

// Writes the whole file, making its folder first.
inline bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a test object with the shared data folder (it follows XDG_DATA_HOME) inside a
// temporary folder of this run.
template<class TestObject, class Application = QCoreApplication>
int execWithPrivateDataHome(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    Application app(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

// Runs this test program again as a child in `mode` (an argument it answers alone, for example on
// a file system of its own), with the suite's data folder at `dataHome` and the `extra` variables.
// True when it ended with code 0 within `timeoutMs`; its standard output goes to `output`. A
// failure names the child's mode and what went wrong.
inline bool runSelfAsChild(const QString &mode, const QString &dataHome, QByteArray *output,
                           const QProcessEnvironment &extra = {}, int timeoutMs = 60000)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(extra);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(timeoutMs)) {
        qWarning("the child %s did not end within %d ms", qPrintable(mode), timeoutMs);
        return false;
    }
    if (output)
        *output = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        qWarning("the child %s ended with code %d", qPrintable(mode), child.exitCode());
        return false;
    }
    return true;
}

// Files cannot grow past the limit while it holds, whoever writes them (root included).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// Puts at `path` what a test of a private folder meets there: "link" a link to a 0700 folder
// "elsewhere" beside it, "file" a plain file, "other" a 0700 folder of uid 65534 (needs root), an
// octal mode ("0700", "0777") a folder of ours with that mode, "" nothing.
inline bool prepareFolder(const QString &path, const QString &how)
{
    const QByteArray name = QFile::encodeName(path);
    if (how.isEmpty())
        return true;
    if (how == QLatin1String("link")) {
        const QString elsewhere = QFileInfo(path).absolutePath() + QStringLiteral("/elsewhere");
        return ::mkdir(QFile::encodeName(elsewhere).constData(), 0700) == 0 && QFile::link(elsewhere, path);
    }
    if (how == QLatin1String("file"))
        return writeFile(path, "not a folder");
    if (::mkdir(name.constData(), 0700) != 0)
        return false;
    if (how == QLatin1String("other"))
        return ::chown(name.constData(), 65534, 65534) == 0;
    bool octal = false;
    const uint mode = how.toUInt(&octal, 8);
    return octal && ::chmod(name.constData(), mode_t(mode)) == 0;
}

// Puts at `path` an entry that is no regular file: "pipe" a FIFO no one writes to, "folder" an
// empty folder.
inline bool makeOtherEntry(const QString &path, const QString &kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(name.constData(), 0600) == 0;
    return kind == QLatin1String("folder") && ::mkdir(name.constData(), 0700) == 0;
}

// The rows of a test table over those entries: the column "kind", one row each.
inline void addOtherEntryRows()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("folder") << QStringLiteral("folder");
}

// The entry of the current row of such a table, at `path`.
inline bool makeRowEntry(const QString &path)
{
    QFETCH(QString, kind);
    return makeOtherEntry(path, kind);
}

// Runs `read` on this thread while a pipe lies at `pipePath`; true when it returned by itself. One
// that waits on the pipe is let go after `boundMs`, so that the test fails instead of hanging: a
// reader by the pipe opened and closed once for writing (an end of file), a writer by its other
// end opened for reading, held until `read` returns (what it writes lands in the pipe).
inline bool returnsWithoutWriter(const QString &pipePath, const std::function<void()> &read, int boundMs = 10000)
{
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool letGo = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (doneChanged.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return done; }))
            return;
        letGo = true;
        const QByteArray name = QFile::encodeName(pipePath);
        const int readEnd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writeEnd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writeEnd >= 0)
            ::close(writeEnd);
        doneChanged.wait(lock, [&] { return done; });
        if (readEnd >= 0)
            ::close(readEnd);
    });
    read();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    doneChanged.notify_all();
    watch.join();
    return !letGo;
}

// Fills the file system that holds `path` with a file of that name until a write fails for want
// of space.
inline bool fillUp(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'f');
    while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace KivTest
