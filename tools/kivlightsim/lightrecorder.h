#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QList>

// Every message a light receives: appended to its JSON-lines file (when a folder is given) and
// kept in memory for the control channel, oldest first.
class LightRecorder
{
public:
    // An empty folder keeps the records in memory only.
    bool open(const QString &folder, const QString &fileName, QString *error);

    // via: "search", "udp" or "tcp"; reply: what the light sent back, empty when nothing.
    void record(const QString &via, const QString &from, const QByteArray &message, const QByteArray &reply);

    // Records from index `from` on (the first record has index 0); `next` is the index after them.
    QJsonArray since(int from, int *next) const;

    QString filePath() const { return file.fileName(); }

private:
    static constexpr int kMemoryLimit = 2000; // per light; the file keeps everything

    QFile file;
    QList<QJsonObject> memory;
    int dropped = 0; // records no longer in memory
};
