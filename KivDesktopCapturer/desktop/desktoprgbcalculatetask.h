#pragma once

#include "desktop/desktopgrabhelper.h"
#include "desktop/desktoprectrgbcalculatetask.h"
#include "kivdesktopcapturerrectdata.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace KivDesktopCapturer {

// One colour pass of desktop capture per grabbed frame: every capture rectangle that lies wholly
// on a grabbed screen is computed as a work item of the capturer's thread pool, and the items'
// colours are merged per light. A pass that produced colours ends in taskFinished(); the
// capturer then takes them with takeFinishedPass().
class DesktopRgbCalculateTask : public QThread
{
    Q_OBJECT

public:
    explicit DesktopRgbCalculateTask(int taskId, QObject *parent = nullptr,
                                     QThreadPool *pool = QThreadPool::globalInstance());
    ~DesktopRgbCalculateTask() override;

    int taskId() const { return id; }
    bool isIdle() const { return idle.load(); }
    // Age of the pass under way (or of the last one).
    qint64 passElapsed() const { return passTimer.elapsed(); }

    // Replaces the capture rectangles with the serialised list; false when it does not parse or
    // holds no rectangle.
    bool setPassRects(const QByteArray &bytes);
    // In name order, the rectangles that colour at least one segment.
    QList<QRect> activeRects();

    // The colours and light records of the latest finished pass that has not been taken yet;
    // false when there is none.
    bool takeFinishedPass(CaptureCommands &commands, LightRecords &records);

signals:
    void taskFinished();

public slots:
    // Starts a pass on an idle task with copies of the images; a busy task ignores the call.
    void startNewTask(const LightRecords &records, const QList<ScreenImgInfo *> &images);

protected:
    void run() override;

private:
    const int id;
    QThreadPool *const pool;
    std::atomic<bool> idle{true};
    QElapsedTimer passTimer;

    // Held by a pass throughout.
    QMutex mutex;
    LightRecords passTopology;
    CaptureCommands passCommands;
    QList<ScreenImgInfo> passImages;
    Tavrimel::KivDesktopCapturerRectDataList passRects;

    QMutex finishedMutex;
    bool hasFinishedPass = false;
    CaptureCommands finishedCommands;
    LightRecords finishedTopology;
};

} // namespace KivDesktopCapturer
