/*
 * Collects log lines in memory so that tests can query them by text or level. After start()
 * registers the object, the logger calls log(), and a mutex guards the list shared by log() and
 * the query methods.
 */
#pragma once

#include "kivqtlogger.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

// Makes the process logger hand every line to this object instead of its files.
class LogCapture : public QtLog::IQtLoggerEx
{
public:
    // Uses the shipped logger configuration from a temporary Configs folder.
    bool start()
    {
        const QString configs = m_dir.filePath(QStringLiteral("Configs"));
        // The order matters: QFile::copy needs the target folder to exist and refuses to
        // overwrite, so a second start() on the same object returns false.
        return m_dir.isValid() && QDir().mkpath(configs)
               && QFile::copy(QStringLiteral(KIV_SHIPPED_CONFIGS "/Logger.config"), configs + QStringLiteral("/Logger.config"))
               && CreateLoggerInstance(configs, QStringLiteral("TavrimelHub"), this, QString());
    }

    // The destructor body runs before members are destroyed, so the logger is disposed of while
    // the mutex and list still exist.
    ~LogCapture() override { DisposeLoggerInstance(); }

    void log(const std::string &, const int &, const int &level, const std::string &text) override
    {
        QMutexLocker locker(&m_mutex);
        m_lines.append(qMakePair(level, QString::fromStdString(text)));
    }

    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_lines.clear();
    }

    int count(const QString &text)
    {
        QMutexLocker locker(&m_mutex);
        int found = 0;
        // Matches the whole text at any level; a line merely containing it is not counted.
        for (const auto &line : qAsConst(m_lines))
            found += line.second == text ? 1 : 0;
        return found;
    }

    QStringList atLeast(int level)
    {
        QMutexLocker locker(&m_mutex);
        QStringList texts;
        for (const auto &line : qAsConst(m_lines)) {
            if (line.first >= level)
                texts.append(line.second);
        }
        return texts;
    }

private:
    QTemporaryDir m_dir;
    QMutex m_mutex;
    QList<QPair<int, QString>> m_lines;
};
