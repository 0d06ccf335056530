/*
 * Fetches one installer over https into the download folder and decides whether the file may be
 * used. startDownload checks the address and the size, prepareFile frees the name and opens the
 * file, and from then on signals drive the rest: data is written as it arrives, and a finish, an
 * oversized answer, a failed write or a long silence all lead to endDownload. That closes the
 * file, verifies it where asked, deletes a bad one and emits downloadFinished. The downloading
 * flag and m_reply decide which signals still count. A refused start or a cancel emits no
 * downloadFinished.
 */
#include "tavrimelappupdatedownloader.h"

#include "tavrimelappupdater.h"

#include "kivappcommon/kivappfunctions.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "platform/regularfileopen.h"
#include "qtcommonlib.h"
#include "utility/particalmd5.h"
#include "utility/qtthreadtimer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>

namespace TavrimelApp {

namespace {

// Limits the renames in prepareFile: the loop gives up when n reaches 21, after 20 other names.
constexpr int MaxNameTries = 20;

// The name comes from the url and is joined to the download folder, so a separator or a dot name
// could lead out of that folder. An address ending in a slash has an empty name and fails here
// too.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// setup.exe becomes setup(1).exe; a name without a dot gets the number at its end.
QString numberedName(const QString &name, int n)
{
    // With several dots the number goes before the last one: a.b.exe becomes a.b(1).exe.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    QString numbered = name;
    numbered.insert(dot < 0 ? name.size() : dot, QStringLiteral("(%1)").arg(n));
    return numbered;
}

} // namespace

TavrimelAppUpdateDownloader::TavrimelAppUpdateDownloader()
    : m_manager(new QNetworkAccessManager(this))
    , m_file(new QFile())
    , m_activity(new QElapsedTimer())
{
}

TavrimelAppUpdateDownloader::~TavrimelAppUpdateDownloader()
{
    // The timer and the reply go first, so that neither calls a slot while the rest is torn down;
    // the reply is aborted while its manager still exists.
    delete m_checkTimer;
    disconnectReply();
    delete m_manager;
    delete m_file;
    delete m_activity;
}

// The interval is read when startDownload creates the timer, so a change during a download waits
// for the next one; the silence limit is read at each check and counts at once.
void TavrimelAppUpdateDownloader::setStallTimings(int checkIntervalMs, int stallMs)
{
    m_checkIntervalMs = checkIntervalMs;
    m_stallMs = stallMs;
}

bool TavrimelAppUpdateDownloader::startDownload(const QString &url, const QString &expectedMd5, qint64 size)
{
    if (downloading)
        return true;
    valid = false;
    downloading = true;
    m_failure = TavrimelAppUpdateFailure();
    disconnectReply();

    // QUrl lowercases the scheme, so an address written with HTTPS passes the comparison too.
    const QUrl address(url);
    // Only an installer from a server that proved who it is.
    if (address.scheme() != QLatin1String("https")) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Anot an https url[%1]").arg(url));
        return refuseStart(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::BadAddress));
    }
    const QString name = address.fileName();
    if (!isPlainFileName(name)) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Ano file name in [%1]").arg(url));
        return refuseStart(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::BadAddress));
    }
    // Refused before anything is written: the size decides the free space asked for.
    if (size < 1 || size > TavrimelAppOtaInfo::MaxFileSize) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Asize[%1] not from 1 to %2")
                          .arg(size)
                          .arg(TavrimelAppOtaInfo::MaxFileSize));
        return refuseStart(TavrimelAppUpdateFailure::sizeOutOfRange(size));
    }
    // Both must be set before prepareFile runs, because it compares the free space with
    // expectedSize.
    md5 = expectedMd5;
    expectedSize = size;
    if (!prepareFile(name))
        return false;

    // The silence is measured from here, so a server that never answers is caught by the same
    // check as one that stops midway.
    m_activity->restart();
    if (!m_checkTimer) {
        m_checkTimer = new KivQtCommonLib::QtThreadTimer();
        connect(m_checkTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelAppUpdateDownloader::onDownloadCheck);
        m_checkTimer->start(m_checkIntervalMs);
    }
    emit progressUpdate(0);

    KIV_LOG_INFO(QStringLiteral("QSslSocket=%1").arg(QSslSocket::sslLibraryBuildVersionString()));
    m_reply = m_manager->get(QNetworkRequest(address));
    // Data is taken directly as it arrives, while the queued slots run later from the event loop.
    // By then the reply may have been dropped, which is why the finish and progress slots compare
    // sender() with m_reply.
    connect(m_reply, &QNetworkReply::finished, this, &TavrimelAppUpdateDownloader::onDownloadFinish, Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::readyRead, this, &TavrimelAppUpdateDownloader::onDownloadReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &TavrimelAppUpdateDownloader::onDownloadProgress,
            Qt::QueuedConnection);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &TavrimelAppUpdateDownloader::onDownloadError,
            Qt::QueuedConnection);
    return true;
}

