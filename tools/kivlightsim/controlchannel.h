#pragma once

#include <QByteArray>
#include <QObject>

class ControlCommands;
class QSocketNotifier;

// JSON lines on standard input, answers as JSON lines on standard output. The end of the input
// (the test that started us went away) ends the simulator.
class ControlChannel : public QObject
{
    Q_OBJECT

public:
    ControlChannel(ControlCommands &commands, QObject *parent);

    static void writeLine(const QJsonObject &message);

signals:
    void finished();

private:
    static constexpr int kMaxLine = 1 << 20;

    void onReadable();
    void handleLine(const QByteArray &line);

    ControlCommands &commands;
    QSocketNotifier *notifier;
    QByteArray buffer;
};
