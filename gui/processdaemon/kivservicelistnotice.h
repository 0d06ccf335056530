#pragma once

#include <QObject>
#include <QString>

// Tells that a service cannot run as one, since its service list cannot be read: with runsAsChild
// its program runs as a child until supervision stops, else a copy started before still runs and
// is left alone. Raised on the supervision thread, so receivers connect queued.
class KivServiceListNotice : public QObject
{
    Q_OBJECT

signals:
    void unreadable(const QString &listPath, const QString &serviceName, bool runsAsChild);
};
