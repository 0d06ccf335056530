#include "kivqtlogger.h"

bool CreateLoggerInstance(const QString &, const QString &, QtLog::IQtLoggerEx *, const QString &)
{
    return false;
}

QtLog::IQtLogger *GetLoggerInstance() { return nullptr; }

void DisposeLoggerInstance() {}
