/*
 * Turns signals and answers from logind, the session's screen saver and the X server's DPMS into
 * one stream of powerEvent signals. KivAppLinuxPowerNotifier owns a logind part and a display part
 * and passes their events on; the D-Bus parts run on signals and asynchronous calls, while DPMS is
 * read only when checkNow is called. A source that is missing is logged once and left out, and the
 * others go on. createAppPowerNotifier builds this set, or whatever an installed factory returns,
 * and remembers it for activeAppPowerNotifier without owning it.
 */
#include "kivapppowernotifier_linux.h"

#include "kivqtlogger.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>

namespace TavrimelApp {

namespace {

const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString LogindPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString LidClosedProperty = QStringLiteral("LidClosed");
// Serves as both the service name and the interface name in the calls below.
const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// Each missing source is said once per process, however many passes the program makes.
std::atomic<bool> s_noSystemBusLogged{false};
std::atomic<bool> s_noLidLogged{false};
// Shared by two messages, a bus without descriptor passing and a refused lock: whichever comes
// first silences the other.
std::atomic<bool> s_noSleepDelayLogged{false};
std::atomic<bool> s_noSessionBusLogged{false};
std::atomic<bool> s_noScreenSaverLogged{false};
std::atomic<bool> s_noDisplayLevelLogged{false};

void logMissingOnce(std::atomic<bool> &logged, const QString &text)
{
    // exchange returns the old value, so only the first caller sees false and logs, even if two
    // threads get here together.
    if (!logged.exchange(true))
        KIV_LOG_WARN(QStringLiteral("power notifications: %1").arg(text));
}

KivAppPowerNotifierFactory s_factory;
// A QPointer turns null by itself when the notifier is destroyed, so its owner need not report
// that.
QPointer<IKivAppPowerNotifier> s_active;

} // namespace

KivAppLogindPowerNotifier::KivAppLogindPowerNotifier(const QDBusConnection &bus) : m_bus(bus)
{
    // Registration lets the enum travel through queued connections.
    qRegisterMetaType<KivAppPowerEvent>();
    if (m_bus.isConnected()) {
        // Only this subscription decides m_listening, and without it neither the lid nor the sleep
        // lock is tried. SLOT names are matched as text at run time, so renaming a slot or
        // changing its parameters still compiles but breaks the connection.
        m_listening = m_bus.connect(LogindService, LogindPath, LogindManager, QStringLiteral("PrepareForSleep"), this,
                                    SLOT(onPrepareForSleep(bool)));
        m_bus.connect(LogindService, LogindPath, PropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    }
    if (!m_listening) {
        logMissingOnce(s_noSystemBusLogged,
                       QStringLiteral("no system bus (%1), suspend, resume and the lid go unnoticed")
                           .arg(m_bus.lastError().message()));
        return;
    }
    // The subscription comes before the first read, so a lid change between the two is not lost.
    readLid();
}

void KivAppLogindPowerNotifier::onPrepareForSleep(bool start)
{
    emit powerEvent(start ? KivAppPowerEvent::Suspend : KivAppPowerEvent::Resume);
}

void KivAppLogindPowerNotifier::onPropertiesChanged(const QString &interfaceName, const QVariantMap &changed,
                                                    const QStringList &invalidated)
{
    // PropertiesChanged arrives for any interface of the object at this path, and the property
    // name alone does not say whose it is.
    if (interfaceName != LogindManager)
        return;
    // A property missing from the map gives an invalid QVariant, which is not a Bool. It may then
    // be listed as invalidated, meaning changed but sent without its value, and has to be fetched.
    const QVariant lid = changed.value(LidClosedProperty);
    if (lid.userType() == QMetaType::Bool)
        sendLid(lid.toBool());
    else if (invalidated.contains(LidClosedProperty))
        readLid();
}

void KivAppLogindPowerNotifier::readLid()
{
    QDBusMessage get = QDBusMessage::createMethodCall(LogindService, LogindPath, PropertiesInterface, QStringLiteral("Get"));
    get << LogindManager << LidClosedProperty;
    // Asynchronous, so the GUI thread does not wait for logind, and the answer comes through the
    // event loop after the creator had a chance to connect to powerEvent. As a child of this
    // object the watcher goes with it, and no answer reaches a dead notifier.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &KivAppLogindPowerNotifier::onLidRead);
}

void KivAppLogindPowerNotifier::onLidRead(QDBusPendingCallWatcher *call)
{
    // The watcher is still emitting finished, so it must not be deleted directly here.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // Get wraps the property in a D-Bus variant; the bool is inside it.
    const QVariant lid = reply.isValid() ? reply.value().variant() : QVariant();
    if (lid.userType() != QMetaType::Bool) {
        logMissingOnce(s_noLidLogged, QStringLiteral("no lid state from logind (%1)")
                                          .arg(reply.isError() ? reply.error().message() : QStringLiteral("not a bool")));
        return;
    }
    sendLid(lid.toBool());
}

void KivAppLogindPowerNotifier::sendLid(bool closed)
{
    // Nothing is remembered here, unlike in sendState: a repeated lid state is sent again.
    emit powerEvent(closed ? KivAppPowerEvent::LidClosed : KivAppPowerEvent::LidOpen);
}

void KivAppLogindPowerNotifier::takeSleepDelay()
{
    // Set before the early return, so that take, release, take during one pending call ends with
    // the lock wanted: the second take sends nothing, and the first answer is kept.
    m_sleepDelayWanted = true;
    if (!m_listening || m_takePending || holdsSleepDelay())
        return;
    // logind hands the lock over as a file descriptor, so a bus that cannot pass one cannot give
    // it.
    if (!(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing)) {
        logMissingOnce(s_noSleepDelayLogged, QStringLiteral("no sleep delay lock: the system bus passes no file descriptors"));
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(LogindService, LogindPath, LogindManager, QStringLiteral("Inhibit"));
    // Inhibit takes, in this order, what is held up, who asks, why, and the mode. "delay" only
    // postpones the sleep for a limited time, where "block" would forbid it.
    inhibit << QStringLiteral("sleep") << QStringLiteral("Tavrimel Hub")
            << QStringLiteral("lets go of its lights before the machine sleeps") << QStringLiteral("delay");
    m_takePending = true;
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(inhibit), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &KivAppLogindPowerNotifier::onSleepDelayAnswer);
}

void KivAppLogindPowerNotifier::onSleepDelayAnswer(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // Cleared before the answer is judged, so after a refusal a later takeSleepDelay asks again.
    m_takePending = false;
    const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *call;
    if (!reply.isValid() || !reply.value().isValid()) {
        logMissingOnce(s_noSleepDelayLogged, QStringLiteral("no sleep delay lock from logind (%1)")
                                                 .arg(reply.isError() ? reply.error().message()
                                                                      : QStringLiteral("no descriptor")));
        emit sleepDelayAnswered(false);
        return;
    }
    // A release that came while the answer was on its way lets the lock go at once (the reply's
    // descriptor closes with it).
    if (m_sleepDelayWanted) {
        // The lock lasts as long as its descriptor is open; keeping the value keeps it open after
        // the reply is gone.
        m_sleepDelay = reply.value();
        KIV_LOG_INFO(QStringLiteral("power notifications: sleep delay lock taken"));
    }
    // False here means that logind granted the lock but a release had already come.
    emit sleepDelayAnswered(m_sleepDelayWanted);
}

void KivAppLogindPowerNotifier::releaseSleepDelay()
{
    // Cleared even when nothing is held, so that a take still on its way is dropped when it is
    // answered.
    m_sleepDelayWanted = false;
    if (!holdsSleepDelay())
        return;
    // Putting an empty descriptor in its place closes the held one, which is how logind learns
    // that the sleep may go on.
    m_sleepDelay = QDBusUnixFileDescriptor();
    KIV_LOG_INFO(QStringLiteral("power notifications: sleep delay lock released"));
}

KivAppDpmsLevelReader::KivAppDpmsLevelReader()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect does not return null on failure; the connection it returns carries the error and
    // still has to be disconnected.
    if (xcb_connection_has_error(connection)) {
        m_missing = QStringLiteral("no X server");
        xcb_disconnect(connection);
        return;
    }
    // The extension data belongs to the connection and must not be freed, unlike the replies. It
    // is checked first because a request for an absent extension would put the connection into an
    // error state.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_dpms_id);
    xcb_dpms_capable_reply_t *capable =
        extension && extension->present ? xcb_dpms_capable_reply(connection, xcb_dpms_capable(connection), nullptr)
                                        : nullptr;
    const bool usable = capable && capable->capable;
    std::free(capable);
    if (!usable) {
        m_missing = QStringLiteral("the X server has no DPMS");
        xcb_disconnect(connection);
        return;
    }
    // Set only once DPMS is known to be usable: a null m_connection means there is no level to
    // read, and m_missing says why.
    m_connection = connection;
}

KivAppDpmsLevelReader::~KivAppDpmsLevelReader()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool KivAppDpmsLevelReader::readLevel(KivAppDisplayLevel &level, QString &error)
{
    if (!m_connection) {
        error = m_missing;
        return false;
    }
    // Sends the request and waits for its answer, so each call costs the caller a round trip to
    // the X server.
    xcb_dpms_info_reply_t *info = xcb_dpms_info_reply(m_connection, xcb_dpms_info(m_connection), nullptr);
    if (!info) {
        error = QStringLiteral("the X server did not answer for DPMS");
        // The connection is given up for good, and later calls return the same reason from
        // m_missing.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_missing = error;
        return false;
    }
    // state tells whether DPMS is enabled. While it is disabled the display counts as on, whatever
    // power_level says.
    const int powerLevel = info->state ? int(info->power_level) : int(XCB_DPMS_DPMS_MODE_ON);
    switch (powerLevel) {
    case XCB_DPMS_DPMS_MODE_STANDBY:
        level = KivAppDisplayLevel::Standby;
        break;
    case XCB_DPMS_DPMS_MODE_SUSPEND:
        level = KivAppDisplayLevel::Suspend;
        break;
    case XCB_DPMS_DPMS_MODE_OFF:
        level = KivAppDisplayLevel::Off;
        break;
    default:
        level = KivAppDisplayLevel::On;
        break;
    }
    std::free(info);
    return true;
}

KivAppDisplayPowerNotifier::KivAppDisplayPowerNotifier(const QDBusConnection &sessionBus,
                                                       std::unique_ptr<IKivAppDisplayLevelReader> levelReader)
    : m_sessionBus(sessionBus), m_levelReader(std::move(levelReader))
{
    qRegisterMetaType<KivAppPowerEvent>();
    // Subscribes before asking GetActive, so a change between the two is not missed. If this
    // fails, checkNow can still report the DPMS level.
    if (m_sessionBus.isConnected())
        m_watchingScreenSaver = m_sessionBus.connect(ScreenSaverService, ScreenSaverPath, ScreenSaverService,
                                                     QStringLiteral("ActiveChanged"), this,
                                                     SLOT(onScreenSaverActiveChanged(bool)));
    if (!m_watchingScreenSaver) {
        logMissingOnce(s_noSessionBusLogged, QStringLiteral("no session bus (%1), the screen saver goes unnoticed")
                                                 .arg(m_sessionBus.lastError().message()));
        return;
    }
    const QDBusMessage getActive =
        QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService, QStringLiteral("GetActive"));
    auto *call = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(getActive), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &KivAppDisplayPowerNotifier::onScreenSaverRead);
}

