// Bullet's memory: small blocks come from per-size free lists that keep what they are given back,
// so a steady frame (broadphase nodes and contact pairs coming and going) takes nothing from the heap.
#pragma once

#include <cstdint>

namespace vt {

class BulletMemory {
 public:
  // Routes Bullet's allocations through the pools; idempotent. Call before any Bullet object exists.
  static void Install();
  // Times a pool had to take a new block from the heap (or a large block was allocated).
  static int64_t heapAllocations();
};

}  // namespace vt
