#pragma once

#include "kivcommonlib_export.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace KivQtCommonLib {

// The child side of supervision: sends this process's heartbeat and, when the process was
// started by a parent ("-ptavrimel:" + ':' + the parent's name), watches the parent's.
class KIVCOMMONLIB_EXPORT QtHeartBeatAttachedProcess : public QObject
{
    Q_OBJECT

public:
    QtHeartBeatAttachedProcess(const QString &ownName, int argc, char **argv);
    ~QtHeartBeatAttachedProcess() override;

    bool isAttachedProcess() const;
    // How long the parent's heartbeat may stay unchanged; the program keeps the default, tests
    // shorten it. Takes effect at the next check.
    void setParentLimitSeconds(quint16 seconds);

public slots:
    // Called on every check while the parent's heartbeat is older than the limit.
    virtual void onParentHeartBeatTimeout() = 0;

protected:
    void startHeartBeat();
    void stopHeartBeat();

private slots:
    void checkParentHeartBeat();

private:
    QString parentName;
    QString ownName;
    std::unique_ptr<QTimer> checkTimer;
    bool stopped = true;
    quint16 parentLimitSeconds;
};

} // namespace KivQtCommonLib
