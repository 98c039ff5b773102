#include "engine/platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tests/FreshProcess.h"

namespace {

#if defined(__GLIBC__)
// Keeps the compiler from dropping a malloc whose block nothing reads.
void* volatile kept = nullptr;

void* Allocate(size_t bytes) {
  kept = std::malloc(bytes);
  return kept;
}

// A block of `bytes` is mapped on its own exactly when the count of mapped blocks grows by one
// while it lives.
bool IsMappedOnItsOwn(size_t bytes) {
  const size_t before = mallinfo2().hblks;
  void* block = Allocate(bytes);
  const bool mapped = mallinfo2().hblks == before + 1;
  std::free(block);
  return mapped;
}

// Without the setting, freeing an 8 MB picture would raise the threshold above the 2 MB ones that
// follow, and those would stay resident in the heap after they are freed.
TEST(LargeBlocks, PicturesAfterALargerOneFreedAreStillMappedAndGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer brings its own allocator";
#endif
  // Blocks are mapped only when the heap has no free room for them, and what earlier tests freed
  // leaves room of any size: the blocks are measured in a fresh program's heap.
  plumwick_test::ExpectInFreshProcess([] {
    engine::ReturnLargeBlocksWhenFreed();
    void* large = Allocate(8u << 20);
    std::free(large);
    std::string problems;
    if (!IsMappedOnItsOwn(2u << 20)) problems += "a 2 MB block after an 8 MB one came from the heap\n";
    if (!IsMappedOnItsOwn(1u << 20)) problems += "a 1 MB block came from the heap\n";
    // Small blocks stay in the heap, where they are cheap.
    if (IsMappedOnItsOwn(64u << 10)) problems += "a 64 kB block was mapped on its own\n";
    return problems;
  });
}
#endif

}  // namespace
