#pragma once

#include <QString>
#include <QThread>

class QDateTime;
class QuaZip;

namespace TavrimelApp {

// Copies the crash reports and the logs of the resources folder into a work folder and packs the
// copy into a zip file of stored (uncompressed) entries "crashrpt/..." and "Logs/...".
// Progress runs 0-49 while copying, 50-98 while packing, then 100.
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
    // The folder holding "crashrpt", "Logs" and "temp": the program's resources folder unless a
    // test points it elsewhere.
    void setResourcesPath(const QString &path);

    // "export" followed by the local time as yyyyMMddHHmmsszzz and ".zip".
    static QString proposedFileName(const QDateTime &time);

signals:
    void progressChanged(uchar percent);
    void finish(bool ok);

protected:
    void run() override;

private:
    bool copyDirFiles(const QString &source, const QString &destination);
    void copyFile(const QString &sourceDir, const QString &destinationDir, const QString &name);
    bool zipDirFiles(QuaZip &zip, const QString &dir);
    bool zipFile(QuaZip &zip, const QString &path);
    QString makeWorkDir() const;
    void emitProgress(qint64 done, int offset, int limit);

    QString m_targetDir;
    QString m_zipName;
    QString m_workDir;
    QString m_resourcesPath;
    qint64 m_totalSize = 0;
    qint64 m_copiedSize = 0;
    qint64 m_zippedSize = 0;
};

} // namespace TavrimelApp
