#pragma once

namespace KivDesktopCapturer {

// Screen frames are large (16 MB a 4K desktop) and come and go with desktop capture. The C
// library's allocator raises the size above which it maps blocks of their own each time such a
// block is freed; later frames then come from its heaps, which keep them when they are freed, so
// the program grew with every start of desktop capture. A fixed limit gives every large block back
// to the system when it is freed. Call before any thread starts.
void keepLargeBlocksOffTheHeap();

// A capture that ends frees the many small and middle-sized blocks of its passes, spread over the
// heaps of the threads that made them; the allocator keeps the pages of those heaps until the top
// of a heap is free, which a block still in use above them prevents. The program then held a
// little more after each capture. Gives the free pages inside every heap back to the system.
void returnFreedHeapPages();

} // namespace KivDesktopCapturer
