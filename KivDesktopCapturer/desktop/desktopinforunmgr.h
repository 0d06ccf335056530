#pragma once

#include "desktop/platform/displaysystem.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QRect>
#include <QRectF>

#include <memory>

namespace KivDesktopCapturer {

// The screen watcher: learns the screens at its first pass and again every `checkPasses` × 50 ms
// (its thread sleeps between), keeps their rectangles in screen-index order with the main screen's index, and
// emits screenChanged() once, and stops, when the screens differ from what it learnt first.
class DesktopInfoRunMgr : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    static constexpr int DefaultCheckPasses = 101;
    static constexpr int PassSleepMs = 50;

    // Without a display system it watches the system's own (create it on the GUI thread then).
    explicit DesktopInfoRunMgr(QObject *parent = nullptr, std::unique_ptr<DisplaySystem> display = nullptr,
                               int checkPasses = DefaultCheckPasses);
    ~DesktopInfoRunMgr() override;

    // The lower-case hex text of the serialised screen list; the KIV_SCREENINFOS socket ends
    // each with "\r\n", since a busy reader gets several writes in one read.
    bool writeScreenInfosToMemory(QByteArray &out) const;

    QList<QRect> screenRects() const;
    int mainScreenIndex() const;

signals:
    void screenChanged();

protected:
    void onRunningElapsed(int *sleepMs) override;

private:
    // What a check learns; committed only when nothing changed.
    struct ScreenState
    {
        QList<QRect> rects;
        int mainIndex = 0;
    };

    // True on a change.
    bool checkScreens();
    bool walkDisplayDevices(ScreenState &state, const QRect &primary, bool &walkAgrees);
    bool walkQtScreens(ScreenState &state, const QtScreenList &qt, const QRect &primary);
    bool isChangedEntry(const ScreenState &state, int index, const QRect &rect) const;

    const std::unique_ptr<DisplaySystem> display;
    const int checkPasses;

    mutable QMutex stateLock;
    QList<QRect> rects;
    int mainIndex = 0;

    // Touched by the watcher's thread only.
    int monitorCount = 0;
    QRectF systemScreenGeometry;
    bool useWindowsApi = true;
    bool firstCheck = true;
};

} // namespace KivDesktopCapturer
