// Growing the heap once before the pages are built: the heap keeps what it grew by.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/heap.h"

#if defined(__SANITIZE_ADDRESS__)
#define WVT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WVT_OWN_ALLOCATOR 1
#endif
#endif

TEST(Heap, AReservedHeapKeepsItsSizeAndServesAllocations) {
#if defined(WVT_OWN_ALLOCATOR)
  GTEST_SKIP() << "the sanitizer brings its own allocator";
#else
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  ASSERT_TRUE(Heap_Reserve(size_t(16) << 20));
  const auto grown = reinterpret_cast<uintptr_t>(sbrk(0));
  EXPECT_GE(grown - before, uintptr_t(16) << 20);
  // Small blocks come out of the reserve without growing the heap again, and freeing
  // them hands nothing back.
  std::vector<void*> blocks;
  for (int i = 0; i < 1000; ++i) blocks.push_back(std::malloc(1024));
  for (void* b : blocks) ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sbrk(0)), grown);
  for (void* b : blocks) std::free(b);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sbrk(0)), grown);
#endif
}
