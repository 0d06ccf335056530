#pragma once

#include "kivapppowernotifier.h"

#include <QDBusConnection>

namespace TavrimelApp {

// logind's PrepareForSleep on the system bus: true before a suspend, false after the resume.
// Displays and lids have no source here. Without a bus there are no events; that is logged
// once per process.
class KivAppLogindPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    explicit KivAppLogindPowerNotifier(const QDBusConnection &bus = QDBusConnection::systemBus());

    bool isListening() const { return m_listening; }

private slots:
    void onPrepareForSleep(bool start);

private:
    bool m_listening = false;
};

} // namespace TavrimelApp