KivAppDisplayPowerNotifier::~KivAppDisplayPowerNotifier() = default;

void KivAppDisplayPowerNotifier::checkNow()
{
    if (!m_levelReader)
        return;
    KivAppDisplayLevel level = KivAppDisplayLevel::On;
    QString error;
    if (!m_levelReader->readLevel(level, error)) {
        logMissingOnce(s_noDisplayLevelLogged,
                       QStringLiteral("no display power level (%1), DPMS goes unnoticed").arg(error));
        // A reader that failed once is not asked again, so the check timer does not repeat a
        // useless request.
        m_levelReader.reset();
        return;
    }
    m_levelKnown = true;
    m_level = level;
    sendState();
}

void KivAppDisplayPowerNotifier::onScreenSaverRead(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    const QDBusPendingReply<bool> reply = *call;
    if (!reply.isValid()) {
        logMissingOnce(s_noScreenSaverLogged,
                       QStringLiteral("no screen saver on the session bus (%1)").arg(reply.error().message()));
        emit screenSaverAnswered(false);
        return;
    }
    // The first answer takes the same way as a later change, so both are stored and compared
    // alike.
    onScreenSaverActiveChanged(reply.value());
    emit screenSaverAnswered(true);
}

void KivAppDisplayPowerNotifier::onScreenSaverActiveChanged(bool active)
{
    m_screenSaverKnown = true;
    m_screenSaverActive = active;
    sendState();
}

