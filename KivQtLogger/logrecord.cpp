/*
 * Stamps records with the call time and supplies the text pieces from which the writers build a
 * line: level name, local time and escaped message.
 */
#include "logrecord.h"

#include <QDateTime>

#include <algorithm>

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
    // Both cached values belong to one thread, so no lock is needed.
    thread_local QString cachedText;
    // Rounds down for times before the epoch too, which keeps the millisecond part from going
    // negative: -1500 gives second -2 and a remainder of 500, where plain division would give -1
    // and -500.
    const qint64 second = timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
    if (second != cachedSecond) {
        cachedSecond = second;
        cachedText = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss."));
    }
    // Pads to three digits: 1005 ms is second 1 with a remainder of 5, written as "005".
    return cachedText + QStringLiteral("%1").arg(timeMs - second * 1000, 3, 10, QLatin1Char('0'));
}

QString oneLineText(const QString &text)
{
    const auto isControl = [](QChar c) {
        const ushort u = c.unicode();
        return u < 0x20 || u == 0x7f || u == 0x85 || u == 0x2028 || u == 0x2029;
    };
    // Most texts need no escaping and are returned as they are, without building a second string.
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString line;
    line.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (!isControl(c)) {
            line += c;
        } else if (c == QLatin1Char('\n')) {
            line += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            line += QLatin1String("\\r");
        } else if (c == QLatin1Char('\t')) {
            line += QLatin1String("\\t");
        } else if (c.unicode() < 0x100) {
            // A backslash already in the text is copied unchanged, so the escapes serve reading
            // and cannot be reversed with certainty.
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return line;
}

} // namespace QtLog
