#include "platform/largeblocks.h"

#include <malloc.h>

namespace KivDesktopCapturer {

namespace {

// Well below one frame, well above the program's everyday blocks.
constexpr int LargeBlockBytes = 1024 * 1024;

} // namespace

void keepLargeBlocksOffTheHeap() { mallopt(M_MMAP_THRESHOLD, LargeBlockBytes); }

void returnFreedHeapPages() { malloc_trim(0); }

} // namespace KivDesktopCapturer
