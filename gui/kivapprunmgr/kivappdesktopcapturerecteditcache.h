#pragma once

#include "kivappdesktopcapturerscreendata.h"
#include "socket/streammessagereader.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

namespace KivQtCommonLib {
struct KivDesktopRectTemplate;
}

namespace TavrimelApp {

// The user's desktop-capture settings per screen, as edited and as last committed, the lights
// switched on for desktop capture, the capture speed, and the screens the capture program
// reports. Geometry here is always percent of a screen. Used on the GUI thread.
class KivAppDesktopCaptureRectEditCache : public QObject
{
    Q_OBJECT

public:
    // Light id -> segment indexes, or rectangle name -> segment indexes of one light.
    using StripMap = QMap<QString, QList<int>>;
    using ScreenDataMap = QMap<int, KivAppDesktopCapturerScreenData *>;

    // A screen-list message is at most this long; the capture program reports at most this
    // many screens.
    static constexpr int MaxScreenInfoBytes = 64 * 1024;
    static constexpr int MaxScreenCount = 16;
    // A screen's position and size each lie within this many pixels.
    static constexpr int MaxScreenCoordinate = 65535;

    KivAppDesktopCaptureRectEditCache();
    ~KivAppDesktopCaptureRectEditCache() override;

    void ensureScreenData(int screenIndex);
    // Null when the screen has no data yet.
    KivAppDesktopCapturerScreenData *screenData(int screenIndex) const;
    KivAppDesktopCapturerScreenData *currentScreenData() const { return screenData(m_currentScreenIndex); }
    // The indexes of every screen with data, ascending.
    QList<int> screenIndexes() const;
    int getCurrentScreenIndex() const { return m_currentScreenIndex; }
    void setCurrentScreenIndex(int screenIndex) { m_currentScreenIndex = screenIndex; }
    int getMainScreenIndex() const { return m_mainScreenIndex; }
    QList<QRect> getScreenRects() const;
    // A screen list has arrived from the capture program.
    bool hasScreenInfos() const;

    int getCaptureSpeed() const { return m_captureSpeed; }
    // Keeps only 1, 2 or 3.
    void setCaptureSpeed(int speed);

    bool isDeviceEnabled(const QString &deviceId) const { return m_enabledDeviceIds.contains(deviceId); }
    void setDeviceEnabled(const QString &deviceId, bool enabled);
    QStringList enabledDeviceIds() const { return m_enabledDeviceIds; }

    // The rectangles of each reported screen's selected template, screens ascending, names in order.
    QList<Tavrimel::KivDesktopCapturerRectData *> selectedRectDataList() const;
    // The same for one screen; empty when the screen is not reported or has no template.
    QList<Tavrimel::KivDesktopCapturerRectData *> selectedRectDataOfScreen(int screenIndex) const;

    // Rectangle name -> the light's valid segments on the selected templates of reported screens.
    bool getDeviceRefRects(const QString &deviceId, StripMap &rects) const;
    bool isDeviceRefRect(const QString &deviceId) const;
    // Light id -> segments of the enabled lights on the first screen whose template has the name.
    bool getRectRefDevices(const QString &rectName, StripMap &devices) const;
    // How many known lights take colour from the rectangle.
    int rectDeviceCount(const QString &rectName) const;

    // Moves the segments into the named rectangles of the current screen and out of every
    // other rectangle of every screen; segments not mentioned stay where they are.
    void setDeviceRefRectValue(const QString &deviceId, const StripMap &refs);
    void setDeviceRefRectValue(const QString &deviceId, const QList<int> &stripNums, const QString &rectName);
    void removeDevice(const QString &deviceId);

    bool isChanged() const;
    bool isEmpty() const;

    // Puts the lights of rectangles in the older absolute list onto the main screen's template.
    void applyRunRectDevices(const QMap<QString, Tavrimel::KivDesktopCapturerRectData *> &runRects);
    void enableReferencedDevices();

    QByteArray saveToLocal() const;
    bool parseFromProtoData(const QByteArray &bytes);

signals:
    void rectHoverStateChanged(const QString &rectName, bool hovered);
    void rectCheckStateChanged(const QString &rectName, bool checked);
    void rectRefDeviceChanged();
    void saveCache();
    void screenRectChanged();

public slots:
    void rollBackCache();
    void onSaveCache();
    // One read of the screen-list socket: the hex text of each list ended by "\r\n", in reads
    // cut or joined anywhere (a busy reader finds several lists in one read); whole lists are
    // taken in order.
    void onReciveScreenInfoSocketData(const QByteArray &bytes);
    // A new connection to the capture program: what the last one left unended is no list.
    void startScreenInfoStream();

private:
    static void replaceWithCopies(ScreenDataMap &target, const ScreenDataMap &source);
    QList<Tavrimel::KivDesktopCapturerRectData *> selectedRectsLocked(int screenIndex, int screenCount) const;
    int screenCount() const;
    void applyScreenInfoMessage(const QByteArray &hexText);
    bool isKnownValidDevice(const QString &deviceId, const QList<int> &stripNums) const;

    ScreenDataMap m_screenDataMap;
    ScreenDataMap m_savedScreenDataMap;
    QStringList m_enabledDeviceIds;
    QStringList m_savedEnabledDeviceIds;
    QMap<QString, KivQtCommonLib::KivDesktopRectTemplate> m_rectTemplates;
    QList<QRect> m_screenRects;
    int m_mainScreenIndex = 0;
    int m_currentScreenIndex = 0;
    bool m_screenInfoReceived = false;
    KivQtCommonLib::StreamMessageReader m_screenInfoReader{MaxScreenInfoBytes};
    int m_captureSpeed = Tavrimel::CaptureSpeedModerate;
    mutable QMutex m_screenRectsMutex;
    // Taken before m_screenRectsMutex where both are held.
    mutable QMutex m_screenDataMutex;
};

} // namespace TavrimelApp
