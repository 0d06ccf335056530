/*
 * Guards one light's record with a mutex: snapshots are copied, and changes run, while the lock is
 * held.
 */
#include "kivlightrecord.h"

#include <QMutexLocker>

namespace KivDaemonLib {

Tavrimel::TavrimelInfo KivLightRecord::snapshot() const
{
    QMutexLocker locker(&mutex);
    return info;
}

void KivLightRecord::update(const std::function<void(Tavrimel::TavrimelInfo &)> &change)
{
    QMutexLocker locker(&mutex);
    change(info);
}

} // namespace KivDaemonLib
