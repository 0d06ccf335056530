#pragma once

#include <QObject>

#include <memory>

// Reports when standard input reaches its end (the parent closed its pipe); what is read is
// dropped.
class StdinWatcher : public QObject
{
    Q_OBJECT

public:
    explicit StdinWatcher(QObject *parent = nullptr);
    ~StdinWatcher() override;

signals:
    void closed();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};
