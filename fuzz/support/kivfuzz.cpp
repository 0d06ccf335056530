#include "kivfuzz.h"

#include "corelog.h"
#include "logcapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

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

} // namespace

void init(int *argc, char ***argv)
{
    // Lives as long as the process: the targets run until libFuzzer exits.
    new QCoreApplication(*argc, *argv);
    qInstallMessageHandler(dropMessage);
    // The logger's own log beside the program would grow by a line for many bad inputs.
    QFile::remove(QtLog::coreLogFilePath());
    QDir().mkpath(QtLog::coreLogFolder());
    QFile::link(QStringLiteral("/dev/null"), QtLog::coreLogFilePath());
    work = new QTemporaryDir();
    auto *log = new DroppedLog();
    if (!work->isValid() || !log->start())
        qFatal("fuzz set-up failed");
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
