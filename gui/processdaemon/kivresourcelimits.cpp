/*
 * Checks memory, then handles, then threads of one process against its entry; the first figure
 * above its limit is logged and ends the check.
 */
#include "processdaemon/kivresourcelimits.h"

#include "kivqtlogger.h"

namespace {

constexpr qint64 BytesPerMb = 1048576;

bool exceeds(const QString &kind, const QString &name, const char *figureName, qint64 shown, qint64 figure,
             qint64 limit, qint64 limitShown)
{
    // Memory is compared in bytes but logged in whole MB, so one byte over 100 MB is logged as
    // 100.
    if (limit <= 0 || figure <= limit)
        return false;
    KIV_LOG_WARN(QStringLiteral("%1[%2] current %3[%4M] out of limit[%5M] need restart")
                     .arg(kind, name, QLatin1String(figureName))
                     .arg(shown)
                     .arg(limitShown));
    return true;
}

} // namespace

bool exceedsResourceLimits(const QString &kind, const QString &name, const KivProcessInfo &limits,
                           const KivResourceFigures &figures)
{
    // Widened before multiplying, since 2048 MB is 2147483648 bytes, one more than an int holds.
    const qint64 memoryLimit = limits.limitMemory > 0 ? qint64(limits.limitMemory) * BytesPerMb : 0;
    return exceeds(kind, name, "memory", figures.memory / BytesPerMb, figures.memory, memoryLimit, limits.limitMemory)
           || exceeds(kind, name, "handle count", figures.handleCount, figures.handleCount, limits.limitHandleCount,
                      limits.limitHandleCount)
           || exceeds(kind, name, "thread count", figures.threadCount, figures.threadCount, limits.limitThreadCount,
                      limits.limitThreadCount);
}
