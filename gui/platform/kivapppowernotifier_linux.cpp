#include "kivapppowernotifier_linux.h"

#include "kivqtlogger.h"

#include <QDBusError>

#include <atomic>

namespace TavrimelApp {

namespace {

const QString LogindService = QStringLiteral("org.freedesktop.login1");
const QString LogindPath = QStringLiteral("/org/freedesktop/login1");
const QString LogindManager = QStringLiteral("org.freedesktop.login1.Manager");

std::atomic<bool> s_missingBusLogged{false};
KivAppPowerNotifierFactory s_factory;

} // namespace

KivAppLogindPowerNotifier::KivAppLogindPowerNotifier(const QDBusConnection &bus)
{
    qRegisterMetaType<KivAppPowerEvent>();
    QDBusConnection connection(bus);
    if (connection.isConnected())
        m_listening = connection.connect(LogindService, LogindPath, LogindManager, QStringLiteral("PrepareForSleep"),
                                         this, SLOT(onPrepareForSleep(bool)));
    if (!m_listening && !s_missingBusLogged.exchange(true))
        KIV_LOG_WARN(QStringLiteral("power notifications: no system bus (%1), suspend and resume go unnoticed")
                         .arg(connection.lastError().message()));
}

void KivAppLogindPowerNotifier::onPrepareForSleep(bool start)
{
    emit powerEvent(start ? KivAppPowerEvent::Suspend : KivAppPowerEvent::Resume);
}

std::unique_ptr<IKivAppPowerNotifier> createAppPowerNotifier()
{
    if (s_factory)
        return s_factory();
    return std::make_unique<KivAppLogindPowerNotifier>();
}

void setAppPowerNotifierFactory(const KivAppPowerNotifierFactory &factory)
{
    s_factory = factory;
}

} // namespace TavrimelApp
