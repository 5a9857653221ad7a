// Bullet's memory: small blocks come from per-size free lists that keep what they are given back,
// so a steady frame (broadphase nodes and contact pairs coming and going) takes nothing from the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt {

class BulletMemory {
 public:
  // Routes Bullet's allocations through the pools; idempotent. Call before any Bullet object exists.
  static void Install();
  // Gives the pools `count` more blocks for Bullet objects of `bytes` bytes (16-aligned, as Bullet
  // asks), so that many can come and go later without the heap.
  static void Reserve(size_t bytes, int count);
  // Gives every pool `count` more blocks, for the scratch arrays that grow by doubling.
  static void ReserveEveryClass(int count);
  // Times a pool had to take a new block from the heap (or a large block was allocated).
  static int64_t heapAllocations();
};

}  // namespace vt
