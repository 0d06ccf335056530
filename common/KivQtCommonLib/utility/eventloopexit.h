#pragma once

#include "kivcommonlib_export.h"

namespace KivQtCommonLib {

// Asks the program's event loop to end with `code`. Safe on any thread: the exit is posted to
// the main thread, so a worker that ends the program never touches the loop itself.
KIVCOMMONLIB_EXPORT void requestEventLoopExit(int code);

} // namespace KivQtCommonLib
