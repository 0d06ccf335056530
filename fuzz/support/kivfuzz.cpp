#include "kivfuzz.h"

#include "corelog.h"
#include "logcapture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace KivFuzz {

namespace {

// Lines are built at every level, then dropped: millions of inputs must not fill memory.
class DroppedLog : public LogCapture
{
public:
    void log(const std::string &, const int &, const int &, const std::string &) override {}
};

QTemporaryDir *work = nullptr;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

void removeWorkDir() { delete work; }

// Before the application exists, so that Qt's paths use these folders; removed when the process
// exits.
void usePrivateUserFolders()
{
    work = new QTemporaryDir();
    if (!work->isValid())
        qFatal("fuzz set-up failed: no private folder");
    std::atexit(removeWorkDir);
    // Temporary files of the process, the logger's among them, go there too.
    qputenv("TMPDIR", work->path().toLocal8Bit());
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = work->filePath(QString::fromLatin1(name));
        if (!QDir().mkpath(path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qFatal("fuzz set-up failed: no private folder");
        qputenv(name, path.toLocal8Bit());
    }
}

void setUp()
{
    qInstallMessageHandler(dropMessage);
    // The logger's own log beside the program would grow by a line for many bad inputs.
    QFile::remove(QtLog::coreLogFilePath());
    QDir().mkpath(QtLog::coreLogFolder());
    QFile::link(QStringLiteral("/dev/null"), QtLog::coreLogFilePath());
    auto *log = new DroppedLog();
    if (!log->start())
        qFatal("fuzz set-up failed");
}

} // namespace

void init(int *argc, char ***argv)
{
    usePrivateUserFolders();
    // Lives as long as the process: the targets run until libFuzzer exits.
    new QCoreApplication(*argc, *argv);
    setUp();
}

void initWithWidgets(int *argc, char ***argv)
{
    usePrivateUserFolders();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    setUp();
}

QString workDir() { return work->path(); }

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

QList<QByteArray> reads(const uint8_t *data, size_t size)
{
    QList<QByteArray> pieces;
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at] == 0 ? size - at - 1 : std::min<size_t>(data[at], size - at - 1);
        if (length > 0)
            pieces.append(bytes(data + at + 1, length));
        at += 1 + length;
    }
    return pieces;
}

} // namespace KivFuzz
