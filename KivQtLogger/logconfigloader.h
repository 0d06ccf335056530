#pragma once

#include "kivlogger_export.h"
#include "logrecord.h"

class QDomElement;

namespace QtLog {

// Reads "Logger.config": the Logger element of one logger (or the "default" one) and the
// SharedLogger element. Built, loaded, copied out and thrown away.
class KIVLOGGER_EXPORT LogConfigLoader
{
public:
    LogConfigLoader(const QString &configDir, const QString &loggerName, const QString &subFolder);
    virtual ~LogConfigLoader() = default;

    bool load();
    LoggerConfig loggerConfig() const { return m_loggerConfig; }
    SharedLoggerConfig sharedLoggerConfig() const { return m_sharedConfig; }

    static int parseLevel(const QString &value);
    // A leading "../" is taken relative to the configuration folder; anything else stays as it is.
    static QString resolvePath(const QString &configDir, const QString &value);

private:
    void readLogger(const QDomElement &element);
    void readSharedLogger(const QDomElement &element);

    LoggerConfig m_loggerConfig;
    SharedLoggerConfig m_sharedConfig;
    QString m_loggerName;
    QString m_configDir;
    QString m_subFolder;
};

} // namespace QtLog
