#pragma once

#include <functional>

namespace TavrimelApp {

class TavrimelAppBootstrap;

// The exit code when the suite's settings file cannot be read (the user was told).
constexpr int AppSettingsUnreadableExitCode = 2;
// The exit code when the user's private runtime folder is not theirs alone (the user was told).
constexpr int AppRuntimeFolderRefusedExitCode = 3;
// The exit code when the X display went away (the program stopped in order first).
constexpr int AppDisplayLostExitCode = 4;

// Runs after a pass's start step succeeded, before its event loop (tests); passes count from 0.
using TavrimelAppPassHook = std::function<void(TavrimelAppBootstrap *app, int pass)>;

// The desktop program: builds the application object and the bootstrap with its main window,
// runs the event loop, and builds both anew in this process for as long as the loop ends with
// the restart code.
// Returns the program's exit code.
int runTavrimelApp(int &argc, char **argv, const TavrimelAppPassHook &hook = TavrimelAppPassHook());

} // namespace TavrimelApp
