#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace vt {

namespace {

// Blocks up to kMaxPooled bytes are kept in classes of 16 bytes; a 16-byte header before each
// block records its class (0: a large block that goes straight back to the heap).
constexpr size_t kGrain = 16;
constexpr size_t kMaxPooled = 1024;
constexpr size_t kClasses = kMaxPooled / kGrain;
constexpr size_t kHeader = 16;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* g_free[kClasses + 1] = {};
std::atomic<int64_t> g_heap{0};
// While reserving, blocks come from the heap even when a free list has some: a reservation adds room
// for later, it does not count what earlier ones left, which other objects may already have taken.
bool g_reserving = false;

void* Alloc(size_t n) {
  size_t cls = n == 0 ? 1 : (n + kGrain - 1) / kGrain;
  if (cls > kClasses) {
    g_heap.fetch_add(1, std::memory_order_relaxed);
    auto* raw = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!raw) return nullptr;
    *reinterpret_cast<size_t*>(raw) = 0;
    return raw + kHeader;
  }
  if (FreeBlock* b = g_reserving ? nullptr : g_free[cls]) {
    g_free[cls] = b->next;
    return b;
  }
  g_heap.fetch_add(1, std::memory_order_relaxed);
  auto* raw = static_cast<unsigned char*>(std::malloc(cls * kGrain + kHeader));
  if (!raw) return nullptr;
  *reinterpret_cast<size_t*>(raw) = cls;
  return raw + kHeader;
}

void Free(void* p) {
  if (!p) return;
  auto* raw = static_cast<unsigned char*>(p) - kHeader;
  size_t cls = *reinterpret_cast<size_t*>(raw);
  if (cls == 0 || cls > kClasses) {
    std::free(raw);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_free[cls];
  g_free[cls] = b;
}

}  // namespace

void BulletMemory::Install() {
  static bool installed = [] {
    btAlignedAllocSetCustom(Alloc, Free);
    return true;
  }();
  (void)installed;
}

void BulletMemory::Reserve(size_t bytes, int count) {
  // All taken fresh, then all given back: the blocks go through Bullet's own aligned path, so they
  // land in the classes its objects will ask for.
  g_reserving = true;
  void* head = nullptr;
  for (int i = 0; i < count; ++i) {
    void* p = btAlignedAlloc(std::max(bytes, sizeof(void*)), 16);
    if (!p) break;
    *static_cast<void**>(p) = head;
    head = p;
  }
  g_reserving = false;
  while (head) {
    void* next = *static_cast<void**>(head);
    btAlignedFree(head);
    head = next;
  }
}

void BulletMemory::ReserveEveryClass(int count) {
  // Bullet adds its alignment slack to each request, so asking for a class's size less the slack lands
  // in that class; no request is smaller than the slack, so the first class is never asked for.
  constexpr size_t kSlack = sizeof(void*) + 15;
  for (size_t cls = 1; cls <= kClasses; ++cls) {
    size_t bytes = cls * kGrain;
    // Small arrays (a few pointers) are the most common: they get more.
    if (bytes > kSlack) Reserve(bytes - kSlack, bytes <= 128 ? 4 * count : count);
  }
}

int64_t BulletMemory::heapAllocations() { return g_heap.load(std::memory_order_relaxed); }

}  // namespace vt
