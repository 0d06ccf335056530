#pragma once

#include "kivcommandlight.h"
#include "kivdaemonrequestprotocol.h"
#include "tavrimellightinfo.h"
#include "utility/qtthreadrunmgr.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <atomic>
#include <memory>

namespace KivDaemonLib {

class TavrimelDiscover;
class TavrimelRunCache;

// The daemon's run manager: brings up the run cache and discovery, and answers every request
// that reaches the library.
class KivDaemonRunMgr : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    KivDaemonRunMgr();
    ~KivDaemonRunMgr() override;

    void handleRequest(TAVRIMELREQUESTINFO &request);
    void getTopology(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
    void getTopologyJson(QJsonObject &reply, bool readyOnly);
    QStringList getLocalIps();

    static void sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply);

protected:
    void onStart() override;
    void onStop() override;
    void onRunningElapsed(int *sleepMs) override;

private:
    class RunCacheBackend;

    std::atomic<TavrimelRunCache *> runCache{nullptr};
    std::atomic<TavrimelDiscover *> discover{nullptr};
    std::unique_ptr<RunCacheBackend> backend;
    KivDaemonRequestProtocol protocol;
};

} // namespace KivDaemonLib
