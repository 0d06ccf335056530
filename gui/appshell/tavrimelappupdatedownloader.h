#pragma once

#include "tavrimelappupdatefailure.h"

#include <QNetworkReply>
#include <QObject>
#include <QString>

class QElapsedTimer;
class QFile;
class QNetworkAccessManager;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

// Downloads the installer into the download folder and verifies it by size and, when the record
// names one, by MD5; a file that fails a check is deleted. A download without data for a while
// ends as if finished.
class TavrimelAppUpdateDownloader : public QObject
{
    Q_OBJECT

public:
    TavrimelAppUpdateDownloader();
    ~TavrimelAppUpdateDownloader() override;

    // True also while a download is already under way (nothing changes then).
    bool startDownload(const QString &url, const QString &md5, qint64 size);
    void cancelDownload();
    bool isDownloading() const;
    QString getFilePath() const;
    bool checkDownloadFileValid();
    // Why the last download did not start or ended without a verified file.
    TavrimelAppUpdateFailure failure() const;

    // The period of the stall check and the silence that ends a download (2 s and 10 s).
    void setStallTimings(int checkIntervalMs, int stallMs);

signals:
    void progressUpdate(int percent);
    void downloadFinished(bool valid);

public slots:
    void onDownloadReadyRead();
    void onDownloadFinish();
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadError(QNetworkReply::NetworkError code);
    void onDownloadCheck();

private:
    bool prepareFile(const QString &fileName);
    void disconnectReply();
    // Refuses the start: nothing is under way.
    bool refuseStart(const TavrimelAppUpdateFailure &cause);
    // Closes the file and tells the outcome; verify false ends it as failed, unchecked. A file
    // that is not verified failed for `cause`.
    void endDownload(const TavrimelAppUpdateFailure &cause, bool verify);

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    QFile *m_file = nullptr;
    QString filePath;
    QString md5;
    qint64 expectedSize = 0;
    bool valid = false;
    bool downloading = false;
    TavrimelAppUpdateFailure m_failure;
    KivQtCommonLib::QtThreadTimer *m_checkTimer = nullptr;
    QElapsedTimer *m_activity = nullptr;
    int m_checkIntervalMs = 2000;
    int m_stallMs = 10000;
};

} // namespace TavrimelApp
