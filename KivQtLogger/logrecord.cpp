#include "logrecord.h"

#include <QDateTime>

namespace QtLog {

LogRecord LogRecord::now(const QString &file, int line, const QString &loggerName, int level,
                         const QString &text)
{
    return LogRecord{file, line, loggerName, level, text, QDateTime::currentMSecsSinceEpoch()};
}

QString levelName(int level)
{
    switch (level) {
    case 1: return QStringLiteral("调试");
    case 2: return QStringLiteral("信息");
    case 3: return QStringLiteral("警告");
    case 4: return QStringLiteral("错误");
    case 5: return QStringLiteral("致命错误");
    default: return QStringLiteral("none");
    }
}

QString logTimeText(qint64 timeMs)
{
    // Local-time conversion is the costly part; a writer formats many records per second.
    thread_local qint64 cachedSecond = -1;
    thread_local QString cachedText;
    const qint64 second = timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
    if (second != cachedSecond) {
        cachedSecond = second;
        cachedText = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss."));
    }
    return cachedText + QStringLiteral("%1").arg(timeMs - second * 1000, 3, 10, QLatin1Char('0'));
}

} // namespace QtLog
