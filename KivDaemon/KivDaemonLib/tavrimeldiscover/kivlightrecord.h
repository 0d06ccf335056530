#pragma once

#include "tavrimellightinfo.h"

#include <QMutex>

#include <functional>
#include <utility>

namespace KivDaemonLib {

// One light's record, shared by its UDP and TCP sessions: read as a copy, changed in one call,
// so that no caller ever holds its lock.
class KivLightRecord
{
public:
    KivLightRecord() = default;
    KivLightRecord(const KivLightRecord &) = delete;
    KivLightRecord &operator=(const KivLightRecord &) = delete;

    Tavrimel::TavrimelInfo snapshot() const;
    // Runs `change` on the record under its lock; `change` must not wait or call back into it.
    void update(const std::function<void(Tavrimel::TavrimelInfo &)> &change);
    // Reads a part of the record without copying it all; the same rules as update.
    template <typename Reader>
    auto read(Reader reader) const -> decltype(reader(std::declval<const Tavrimel::TavrimelInfo &>()))
    {
        QMutexLocker locker(&mutex);
        return reader(info);
    }

private:
    mutable QMutex mutex;
    Tavrimel::TavrimelInfo info;
};

} // namespace KivDaemonLib
