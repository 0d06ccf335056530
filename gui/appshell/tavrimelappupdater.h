#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace KivQtCommonLib {
class QtRestFulTool;
}

namespace TavrimelApp {

// One release as the update server describes it.
struct TavrimelAppOtaInfo
{
    // The largest installer taken: the program's installer is a few tens of MiB, and a download
    // of an announced size needs that much free space.
    static constexpr qint64 MaxFileSize = 512 * 1024 * 1024;

    QString version;
    int digitalVersion = -1;
    QString description;
    QString path;
    qint64 fileSize = 0;
    QString md5;
    QDateTime createTime = QDateTime::currentDateTime();
};

// Asks the update server whether a newer build of the program exists, and holds the program's
// display name, version and copyright line.
class TavrimelAppUpdater : public QObject
{
    Q_OBJECT

public:
    TavrimelAppUpdater();
    ~TavrimelAppUpdater() override;

    // Runs the check and waits for its answer (at most the request's 3 s), serving the GUI
    // thread's events meanwhile; true only when a newer build is offered.
    bool checkNeedUpdate();
    // The update dialog for the offered release, modally; true when it ended accepted (the
    // installer was downloaded, verified and handed to updateApp).
    bool execUpdateDialog();

    // Starts the check and returns at once; updateChecked follows once the server answered,
    // failed or stayed silent for 3 s (at once when there is nothing to ask). A check under way
    // is not started again: its answer serves every caller.
    void startUpdateCheck();
    bool isChecking() const { return checking; }
    // The answer of the last check.
    bool isUpdateOffered() const { return offered; }

    QString getAppName() const;
    QString getCurrentVersion() const;
    int getCurrentBuild() const;
    QString getLegalNotice() const;
    QString getVersionText() const;
    QString getDescription() const;
    TavrimelAppOtaInfo getInfo() const;
    QString getUpdateUrl() const;

    // The update server's answer to a check: true, with the release it describes, only for an
    // answer with code "200" and valid data.
    static bool readCheckReply(const QString &replyText, TavrimelAppOtaInfo &release);

signals:
    // true only when a newer build is offered.
    void updateChecked(bool offered);

private:
    void onCheckReply(bool ok, const QString &reply, const QString &error);
    void finishCheck(bool newer);

    QString appName;
    QString currentVersion;
    int currentBuild = 0;
    QString legalNotice;
    TavrimelAppOtaInfo info;
    KivQtCommonLib::QtRestFulTool *restTool = nullptr;
    int requestType = 5;
    int osType = 1;
    QString updateUrl;
    bool checking = false;
    bool offered = false;
};

// The process-wide checker, made on first use; release deletes it.
TavrimelAppUpdater *getTavrimelAppUpdater();
void releaseTavrimelAppUpdater();

} // namespace TavrimelApp
