#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
constexpr int kDefaultMmapThreshold = 128 * 1024;
}  // namespace

bool Heap_Reserve(size_t bytes) {
  // The blocks must come from the heap, and the heap must keep them once they are freed.
  // Some allocators refuse a threshold above 32 MB: the heap grows by blocks below it.
  constexpr size_t kBlock = size_t(16) << 20;
  if (mallopt(M_MMAP_THRESHOLD, int(kBlock + kLargePage)) == 0) return false;
  mallopt(M_TRIM_THRESHOLD, int(2 * bytes + kBlock));
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  std::vector<void*> blocks;
  for (size_t taken = 0; taken < bytes; taken += kBlock) {
    void* block = malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
  }
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
  const uintptr_t from = (before + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t to = after & ~(kLargePage - 1);
  bool large = false;
  if (!blocks.empty() && to > from)
    large = madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
  for (void* block : blocks) free(block);
  return large;
}
