#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

class QDateTime;
class QFile;
class QuaZip;

namespace TavrimelApp {

class KivAppFolderDescriptor;

// Copies the crash reports and the logs of the resources folder into a work folder and packs the
// copy into a zip file of stored (uncompressed) entries "crashrpt/..." and "Logs/...".
// Progress runs 0-49 while copying, 50-98 while packing, then 100.
// Entry names are opaque names inside their folder; only regular files are copied, and every
// part of their path is opened by descriptor without following a link, also when it is swapped
// after it was listed (other users may write into the shared Logs folder). The work folder is a
// private one (0700) in the user's cache folder, the zip is readable by its owner alone; nothing
// outside the work folder is removed or overwritten; the copy is bounded in size and time, and
// what was left out is reported.
class KivAppCrashExportTask : public QThread
{
    Q_OBJECT

public:
    explicit KivAppCrashExportTask(QObject *parent = nullptr);
    // Asks a running export to stop and waits for it: the thread is never destroyed running.
    ~KivAppCrashExportTask() override;

    // Set before start.
    void setTarget(const QString &targetDir, const QString &zipName);
    QString targetDir() const;
    QString zipName() const;
    QString zipPath() const;
    // The folder holding "crashrpt" and "Logs": the program's resources folder unless a test
    // points it elsewhere.
    void setResourcesPath(const QString &path);

    // "export" followed by the local time as yyyyMMddHHmmsszzz and ".zip".
    static QString proposedFileName(const QDateTime &time);

    // The most bytes copied and the longest an export may take; set before start.
    void setLimits(qint64 maxBytes, int maxMilliseconds);
    // The source entries (relative to the resources folder) the last export left out, each with
    // its reason.
    QStringList skippedEntries() const;
    // The running export's work folder; empty before it is made.
    QString workDir() const;

signals:
    void progressChanged(uchar percent);
    void finish(bool ok);
    // On the export's thread, once the entries are chosen and the work folder is made, before
    // the first entry is copied.
    void planned();

protected:
    void run() override;

private:
    struct Entry
    {
        QString relativePath; // below the resources folder and the work folder alike
        qint64 size = 0;
    };

    void planTopFolder(const KivAppFolderDescriptor &resources, const QString &name);
    void planFolder(const KivAppFolderDescriptor &folder, const QString &relativeDir, int depth);
    bool zipCopies();
    void copyTopFolder(const KivAppFolderDescriptor &resources, const QString &name, const QString &what);
    bool copyEntry(const KivAppFolderDescriptor &resources, const Entry &entry);
    bool copyBytes(QFile &in, QFile &out, qint64 size);
    bool zipFile(QuaZip &zip, const Entry &entry);
    void skip(const QString &relativePath, const QString &reason);
    bool timeIsUp() const;
    void emitProgress(qint64 done, int offset, int limit);

    QString m_targetDir;
    QString m_zipName;
    QString m_resourcesPath;
    qint64 m_maxBytes;
    int m_maxMilliseconds;
    QElapsedTimer m_clock;
    QList<Entry> m_plan;
    QList<Entry> m_copied;
    // Guards what other threads read: the skipped entries and the work folder.
    mutable QMutex m_reportMutex;
    QStringList m_skipped;
    QString m_workDir;
    qint64 m_totalSize = 0;
    qint64 m_copiedSize = 0;
    qint64 m_zippedSize = 0;
};

} // namespace TavrimelApp