void KivAppDisplayPowerNotifier::sendState()
{
    // One known source is enough: the other counts with its initial value, display on or screen
    // saver inactive.
    if (!m_levelKnown && !m_screenSaverKnown)
        return;
    KivAppPowerEvent event = KivAppPowerEvent::DisplayOn;
    // The screen saver outranks the level. At Standby with no saver the result is DisplayDimmed;
    // when the saver starts it becomes DisplayOff, and when it stops DisplayDimmed is sent again.
    // Going from Suspend to Off sends nothing new, as both give DisplayOff.
    if (m_screenSaverActive || m_level == KivAppDisplayLevel::Suspend || m_level == KivAppDisplayLevel::Off)
        event = KivAppPowerEvent::DisplayOff;
    else if (m_level == KivAppDisplayLevel::Standby)
        event = KivAppPowerEvent::DisplayDimmed;
    if (int(event) == m_sentEvent)
        return;
    // Stored before the emit, so a receiver that calls checkNow from its slot does not get the
    // same event again. The initial -1 equals no enum value, so the first state goes out.
    m_sentEvent = int(event);
    emit powerEvent(event);
}

KivAppLinuxPowerNotifier::KivAppLinuxPowerNotifier(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                                                   std::unique_ptr<IKivAppDisplayLevelReader> levelReader)
    : m_logind(new KivAppLogindPowerNotifier(systemBus)),
      m_display(new KivAppDisplayPowerNotifier(sessionBus, std::move(levelReader)))
{
    // From here on the QObject tree owns both parts, so the raw members must not be deleted by
    // hand.
    m_logind->setParent(this);
    m_display->setParent(this);
    connect(m_logind, &IKivAppPowerNotifier::powerEvent, this, &IKivAppPowerNotifier::powerEvent);
    connect(m_display, &IKivAppPowerNotifier::powerEvent, this, &IKivAppPowerNotifier::powerEvent);
    m_logind->takeSleepDelay();
}

