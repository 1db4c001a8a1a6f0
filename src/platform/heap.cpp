#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
constexpr int kDefaultMmapThreshold = 128 * 1024;
}  // namespace

bool Heap_Reserve(size_t bytes) {
  // The block must come from the heap, and the heap must keep it once it is freed.
  if (mallopt(M_MMAP_THRESHOLD, int(bytes + kLargePage)) == 0) return false;
  mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* block = malloc(bytes);
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  mallopt(M_MMAP_THRESHOLD, kDefaultMmapThreshold);
  if (!block) return false;
  const uintptr_t from = (before + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t to = after & ~(kLargePage - 1);
  bool large = false;
  if (to > from) large = madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
  free(block);
  return large;
}
