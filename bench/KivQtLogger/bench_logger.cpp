// Log-call latency seen by callers (1 and 8 threads), the cost of a line below the level, and the
// writer's throughput to disk.
// --small runs a size CI finishes in seconds.

#include "benchfigures.h"
#include "kivqtlogger.h"
#include "logwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// main fills this by position, so the order of the fields matters.
struct Size
{
    // For each thread: at 200000 calls, eight threads give 1.6 million samples per run.
    int callsPerThread;
    int writerRecords;
    int skippedCalls;
    // Odd in both sizes (3 and 7), so spreadOf finds a true middle run.
    int runs;
};

// Carries no unit of its own: the callers put in microseconds, nanoseconds or MB/s.
struct Spread
{
    double median;
    double low;
    double high;
};

// Takes a copy because it sorts. The vector must not be empty; of seven values the median is
// element 3.
Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// The logger name must match the one given to CreateLoggerInstance. The level Info matters to both
// users: the lines of benchLatency are at that level, the debug line of benchSkippedLine is below
// it.
bool writeConfig(const QString &configDir)
{
    // Opening a file for writing does not create its folders.
    QDir().mkpath(configDir);
    QFile file(configDir + QStringLiteral("/Logger.config"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The temporary stream is destroyed at the end of this statement, which flushes the text into
    // the file before it closes.
    QTextStream(&file) << "<configuration><Logger name=\"Bench\">"
                          "<add key=\"EnableLogger\" value=\"true\"/>"
                          "<add key=\"LogLevel\" value=\"Info\"/>"
                          "<add key=\"LogPath\" value=\"../Logs\"/>"
                          "<add key=\"LogFileMaxByteLen\" value=\"50000000\"/>"
                          "<add key=\"MaxLogFileCount\" value=\"3\"/>"
                          "</Logger></configuration>";
    return true;
}

// One run: every thread makes its calls, each timed; returns the per-call times in microseconds.
std::vector<double> timeLogCalls(int threads, int calls)
{
    // Sized before the first thread starts; each thread then fills only its own element, so no
    // lock gets into the timing.
    std::vector<std::vector<double>> perThread(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // run.
        workers.emplace_back([&, t] {
            std::vector<double> &samples = perThread[t];
            // Memory is taken up front, so that growing the vector does not disturb the other
            // threads' calls.
            samples.reserve(calls);
            // Built once outside the timed part: the samples show the log call, not the formatting
            // of its text.
            const QString text = QStringLiteral("bench thread %1 record with a typical amount of text").arg(t);
            for (int i = 0; i < calls; ++i) {
                // Two clock readings surround each call, so a sample also contains a small share
                // of the clock's own cost.
                const auto start = Clock::now();
                KIV_LOG_INFO(text);
                samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
        });
    }
    // The samples may be read only after all threads have ended.
    for (std::thread &worker : workers)
        worker.join();
    std::vector<double> all;
    for (const auto &samples : perThread)
        all.insert(all.end(), samples.begin(), samples.end());
    return all;
}

// Each run gets a fresh logger and yields one median and one p99 over the calls of all its threads
// together. The printed figures are the median, lowest and highest of these per-run values, so one
// disturbed run shows in the range and hardly moves the middle.
void benchLatency(const QString &configDir, int threads, const Size &size)
{
    std::vector<double> medians;
    std::vector<double> p99s;
    for (int run = 0; run < size.runs; ++run) {
        CreateLoggerInstance(configDir, QStringLiteral("Bench"), nullptr, QString());
        std::vector<double> samples = timeLogCalls(threads, size.callsPerThread);
        // Comes after the last sample, so the cost of shutting down is in none of them.
        DisposeLoggerInstance();
        std::sort(samples.begin(), samples.end());
        medians.push_back(KivBench::percentile(samples, 0.5));
        // With 8 threads of 20000 calls, about 1600 of the 160000 samples lie above this value.
        p99s.push_back(KivBench::percentile(samples, 0.99));
    }
    const Spread median = spreadOf(medians);
    const Spread p99 = spreadOf(p99s);
    std::printf("log call latency, %d thread(s), %d calls each, %d runs: median %.3f us (%.3f..%.3f), "
                "p99 %.3f us (%.3f..%.3f)\n",
                threads, size.callsPerThread, size.runs, median.median, median.low, median.high, p99.median,
                p99.low, p99.high);
}

// A debug line whose text takes formatting, as a per-datagram line does, with the logger at Info:
// the level check alone runs. The same line at an active level shows what the check saves.
void benchSkippedLine(const QString &configDir, const Size &size)
{
    const QByteArray datagram = R"({"id":12,"method":"set_power","params":["on","smooth",500],"token":"0123abcd"})";
    std::vector<double> skipped;
    std::vector<double> built;
    // A write to a volatile must be carried out, so the compiler cannot drop the strings whose
    // size goes into it.
    volatile int sink = 0;
    for (int run = 0; run < size.runs; ++run) {
        CreateLoggerInstance(configDir, QStringLiteral("Bench"), nullptr, QString());
        auto start = Clock::now();
        for (int i = 0; i < size.skippedCalls; ++i)
            KIV_LOG_DEBUG(QStringLiteral("datagram[%1] from %2:%3").arg(QString::fromUtf8(datagram)).arg(i).arg(55443));
        // The loop is timed as a whole, since reading the clock around each call could cost more
        // than the check itself. One million calls in 2 ms come out as 2 ns each, loop overhead
        // included.
        skipped.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / size.skippedCalls);
        DisposeLoggerInstance();

        // From here on nothing is logged; the same text is built as often as the line above was
        // skipped.
        start = Clock::now();
        for (int i = 0; i < size.skippedCalls; ++i)
            sink = sink + QStringLiteral("datagram[%1] from %2:%3").arg(QString::fromUtf8(datagram)).arg(i).arg(55443).size();
        built.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / size.skippedCalls);
    }
    const Spread off = spreadOf(skipped);
    const Spread on = spreadOf(built);
    std::printf("debug line below the level (logger at Info), %d calls, %d runs: median %.2f ns (%.2f..%.2f); "
                "building its text alone: %.1f ns (%.1f..%.1f)\n",
                size.skippedCalls, size.runs, off.median, off.low, off.high, on.median, on.low, on.high);
}

// Drives a LogWriter directly, without the logger instance or its config file. The rate comes from
// the size of the files on disk, so it counts whatever the writer adds to each text, not just the
// 100 characters.
void benchThroughput(const QString &folder, const Size &size)
{
    std::vector<double> rates;
    const QString text(100, QLatin1Char('t'));
    for (int run = 0; run < size.runs; ++run) {
        // A folder for each run keeps the files of other runs out of the byte count.
        const QString path = QStringLiteral("%1/run%2").arg(folder).arg(run);
        QtLog::LoggerConfig config;
        config.enabled = true;
        config.level = 3;
        config.name = QStringLiteral("Throughput");
        config.path = path;
        const auto start = Clock::now();
        {
            // Lives in a block of its own so that its destructor has finished before the clock is
            // read and the files are measured.
            QtLog::LogWriter writer(config);
            for (int i = 0; i < size.writerRecords; ++i)
                writer.appendRecord(QtLog::LogRecord::now(QStringLiteral("bench.cpp"), i, config.name, 3, text));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        qint64 bytes = 0;
        const QFileInfoList files = QDir(path).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
        for (const QFileInfo &file : files)
            bytes += file.size();
        // MB means 10^6 bytes: 300 million bytes in 2 s are 150 MB/s.
        rates.push_back(double(bytes) / 1e6 / seconds);
        // Frees the disk before the next run, so the runs do not pile up in the temporary folder.
        QDir(path).removeRecursively();
    }
    const Spread rate = spreadOf(rates);
    std::printf("writer throughput, %d records of %d characters, %d runs: median %.1f MB/s (%.1f..%.1f)\n",
                size.writerRecords, int(text.size()), size.runs, rate.median, rate.low, rate.high);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{20000, 100000, 1000000, 3} : Size{200000, 2000000, 20000000, 7};

    // Holds the config and the throughput files; it is deleted with its contents when main
    // returns.
    QTemporaryDir tmp;
    const QString configDir = tmp.path() + QStringLiteral("/Resources/Configs");
    // The validity check stands first, so no config is written when there is no folder.
    if (!tmp.isValid() || !writeConfig(configDir)) {
        std::fprintf(stderr, "cannot prepare a temporary folder\n");
        return 1;
    }
    std::printf("bench_logger (%s size), hardware threads: %u\n", small ? "small" : "full",
                std::thread::hardware_concurrency());
    // One thread gives the cost without competition; the same calls from eight show what callers
    // lose to each other.
    benchLatency(configDir, 1, size);
    benchLatency(configDir, 8, size);
    benchSkippedLine(configDir, size);
    benchThroughput(tmp.path() + QStringLiteral("/Throughput"), size);
    return 0;
}
