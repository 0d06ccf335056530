#pragma once

#include "processdaemon/kivprocessinfo.h"

// Figures of one supervised process against the limits of its entry.
struct KivResourceFigures
{
    qint64 memory = 0;
    qint64 handleCount = 0;
    qint64 threadCount = 0;
};

// True when the memory, handle or thread figure exceeds its limit (limits of 0 or less are
// off; a figure equal to its limit is within it). Logs the first exceeded limit as
// "<kind>[<name>] current ... need restart".
bool exceedsResourceLimits(const QString &kind, const QString &name, const KivProcessInfo &limits,
                           const KivResourceFigures &figures);
