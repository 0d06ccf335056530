#pragma once

#include "kivqtlogger.h"
#include "logrecord.h"

#include <QObject>

class QFileSystemWatcher;
class QThread;

// Re-reads the levels from "Logger.config" when "VeskLogger.config" is touched, on a thread of
// its own, and hands changed levels to the logger.
class ConfigFileWatcher : public QObject
{
    Q_OBJECT
public:
    ConfigFileWatcher(QtLog::IVeskLevelChange *target, const QString &configDir, const QtLog::LoggerConfig &loggerConfig,
                      const QtLog::SharedLoggerConfig &sharedConfig, const QString &subFolder);
    ~ConfigFileWatcher() override;

    static QString watchedFilePath(const QString &configDir);

public slots:
    void on_fileChanged(const QString &path);

private:
    QtLog::IVeskLevelChange *m_target;
    QString m_configDir;
    QtLog::LoggerConfig m_loggerConfig;
    QtLog::SharedLoggerConfig m_sharedConfig;
    QString m_subFolder;
    QThread *m_thread;
    QFileSystemWatcher *m_fileWatcher;
    QMetaObject::Connection m_connection;
};
