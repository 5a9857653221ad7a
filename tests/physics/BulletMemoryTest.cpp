#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BulletMemory.h"

namespace vt {
namespace {

std::vector<void*> Take(size_t bytes, int count) {
  std::vector<void*> blocks;
  for (int i = 0; i < count; ++i) blocks.push_back(btAlignedAlloc(bytes, 16));
  return blocks;
}

void GiveBack(std::vector<void*>& blocks) {
  for (void* p : blocks) btAlignedFree(p);
  blocks.clear();
}

// Each pooled piece reserves for its own bodies; two reservations must make room for both, even when
// what the first left was handed out and given back in between.
TEST(BulletMemoryTest, ReservationsAddUp) {
  BulletMemory::Install();
  constexpr size_t kBytes = 200;
  BulletMemory::Reserve(kBytes, 10);
  std::vector<void*> blocks = Take(kBytes, 10);
  GiveBack(blocks);
  BulletMemory::Reserve(kBytes, 10);
  int64_t before = BulletMemory::heapAllocations();
  blocks = Take(kBytes, 20);
  EXPECT_EQ(BulletMemory::heapAllocations(), before);
  GiveBack(blocks);
}

}  // namespace
}  // namespace vt
