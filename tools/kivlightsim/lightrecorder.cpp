/*
 * Logs messages with their replies to an optional file and to a bounded list in memory. record()
 * feeds both; since() reads the list by indexes that keep counting after old entries are dropped,
 * so a caller can pass back `next` to get only newer ones.
 */
#include "lightrecorder.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>

bool LightRecorder::open(const QString &folder, const QString &fileName, QString *error)
{
    if (folder.isEmpty())
        return true;
    file.setFileName(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("cannot write record file [%1]: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

void LightRecorder::record(const QString &via, const QString &from, const QByteArray &message,
                           const QByteArray &reply)
{
    QJsonObject entry{{QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                      {QStringLiteral("via"), via},
                      {QStringLiteral("from"), from},
                      {QStringLiteral("message"), QString::fromUtf8(message)},
                      {QStringLiteral("reply"), QString::fromUtf8(reply)}};
    if (file.isOpen()) {
        file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        // Without this, a reader of the file would see records only once the buffer fills.
        file.flush();
    }
    if (memory.size() >= kMemoryLimit) {
        memory.removeFirst();
        ++dropped;
    }
    memory.append(entry);
}

QJsonArray LightRecorder::since(int from, int *next) const
{
    QJsonArray out;
    // With dropped = 5, from = 7 starts at position 2, while from = 3 gives -2, raised to 0: the
    // oldest kept record.
    for (int i = qMax(from - dropped, 0); i < memory.size(); ++i) {
        QJsonObject entry = memory.at(i);
        entry.insert(QStringLiteral("index"), dropped + i);
        out.append(entry);
    }
    *next = dropped + memory.size();
    return out;
}
