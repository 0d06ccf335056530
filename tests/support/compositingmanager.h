#pragma once

// A compositing manager (xcompmgr) on the test's display for as long as this object lives,
// ended by pid.

#include <QProcess>
#include <QString>

namespace KivTest {

class CompositingManager
{
public:
    CompositingManager() = default;
    CompositingManager(const CompositingManager &) = delete;
    CompositingManager &operator=(const CompositingManager &) = delete;
    ~CompositingManager() { stop(); }

    bool start(QString &error)
    {
        m_process.start(QStringLiteral("xcompmgr"), QStringList());
        if (!m_process.waitForStarted(10000)) {
            error = QStringLiteral("xcompmgr did not start: %1").arg(m_process.errorString());
            return false;
        }
        return true;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

} // namespace KivTest
