#pragma once

namespace KivDesktopCapturer {

// Asks the program's event loop to end with `code`. Safe on any thread: the exit is posted to
// the main thread, so a worker that ends the program never touches the loop itself.
void requestEventLoopExit(int code);

} // namespace KivDesktopCapturer
