#pragma once

#include <QObject>

#include <functional>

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

    // The windowing system may end the process from inside the event loop (Qt calls exit() when
    // the X display goes away). While this object exists with an action set, such an end runs
    // the action first, before any static object is destroyed under running threads, and then
    // ends the process at once with code 0, as a termination request would.
    void setAbruptEndAction(const std::function<void()> &action);

signals:
    void terminationRequested(int signalNumber);

private:
    void readRequests();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace TavrimelApp
