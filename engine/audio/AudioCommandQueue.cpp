/*
 * Passes commands between two threads through two counters that only grow: Push writes just the
 * tail, Pop just the head, and the mask turns a count into a slot index, so all slots can be
 * filled.
 */
#include "engine/audio/AudioCommandQueue.h"

#include <bit>

namespace vt {

AudioCommandQueue::AudioCommandQueue(size_t capacity)
    : slots_(std::bit_ceil(capacity < 2 ? size_t(2) : capacity)), mask_(slots_.size() - 1) {}

bool AudioCommandQueue::Push(const AudioCommand& c) {
  size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) >= slots_.size()) return false;
  slots_[tail & mask_] = c;
  // Release publishes the slot written above; Pop's acquire load of the tail pairs with it.
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

size_t AudioCommandQueue::freeSlots() const {
  return slots_.size() - (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
}

bool AudioCommandQueue::Pop(AudioCommand& out) {
  size_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return false;
  out = slots_[head & mask_];
  head_.store(head + 1, std::memory_order_release);
  return true;
}

}  // namespace vt
