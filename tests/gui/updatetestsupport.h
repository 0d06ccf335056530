#pragma once

// The update server of the update tests: a local HTTPS server the process trusts, named in a
// settings file of the test as the update address.

#include "httpsserver.h"
#include "testfiles.h"

#include "appshell/tavrimelappupdater.h"
#include "tavrimelconfig/tavrimelconfig.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

// `updateApp` and `restartApp` end the event loop: every later loop (a modal dialog's, a local wait)
// would return at once. A short run of the application's own loop clears that, as a restarted
// program would start afresh.
inline void clearAppExit()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Runs the update check to its answer and returns it (false too when none came within 10 s; the
// check's own time-out is 3 s).
inline bool runUpdateCheck()
{
    TavrimelApp::TavrimelAppUpdater *updater = TavrimelApp::getTavrimelAppUpdater();
    QSignalSpy answered(updater, &TavrimelApp::TavrimelAppUpdater::updateChecked);
    updater->startUpdateCheck();
    if (answered.isEmpty() && !answered.wait(10000))
        qWarning("the update check gave no answer within 10 s");
    return !answered.isEmpty() && answered.first().first().toBool();
}

struct UpdateServerFixture
{
    // Points the suite settings at `baseUrl` + "/check" and makes a fresh update checker.
    bool useUpdateUrl(const QString &baseUrl, const QString &appVersion = QStringLiteral("1.2.3.20301"))
    {
        const QByteArray xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n"
                                              "  <KivAppOtaSetting url=\"%1\" api=\"/check\"/>\n</TavrimelHub>\n")
                                   .arg(baseUrl)
                                   .toUtf8();
        if (!KivTest::writeFile(configDir.filePath(QStringLiteral("appsettings.kiv")), xml))
            return false;
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(configDir.path());
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        QCoreApplication::setApplicationVersion(appVersion);
        TavrimelApp::releaseTavrimelAppUpdater();
        return KivQtCommonLib::TavrimelConfig::loadInstance();
    }

    bool start()
    {
        if (!server.start())
            return false;
        server.trust();
        return useUpdateUrl(server.url(QString()));
    }

    ~UpdateServerFixture()
    {
        TavrimelApp::releaseTavrimelAppUpdater();
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
    }

    // A reply offering `data` with code "200".
    void setCheckReply(const QJsonObject &data)
    {
        QJsonObject reply{{QStringLiteral("code"), QStringLiteral("200")}, {QStringLiteral("errorMsg"), QString()},
                          {QStringLiteral("data"), data}};
        server.setReply("/check", {200, QJsonDocument(reply).toJson(QJsonDocument::Compact), true, false, -1});
    }

    QTemporaryDir configDir;
    KivTest::HttpsServer server;
};
