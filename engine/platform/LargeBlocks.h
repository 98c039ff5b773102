// ReturnLargeBlocksWhenFreed: makes the C library map every large block (a picture's pixels, a
// decoded sound, the GL driver's texture storage) on its own and give it back to the system when
// it is freed. By default glibc raises its mapping threshold to the size of the first large block
// freed, so that later pictures of that size come from the heap, where their space stays resident
// after they are freed: memory then grows with every level played instead of following what is
// loaded. Call it once at start-up, before anything large is allocated; elsewhere it does nothing.
#pragma once

namespace engine {

void ReturnLargeBlocksWhenFreed();

}  // namespace engine
