#pragma once

#include "kivdaemonlib.h"

#include <QObject>

namespace KivDaemonLib {

// Events of the library that its host acts on. Emitted on the library's own threads: connect
// them queued to a thread of the host.
class KIVDAEMONLIB_EXPORT KivDaemonEvents : public QObject
{
    Q_OBJECT

public:
    static KivDaemonEvents *instance();

signals:
    // A light session could bind its socket on no port at all.
    void socketError();

private:
    KivDaemonEvents() = default;
};

} // namespace KivDaemonLib