// Has to take back the downloading flag that startDownload sets early; if it stayed true, later
// calls would return true without doing anything.
bool TavrimelAppUpdateDownloader::refuseStart(const TavrimelAppUpdateFailure &cause)
{
    m_failure = cause;
    downloading = false;
    return false;
}

// Frees the wanted name by deleting the whole folder or, failing that, the one file. When neither
// works it moves to another name, and the numbers add up: setup.exe, setup(1).exe,
// setup(1)(2).exe. filePath ends up as the name really used, so callers should take it from
// getFilePath and not from the url.
bool TavrimelAppUpdateDownloader::prepareFile(const QString &fileName)
{
    const QString folder = getDownloadPath();
    QString name = fileName;
    filePath = KivQtCommonLib::pathCombine(folder, name);
    for (int n = 1; QFileInfo::exists(filePath); ++n) {
        // A leftover of an earlier download: the folder holds nothing else worth keeping.
        if (KivQtCommonLib::deleteDir(folder) || QFile::remove(filePath))
            break;
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Aremove current file failed"));
        if (n > MaxNameTries)
            return refuseStart(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::FolderUnusable));
        name = numberedName(name, n);
        filePath = KivQtCommonLib::pathCombine(folder, name);
    }
    // The loop may have deleted the folder itself, so it is made again here, before QStorageInfo
    // needs an existing path.
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Amkdir failed"));
        return refuseStart(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::FolderUnusable));
    }
    const QStorageInfo storage(folder);
    // Equal sizes are enough. When the volume cannot be determined the download goes on, and a
    // full disk then shows as a failed write.
    if (storage.isValid() && storage.bytesAvailable() < expectedSize) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Anot enough free space "
                                     "[%1 bytes needed, %2 free in %3]")
                          .arg(expectedSize)
                          .arg(storage.bytesAvailable())
                          .arg(folder));
        return refuseStart(TavrimelAppUpdateFailure::noSpace(expectedSize, storage.bytesAvailable()));
    }
    m_file->setFileName(filePath);
    // Unbuffered, so that a write the disk cannot take fails at once. The name was freed above, but
    // what is put there meanwhile (a pipe would hold the GUI thread) is refused by the open itself.
    QString error;
    if (QtLog::Platform::openRegularFile(filePath, *m_file, error,
                                         QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        != QtLog::Platform::RegularFileOpen::Opened) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader startDownload failed\uFF1Aopen file failed [%1] %2")
                          .arg(filePath, error));
        return refuseStart(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::FolderUnusable));
    }
    return true;
}

// Ends the download silently: no signal is emitted and failure() is left as it was. filePath still
// names the file after a finished download, so a call at that point deletes the verified installer
// as well.
void TavrimelAppUpdateDownloader::cancelDownload()
{
    delete m_checkTimer;
    m_checkTimer = nullptr;
    disconnectReply();
    // Closed before the removal, since Windows does not delete a file that is still open in the
    // usual way.
    m_file->close();
    if (!filePath.isEmpty() && QFileInfo::exists(filePath))
        QFile::remove(filePath);
    valid = false;
    downloading = false;
}

bool TavrimelAppUpdateDownloader::isDownloading() const
{
    return downloading;
}

QString TavrimelAppUpdateDownloader::getFilePath() const
{
    return filePath;
}

TavrimelAppUpdateFailure TavrimelAppUpdateDownloader::failure() const
{
    return m_failure;
}

// The signals are cut before abort(), which itself makes the reply report an error and a finish;
// those would otherwise be taken for the end of the download.
void TavrimelAppUpdateDownloader::disconnectReply()
{
    if (!m_reply)
        return;
    disconnect(m_reply, nullptr, this, nullptr);
    // What is left of it would only be thrown away.
    m_reply->abort();
    // Deleted later and not at once, because this can run inside a signal of the same reply, as
    // when onDownloadReadyRead ends the download.
    m_reply->deleteLater();
    m_reply = nullptr;
}

void TavrimelAppUpdateDownloader::onDownloadReadyRead()
{
    if (!m_reply || sender() != m_reply)
        return;
    while (m_reply && !m_reply->atEnd()) {
        m_activity->restart();
        // The limit is checked before the write. With 1000 bytes announced and 900 in the file,
        // 100 more are written, while 200 more end the download with nothing of them stored.
        const QByteArray data = m_reply->readAll();
        // A server sending more than the record announced cannot fill the disk.
        if (m_file->size() + data.size() > std::max<qint64>(expectedSize, 0)) {
            KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader download failed : more data than announced"));
            endDownload(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::NotAsAnnounced), false);
            return;
        }
        // A write that stores only part of the data, or returns -1, counts as failed, as a gap
        // would spoil the rest of the file.
        if (m_file->write(data) != data.size()) {
            KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader download failed : write file failed [%1] %2")
                              .arg(filePath, m_file->errorString()));
            endDownload(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::WriteFailed), false);
            return;
        }
    }
}

