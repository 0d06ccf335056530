#pragma once

#include <QObject>

#include <memory>

// Turns the system's requests to end the process (SIGTERM, SIGINT) into a Qt signal on the
// thread that made this object. One per process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const;

signals:
    void received(int signalNumber);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};
