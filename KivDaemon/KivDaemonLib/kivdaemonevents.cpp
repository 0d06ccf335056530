/*
 * Holds the process-wide event object, built on the first instance call.
 */
#include "kivdaemonevents.h"

namespace KivDaemonLib {

KivDaemonEvents *KivDaemonEvents::instance()
{
    static KivDaemonEvents events;
    return &events;
}

} // namespace KivDaemonLib
