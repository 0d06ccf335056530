#pragma once

#include "logwriterbase.h"

namespace QtLog {

// The process's own log: one growing file, reused on a later run of the same day while it is
// below its size limit, rolled over to a new time-named file when full.
class LogWriter : public LogWriterBase
{
public:
    explicit LogWriter(const LoggerConfig &config);
    ~LogWriter() override;

    static QString formatLine(const LogRecord &record);

protected:
    void run() override;
    QString lineFor(const LogRecord &record) const override { return formatLine(record); }

private:
    QString chooseLogFile(bool reuse) const;
    // Opens a fresh file when the current one is closed or full; false when that fails.
    bool ensureWritableFile(QFile &file, QTextStream &stream);
};

} // namespace QtLog
