#pragma once

#include <QObject>

class QSocketNotifier;

namespace TavrimelApp {

// The system's requests to end the program (SIGTERM at logout, SIGINT from a terminal), handed
// to the thread that made this object as a Qt signal, so that the program ends in order. While
// it exists it owns the handlers of both signals; it gives the previous ones back when it goes.
class KivAppTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit KivAppTerminationSignals(QObject *parent = nullptr);
    ~KivAppTerminationSignals() override;

    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readRequests();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace TavrimelApp
