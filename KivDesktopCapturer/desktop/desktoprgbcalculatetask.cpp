/*
 * Computes the light colours for one set of grabbed screens at a time. startNewTask() stores the
 * input and starts the thread; run() hands the rectangles to the pool, waits for them, merges
 * their colours and publishes the result for takeFinishedPass(). Two mutexes split the state: one
 * guards the input for the whole length of a pass, the other just the published result, so
 * collecting a result does not wait for a pass under way.
 */
#include "desktop/desktoprgbcalculatetask.h"

#include "kivqtlogger.h"

#include <QMutexLocker>
#include <QSemaphore>

#include <memory>
#include <vector>

namespace KivDesktopCapturer {

DesktopRgbCalculateTask::DesktopRgbCalculateTask(int taskId, QObject *parent, QThreadPool *pool)
    : QThread(parent), id(taskId), pool(pool)
{
    // Started here so that passElapsed() has a valid timer before the first pass.
    passTimer.start();
}

// The thread uses the members, so it must have ended before they are destroyed.
DesktopRgbCalculateTask::~DesktopRgbCalculateTask() { wait(); }

// Blocks while a pass runs, because run() holds the same mutex and keeps pointers into passRects.
bool DesktopRgbCalculateTask::setPassRects(const QByteArray &bytes)
{
    QMutexLocker locker(&mutex);
    return passRects.parseFromProtoData(bytes) && passRects.rectCount() > 0;
}

QList<QRect> DesktopRgbCalculateTask::activeRects()
{
    QMutexLocker locker(&mutex);
    return passRects.activeRects();
}

// Hands a result out once: the stored maps are emptied and the flag cleared. When it returns
// false, both arguments are left untouched.
bool DesktopRgbCalculateTask::takeFinishedPass(CaptureCommands &commands, LightRecords &records)
{
    QMutexLocker locker(&finishedMutex);
    if (!hasFinishedPass)
        return false;
    hasFinishedPass = false;
    commands = std::exchange(finishedCommands, {});
    records = std::exchange(finishedTopology, {});
    return true;
}

void DesktopRgbCalculateTask::startNewTask(const LightRecords &records, const QList<ScreenImgInfo *> &images)
{
    if (!idle.load())
        return;
    // The thread of the last pass may still be on its way out after marking the task idle.
    wait();
    passTimer.restart();
    // Set before the thread starts, so a second call made meanwhile returns at the check above.
    idle.store(false);
    {
        QMutexLocker locker(&mutex);
        passTopology = records;
        passImages.clear();
        for (const ScreenImgInfo *image : images) {
            if (image)
                passImages.append(*image);
        }
        passCommands.clear();
    }
    start(QThread::InheritPriority);
}

void DesktopRgbCalculateTask::run()
{
    QMutexLocker locker(&mutex);
    // One reading of the settings for every rectangle of the pass.
    const DesktopRectRgbCalculateCache::SampleSettings settings = DesktopRectRgbCalculateCache::configuredSettings();
    std::vector<std::unique_ptr<DesktopRectRgbCalculateTask>> rectTasks;
    QSemaphore done;
    const QMap<QString, Tavrimel::KivDesktopCapturerRectData *> &rects = passRects.rects();
    for (const Tavrimel::KivDesktopCapturerRectData *rect : rects) {
        const QRect area = rect->rect();
        // The first image that contains the whole rectangle is used. With screens at x 0 to 1919
        // and 1920 to 3839, a rectangle from 1900 to 1999 fits neither and is skipped for this
        // pass.
        const auto screen = std::find_if(passImages.cbegin(), passImages.cend(),
                                         [&area](const ScreenImgInfo &image) { return image.containsRect(area); });
        if (screen == passImages.cend()) {
            KIV_LOG_WARN(QStringLiteral("calculateDesktopRgb[%5][geometry:%1,%2,%3,%4]: not already grab the desktop")
                             .arg(area.x())
                             .arg(area.y())
                             .arg(area.width())
                             .arg(area.height())
                             .arg(rect->getName()));
            continue;
        }
        rectTasks.push_back(std::make_unique<DesktopRectRgbCalculateTask>(screen->image(), screen->geometry(), *rect,
                                                                          passTopology, settings));
        DesktopRectRgbCalculateTask *task = rectTasks.back().get();
        // The item borrows the task and the semaphore from this stack frame; both outlive it
        // because run() waits below for one release per item.
        pool->start([task, &done] {
            task->calculateDesktopRectRgb();
            done.release();
        });
    }
    done.acquire(int(rectTasks.size()));

    // As if every rectangle finished at once: merged from the last name to the first, so the
    // first name wins a segment that two rectangles colour.
    for (auto task = rectTasks.crbegin(); task != rectTasks.crend(); ++task) {
        const CaptureCommands &results = (*task)->results();
        for (auto it = results.cbegin(); it != results.cend(); ++it) {
            auto command = passCommands.find(it.key());
            if (command == passCommands.end())
                command = passCommands.insert(it.key(), CaptureCommandData(it.key()));
            command->mergeFrom(it.value());
        }
    }

    const bool hasCommands = !passCommands.isEmpty();
    if (hasCommands) {
        KIV_LOG_DEBUG(QStringLiteral("calculateDesktopRgb end [taskId:%1 elapsed:%2ms commandData count: %3]")
                          .arg(id)
                          .arg(passTimer.elapsed())
                          .arg(passCommands.size()));
        // A result nobody has taken is replaced. A pass without colours skips this block and
        // leaves the earlier result in place.
        QMutexLocker finishedLocker(&finishedMutex);
        finishedCommands = passCommands;
        finishedTopology = passTopology;
        hasFinishedPass = true;
    }
    // Unlocked and idle before the signal, so a receiver can read the rectangles or start the next
    // pass without being blocked or ignored.
    locker.unlock();
    idle.store(true);
    if (hasCommands)
        emit taskFinished();
}

} // namespace KivDesktopCapturer
