#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

namespace TavrimelApp {

// Runs the slow halves of the suspend and resume steps (stopping, joining and starting threads
// and children) on a thread of its own, one after another in the order asked, so that the GUI
// thread never waits for them; each step's follow-up runs back on this object's thread.
class KivAppPowerSteps : public QObject
{
    Q_OBJECT

public:
    explicit KivAppPowerSteps(QObject *parent = nullptr);
    // Lets the steps asked so far finish, then ends the thread.
    ~KivAppPowerSteps() override;

    // `work` runs on the steps' thread; `then` afterwards on this object's thread, unless this
    // object is gone by then.
    void run(std::function<void()> work, std::function<void()> then);
    // Steps asked and not yet followed up.
    bool isBusy() const { return pending.load() > 0; }
    // Waits until every step asked so far has run (the program's stop step, after its loop).
    void finish();

signals:
    // A step's follow-up has run.
    void stepFollowedUp();

private:
    QThread *thread = nullptr;
    QObject *worker = nullptr;
    std::atomic<int> pending{0};
};

} // namespace TavrimelApp
