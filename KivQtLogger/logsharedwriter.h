#pragma once

#include "logwriterbase.h"

namespace QtLog {

// The shared daily log that several processes append to; the file is opened and closed for
// every batch, so nothing else coordinates the writers.
class LogSharedWriter : public LogWriterBase
{
public:
    explicit LogSharedWriter(const SharedLoggerConfig &config);
    ~LogSharedWriter() override;

    static QString formatLine(const LogRecord &record);

protected:
    void run() override;
    QString lineFor(const LogRecord &record) const override { return formatLine(record); }

private:
    QString chooseLogFile(const QString &current) const;
    void writeBatch(const QVector<LogRecord> &batch);

    QString m_current; // writer thread only
};

} // namespace QtLog