void KivAppLinuxPowerNotifier::checkNow()
{
    // Only the display needs asking; logind announces its changes by signals.
    m_display->checkNow();
}

void KivAppLinuxPowerNotifier::takeSleepDelay()
{
    m_logind->takeSleepDelay();
}

void KivAppLinuxPowerNotifier::releaseSleepDelay()
{
    m_logind->releaseSleepDelay();
}

std::unique_ptr<IKivAppPowerNotifier> createAppPowerNotifier()
{
    std::unique_ptr<IKivAppPowerNotifier> notifier;
    if (s_factory)
        notifier = s_factory();
    else
        notifier = std::make_unique<KivAppLinuxPowerNotifier>(QDBusConnection::systemBus(), QDBusConnection::sessionBus(),
                                                              std::make_unique<KivAppDpmsLevelReader>());
    // A second call moves the pointer to the newer notifier, even while the older one lives.
    s_active = notifier.get();
    return notifier;
}

void setAppPowerNotifierFactory(const KivAppPowerNotifierFactory &factory)
{
    // Takes effect at the next createAppPowerNotifier; a notifier already made stays as it is.
    s_factory = factory;
}

IKivAppPowerNotifier *activeAppPowerNotifier()
{
    return s_active.data();
}

} // namespace TavrimelApp
