#pragma once

#include "kivapppowernotifier.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>

#include <memory>

struct xcb_connection_t;
class QDBusPendingCallWatcher;

namespace TavrimelApp {

// logind on the system bus: PrepareForSleep (true before a suspend, false after the resume), the
// lid from the manager's LidClosed property (read once at start, then its PropertiesChanged) and
// a "delay" sleep lock. Without a bus, without the lid or without the lock, that part is skipped
// and logged once per process; the rest works.
class KivAppLogindPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    explicit KivAppLogindPowerNotifier(const QDBusConnection &bus = QDBusConnection::systemBus());

    bool isListening() const { return m_listening; }
    bool holdsSleepDelay() const { return m_sleepDelay.isValid(); }

    void takeSleepDelay() override;
    void releaseSleepDelay() override;

signals:
    // The answer to a take has come (held or refused); for tests.
    void sleepDelayAnswered(bool held);

private slots:
    void onPrepareForSleep(bool start);
    void onPropertiesChanged(const QString &interfaceName, const QVariantMap &changed, const QStringList &invalidated);

private:
    void readLid();
    void onLidRead(QDBusPendingCallWatcher *call);
    void onSleepDelayAnswer(QDBusPendingCallWatcher *call);
    void sendLid(bool closed);

    QDBusConnection m_bus;
    bool m_listening = false;
    // A take is on its way; whether its lock is still wanted when it comes.
    bool m_takePending = false;
    bool m_sleepDelayWanted = false;
    QDBusUnixFileDescriptor m_sleepDelay;
};

// The display's power level as the X server's DPMS keeps it.
enum class KivAppDisplayLevel
{
    On,
    Standby,
    Suspend,
    Off,
};

// Reads the display's power level.
class IKivAppDisplayLevelReader
{
public:
    virtual ~IKivAppDisplayLevelReader() = default;
    // False, with the reason, when there is no level to read (no X server, no DPMS, the
    // connection lost); the caller then stops asking.
    virtual bool readLevel(KivAppDisplayLevel &level, QString &error) = 0;
};

// DPMS over a connection of its own to the X server of $DISPLAY.
class KivAppDpmsLevelReader : public IKivAppDisplayLevelReader
{
public:
    KivAppDpmsLevelReader();
    ~KivAppDpmsLevelReader() override;
    KivAppDpmsLevelReader(const KivAppDpmsLevelReader &) = delete;
    KivAppDpmsLevelReader &operator=(const KivAppDpmsLevelReader &) = delete;

    bool readLevel(KivAppDisplayLevel &level, QString &error) override;

private:
    xcb_connection_t *m_connection = nullptr;
    QString m_missing;
};

// The display's state from the DPMS level (read on checkNow) and the session's screen saver
// (org.freedesktop.ScreenSaver's ActiveChanged on the session bus): off while the screen saver
// runs or DPMS is at Suspend or Off, dimmed at Standby, else on. The first known state and
// every change are sent. A missing source is skipped and logged once per process.
class KivAppDisplayPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    KivAppDisplayPowerNotifier(const QDBusConnection &sessionBus, std::unique_ptr<IKivAppDisplayLevelReader> levelReader);
    ~KivAppDisplayPowerNotifier() override;

    void checkNow() override;

    bool readsLevel() const { return bool(m_levelReader); }
    bool watchesScreenSaver() const { return m_watchingScreenSaver; }

signals:
    // The screen saver's first answer has come (or it is known to be missing); for tests.
    void screenSaverAnswered(bool present);

private slots:
    void onScreenSaverActiveChanged(bool active);

private:
    void onScreenSaverRead(QDBusPendingCallWatcher *call);
    void sendState();

    QDBusConnection m_sessionBus;
    std::unique_ptr<IKivAppDisplayLevelReader> m_levelReader;
    bool m_watchingScreenSaver = false;
    bool m_screenSaverKnown = false;
    bool m_screenSaverActive = false;
    bool m_levelKnown = false;
    KivAppDisplayLevel m_level = KivAppDisplayLevel::On;
    // The state last sent; -1 before the first.
    int m_sentEvent = -1;
};

// The program's notifier on Linux: logind for suspend, resume, the lid and the sleep lock, which
// it takes at once; DPMS and the screen saver for the display.
class KivAppLinuxPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    KivAppLinuxPowerNotifier(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                             std::unique_ptr<IKivAppDisplayLevelReader> levelReader);

    void checkNow() override;
    void takeSleepDelay() override;
    void releaseSleepDelay() override;

    KivAppLogindPowerNotifier *logind() const { return m_logind; }
    KivAppDisplayPowerNotifier *display() const { return m_display; }

private:
    KivAppLogindPowerNotifier *m_logind;
    KivAppDisplayPowerNotifier *m_display;
};

} // namespace TavrimelApp
