#pragma once

#include <QString>

#include <functional>

namespace TavrimelApp {

// The X display going away. Qt's windowing layer then ends the process with exit() from inside
// the event loop, and exit() destroys static objects (Qt's SQL and thread globals among them)
// while the window and the run manager's thread still use them. Qt warns on the GUI thread just
// before: the last moment at which everything is still in place. While this object exists, that
// warning runs the stop action there and ends the process at once with the given code, so that
// no work is left for static destructors. One watch at a time.
class KivAppDisplayLossWatch
{
public:
    KivAppDisplayLossWatch(int exitCode, const std::function<void()> &stopAction);
    ~KivAppDisplayLossWatch();

    KivAppDisplayLossWatch(const KivAppDisplayLossWatch &) = delete;
    KivAppDisplayLossWatch &operator=(const KivAppDisplayLossWatch &) = delete;

    // Qt's warning of a broken X connection.
    static bool isDisplayLossMessage(const QString &message);
};

} // namespace TavrimelApp
