/*
 * Turns a change of the watched file into level updates for the logger. The change signal reaches
 * the slot through the event loop of a private thread; there the configuration is loaded afresh,
 * its two levels are compared with the last known ones, and the target hears only of those that
 * differ. Other settings in the reloaded configuration have no effect here.
 */
#include "configfilewatcher.h"

#include "logconfigloader.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QThread>

ConfigFileWatcher::ConfigFileWatcher(QtLog::IVeskLevelChange *target, const QString &configDir,
                                     const QtLog::LoggerConfig &loggerConfig,
                                     const QtLog::SharedLoggerConfig &sharedConfig, const QString &subFolder)
    : m_target(target),
      m_configDir(configDir),
      m_loggerConfig(loggerConfig),
      m_sharedConfig(sharedConfig),
      m_subFolder(subFolder),
      m_thread(new QThread),
      m_fileWatcher(new QFileSystemWatcher)
{
    // With this object living on m_thread, the connection below queues each change signal to that
    // thread instead of running the slot in the emitting one.
    moveToThread(m_thread);
    const QString watched = watchedFilePath(configDir);
    if (QFile::exists(watched))
        m_fileWatcher->addPath(watched);
    m_connection = connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &ConfigFileWatcher::on_fileChanged);
    m_thread->start();
}

ConfigFileWatcher::~ConfigFileWatcher()
{
    // The order matters: wait() returns only after a slot already running has finished, so
    // m_target gets no call once this destructor is done.
    disconnect(m_connection);
    m_thread->quit();
    m_thread->wait();
    delete m_fileWatcher;
    delete m_thread;
}

QString ConfigFileWatcher::watchedFilePath(const QString &configDir)
{
    const bool endsWithSeparator = configDir.endsWith(QLatin1Char('/')) || configDir.endsWith(QLatin1Char('\\'));
    return configDir + (endsWithSeparator ? QString() : QStringLiteral("/")) + QStringLiteral("VeskLogger.config");
}

void ConfigFileWatcher::on_fileChanged(const QString &)
{
    QtLog::LogConfigLoader loader(m_configDir, m_loggerConfig.name, m_subFolder);
    if (!loader.load())
        return;
    const int level = loader.loggerConfig().level;
    // The stored level follows what the target was last told, so touching the file without
    // changing a level reports nothing.
    if (level != m_loggerConfig.level) {
        m_target->onLogLevelChanged(level);
        m_loggerConfig.level = level;
    }
    const int sharedLevel = loader.sharedLoggerConfig().level;
    if (sharedLevel != m_sharedConfig.level) {
        m_target->onSharedLogLevelChanged(sharedLevel);
        m_sharedConfig.level = sharedLevel;
    }
}
