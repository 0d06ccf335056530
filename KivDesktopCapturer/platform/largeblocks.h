#pragma once

namespace KivDesktopCapturer {

// Screen frames are large (16 MB a 4K desktop) and come and go with desktop capture. The C
// library's allocator raises the size above which it maps blocks of their own each time such a
// block is freed; later frames then come from its heaps, which keep them when they are freed, so
// the program grew with every start of desktop capture. A fixed limit gives every large block back
// to the system when it is freed. Call before any thread starts.
void keepLargeBlocksOffTheHeap();

} // namespace KivDesktopCapturer
