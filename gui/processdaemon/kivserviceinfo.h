#pragma once

#include "processdaemon/kivprocessinfo.h"

#include <QString>

// One supervised service of the process list.
struct KivServiceInfo
{
    // Key of the list and of the service manager.
    QString serviceName;
    // Installed as the service name when empty.
    QString displayName;
    QString description;
    // The service's program: heartbeat name, executable, pid while running, limits (no CPU limit).
    // Copied without its pid, as every process record.
    KivProcessInfo process;
};
