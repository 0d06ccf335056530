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

// A service entry that could not run as a service, since the service manager could not be used.
struct KivUnservedService
{
    KivServiceInfo service;
    // What could not be used (the service manager's file).
    QString managerPath;
    // True: its program is to run as a child for this start instead; false: a copy of its program
    // started before still runs, and is left alone.
    bool runsAsChild = false;
};
