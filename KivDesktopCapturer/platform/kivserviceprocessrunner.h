#pragma once

#include <QString>

#include <memory>

class QCoreApplication;

namespace KivDesktopCapturer {

// Runs one service object as a plain process of the user: builds the application, starts the
// service once the event loop runs and stops it when the system asks the process to end.
// "-e" (run directly) is accepted; every run is a direct one here.
class KivServiceProcessRunner
{
public:
    KivServiceProcessRunner(int argc, char **argv, const QString &name);
    virtual ~KivServiceProcessRunner();

    KivServiceProcessRunner(const KivServiceProcessRunner &) = delete;
    KivServiceProcessRunner &operator=(const KivServiceProcessRunner &) = delete;

    // Returns the event loop's exit code; SIGTERM or SIGINT stop the service and give 0.
    int exec();

    QString serviceName() const { return name; }

protected:
    virtual void start() = 0;
    virtual void stop() = 0;
    // A service that can be paused or told a command overrides these; nothing here asks for them.
    virtual void pause() {}
    virtual void resume() {}
    virtual void processCommand(int code);
    // Called once, before any thread of the process starts, with Qt's high-DPI scaling off so
    // that screen geometry is in device pixels.
    virtual QCoreApplication *createApplication(int &argc, char **argv) = 0;
    virtual int executeApplication();

private:
    int argc;
    char **argv;
    const QString name;
    std::unique_ptr<QCoreApplication> application;
};

} // namespace KivDesktopCapturer
