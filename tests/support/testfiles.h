#pragma once

// File fixtures shared by the tests: whole-file writes and reads, and run-private folders.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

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

} // namespace KivTest
