#include "kivapppowersteps.h"

#include <QThread>

namespace TavrimelApp {

KivAppPowerSteps::KivAppPowerSteps(QObject *parent)
    : QObject(parent), thread(new QThread()), worker(new QObject())
{
    thread->setObjectName(QStringLiteral("KivAppPowerSteps"));
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
}

KivAppPowerSteps::~KivAppPowerSteps()
{
    finish();
    delete thread;
}

void KivAppPowerSteps::run(std::function<void()> work, std::function<void()> then)
{
    ++pending;
    QMetaObject::invokeMethod(
        worker,
        [this, work = std::move(work), then = std::move(then)] {
            work();
            // This object outlives the thread (its destructor waits), so the follow-up can be
            // queued to it; Qt drops it when the object is deleted first.
            QMetaObject::invokeMethod(
                this,
                [this, then] {
                    --pending;
                    if (then)
                        then();
                    emit stepFollowedUp();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void KivAppPowerSteps::finish()
{
    if (!thread->isRunning())
        return;
    // The quit is queued behind the steps already asked, so they run first.
    QMetaObject::invokeMethod(worker, [this] { thread->quit(); }, Qt::QueuedConnection);
    thread->wait();
}

} // namespace TavrimelApp
