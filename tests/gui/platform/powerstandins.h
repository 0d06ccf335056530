#pragma once

// What the program's power notifier listens to, as tests stand it in: a private bus of a
// dbus-daemon with a configuration of the test, logind's manager object (the lid, the sleep
// signal and the sleep lock), the session's screen saver, and the display's power level.

#include "platform/kivapppowernotifier_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

namespace PowerTest {

// A bus of the test: a dbus-daemon with a configuration written for it (a socket in a folder of
// its own, everyone may own names and send), ended by its pid.
class PrivateBus
{
public:
    bool start()
    {
        if (!folder.isValid())
            return false;
        QFile config(folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n  <type>system</type>\n  <listen>unix:dir="
                     + folder.path().toUtf8()
                     + "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                       "    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n    <allow send_destination=\"*\"/>\n"
                       "    <allow receive_sender=\"*\"/>\n  </policy>\n</busconfig>\n");
        config.close();
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(10000) || !daemon.waitForReadyRead(10000)) {
            qWarning("dbus-daemon did not start: %s", daemon.readAllStandardError().constData());
            return false;
        }
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        for (const QString &name : qAsConst(names))
            QDBusConnection::disconnectFromBus(name);
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QDBusConnection connect(const QString &name)
    {
        const QString unique = name + QStringLiteral("@") + address;
        names.append(unique);
        return QDBusConnection::connectToBus(address, unique);
    }

    // Short: the bus's socket path must stay within the 108 bytes of a socket address.
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/bus-XXXXXX")};
    QProcess daemon;
    QString address;
    QStringList names;
};

// An object served from a thread of its own, as another process would serve it, so the
// program's calls never wait on the test's own thread.
class ServedObject
{
public:
    ServedObject() { thread.start(); }
    ~ServedObject()
    {
        if (bus.isConnected()) {
            bus.unregisterService(service);
            bus.unregisterObject(path);
        }
        thread.quit();
        thread.wait(5000);
    }

    bool serve(QObject *object, QDBusConnection connection, const QString &serviceName, const QString &objectPath)
    {
        object->moveToThread(&thread);
        bus = connection;
        service = serviceName;
        path = objectPath;
        return bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            && bus.registerService(service);
    }

    QThread thread;
    QDBusConnection bus{QString()};
    QString service;
    QString path;
};

// logind's manager as far as the program uses it: LidClosed, PrepareForSleep and Inhibit. A lock
// it hands out is the write end of a pipe; the lock is held while any copy of that end is open.
class LogindManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
    Q_PROPERTY(bool LidClosed READ lidClosed)

public:
    ~LogindManager() override
    {
        for (const int fd : qAsConst(lockEnds))
            ::close(fd);
    }

    bool start(PrivateBus &systemBus)
    {
        bus = systemBus.connect(QStringLiteral("logind"));
        return served.serve(this, bus, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"));
    }

    bool lidClosed() const
    {
        QMutexLocker locker(&mutex);
        return closed;
    }

    // Changes the lid; announced as logind does, with the new value or as invalidated only.
    void setLid(bool lidIsClosed, bool withValue = true)
    {
        {
            QMutexLocker locker(&mutex);
            closed = lidIsClosed;
        }
        QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("PropertiesChanged"));
        QVariantMap values;
        QStringList invalidated;
        if (withValue)
            values.insert(QStringLiteral("LidClosed"), lidIsClosed);
        else
            invalidated.append(QStringLiteral("LidClosed"));
        changed << QStringLiteral("org.freedesktop.login1.Manager") << values << invalidated;
        bus.send(changed);
    }

    void prepareForSleep(bool start)
    {
        QDBusMessage sleep = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                                        QStringLiteral("PrepareForSleep"));
        sleep << start;
        bus.send(sleep);
    }

    // The calls of Inhibit so far, as "what/mode".
    QStringList inhibitCalls() const
    {
        QMutexLocker locker(&mutex);
        return calls;
    }

    // How many of the locks handed out are still held.
    int locksHeld() const
    {
        QMutexLocker locker(&mutex);
        int held = 0;
        for (const int fd : lockEnds) {
            pollfd probe{fd, POLLIN, 0};
            if (::poll(&probe, 1, 0) == 0)
                ++held;
        }
        return held;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        Q_UNUSED(who)
        Q_UNUSED(why)
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return QDBusUnixFileDescriptor();
        // The reply carries a copy of the write end; ours closes once the copy is made.
        QDBusUnixFileDescriptor lock(ends[1]);
        ::close(ends[1]);
        QMutexLocker locker(&mutex);
        calls.append(what + QLatin1Char('/') + mode);
        lockEnds.append(ends[0]);
        return lock;
    }

private:
    mutable QMutex mutex;
    bool closed = false;
    QStringList calls;
    QList<int> lockEnds;
    QDBusConnection bus{QString()};
    ServedObject served;
};

// The session's screen saver: GetActive and ActiveChanged.
class ScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool start(PrivateBus &sessionBus, bool initiallyActive)
    {
        active = initiallyActive;
        bus = sessionBus.connect(QStringLiteral("screensaver"));
        return served.serve(this, bus, QStringLiteral("org.freedesktop.ScreenSaver"),
                            QStringLiteral("/org/freedesktop/ScreenSaver"));
    }

    void setActive(bool on)
    {
        QDBusMessage changed = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                          QStringLiteral("org.freedesktop.ScreenSaver"),
                                                          QStringLiteral("ActiveChanged"));
        changed << on;
        bus.send(changed);
    }

public slots:
    bool GetActive() { return active; }

private:
    std::atomic<bool> active{false};
    QDBusConnection bus{QString()};
    ServedObject served;
};

// The display's power level as the test sets it; failing makes the level unreadable.
struct DisplayLevel
{
    TavrimelApp::KivAppDisplayLevel level = TavrimelApp::KivAppDisplayLevel::On;
    bool failing = false;
    int reads = 0;
};

class ScriptedLevelReader : public TavrimelApp::IKivAppDisplayLevelReader
{
public:
    explicit ScriptedLevelReader(std::shared_ptr<DisplayLevel> state) : state(std::move(state)) {}

    bool readLevel(TavrimelApp::KivAppDisplayLevel &level, QString &error) override
    {
        ++state->reads;
        if (state->failing) {
            error = QStringLiteral("the test's display went away");
            return false;
        }
        level = state->level;
        return true;
    }

    std::shared_ptr<DisplayLevel> state;
};

} // namespace PowerTest
