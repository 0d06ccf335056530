#pragma once

#include <QObject>

#include <memory>

namespace KivDesktopCapturer {

// The system's requests to end the process (SIGTERM, SIGINT), delivered as a Qt signal on the
// thread that made this object. blockForAllThreads() must run before the process starts any
// thread: the requests then stay pending until this object reads them, whichever thread they
// were sent to.
class ServiceStopSignals : public QObject
{
    Q_OBJECT

public:
    static void blockForAllThreads();

    explicit ServiceStopSignals(QObject *parent = nullptr);
    ~ServiceStopSignals() override;

    bool isWatching() const;

signals:
    void stopRequested(int signalNumber);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace KivDesktopCapturer