void TavrimelAppUpdateDownloader::onDownloadFinish()
{
    // A finish queued before a cancel or a stall belongs to a reply that no longer counts.
    if (!downloading || !m_reply || sender() != m_reply)
        return;
    // Fetches what arrived since the last readyRead. In this direct call sender() is still the
    // reply, so the check there passes. The call may itself end the download, hence the second
    // look at downloading.
    onDownloadReadyRead();
    if (!downloading)
        return;
    // A reply the network ended early leaves a file short of its size.
    const bool broken = m_reply->error() != QNetworkReply::NoError;
    // The cause only matters if verification fails: a network error then reads as Interrupted, a
    // clean end with a wrong file as NotAsAnnounced. A complete file passes even after an error.
    endDownload(TavrimelAppUpdateFailure(broken ? TavrimelAppUpdateFailure::Interrupted
                                                : TavrimelAppUpdateFailure::NotAsAnnounced),
                true);
}

void TavrimelAppUpdateDownloader::onDownloadProgress(qint64 received, qint64 total)
{
    if (!downloading || sender() != m_reply)
        return;
    m_activity->restart();
    // Qt gives a total of -1 when the server names no length, and expectedSize steps in. With 50
    // of 200 received the result is 25; with 50 received, no total and 400 expected, 12.5 is cut
    // to 12.
    const qint64 divisor = total > received ? total : expectedSize;
    if (divisor <= 0)
        return;
    const double percent = static_cast<double>(received) / static_cast<double>(divisor) * 100.0;
    emit progressUpdate(static_cast<int>(std::clamp(percent, 0.0, 100.0)));
}

// Only logs. The outcome is left to the finished signal, which follows an error and leads to
// endDownload.
void TavrimelAppUpdateDownloader::onDownloadError(QNetworkReply::NetworkError code)
{
    if (code == QNetworkReply::NoError)
        return;
    // valueToKey returns null for a code the enum does not name.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader download error [%1:%2]")
                      .arg(QString::fromLatin1(name ? name : "unknown"))
                      .arg(static_cast<int>(code)));
}

// Runs once per check interval, so with the default timings a silence is ended after 10 to about
// 12 seconds. The file is still verified, because all bytes may have arrived without the finish.
void TavrimelAppUpdateDownloader::onDownloadCheck()
{
    if (!downloading || m_activity->elapsed() < m_stallMs)
        return;
    KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader download stalled for %1 ms").arg(m_activity->elapsed()));
    endDownload(TavrimelAppUpdateFailure(TavrimelAppUpdateFailure::Interrupted), true);
}

// The order matters: the timer and the reply are stopped first so that nothing more is written,
// and the file is closed before it is opened again for checking. The result and its cause are
// stored before the signals, so a receiver of downloadFinished can already read failure().
void TavrimelAppUpdateDownloader::endDownload(const TavrimelAppUpdateFailure &cause, bool verify)
{
    delete m_checkTimer;
    m_checkTimer = nullptr;
    disconnectReply();
    m_file->close();
    valid = verify && checkDownloadFileValid();
    m_failure = valid ? TavrimelAppUpdateFailure() : cause;
    if (!valid)
        QFile::remove(filePath);
    // Cleared before the signals, so that a receiver may start the next download from its slot.
    downloading = false;
    emit progressUpdate(valid ? 100 : 0);
    emit downloadFinished(valid);
}

// Needs the file closed and expectedSize and md5 still set from startDownload. It only reports;
// deleting a bad file is left to endDownload.
bool TavrimelAppUpdateDownloader::checkDownloadFileValid()
{
    QFile file;
    QString error;
    if (KivQtCommonLib::DamagedFileKeeper::openForReading(filePath, file, error)
        != KivQtCommonLib::DamagedFileKeeper::Found::Opened) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader checkDownloadFileValid failed : file open faild %1").arg(error));
        return false;
    }
    const qint64 size = file.size();
    file.close();
    // The size must match exactly, and it is compared first so that a short file is rejected
    // without hashing it.
    if (size != expectedSize) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader checkDownloadFileValid failed : filesize error"));
        return false;
    }
    if (md5.isEmpty())
        return true;
    if (!ParticalMD5::VerifyFileHash(filePath.toStdString(), md5.toStdString())) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdateDownloader checkDownloadFileValid failed : md5 vertify faild"));
        return false;
    }
    return true;
}

} // namespace TavrimelApp
