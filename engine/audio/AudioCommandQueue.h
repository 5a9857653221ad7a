// A fixed-size, lock-free queue of AudioCommands from exactly one producer (the game thread) to
// exactly one consumer (the audio callback). Owned by an audio backend; allocates only when built.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioCommand.h"

namespace vt {

class AudioCommandQueue {
 public:
  // Capacity is rounded up to a power of two.
  explicit AudioCommandQueue(size_t capacity = 4096);
  AudioCommandQueue(const AudioCommandQueue&) = delete;
  AudioCommandQueue& operator=(const AudioCommandQueue&) = delete;

  // Producer side. False when the queue is full; the command is dropped.
  bool Push(const AudioCommand& c);
  size_t freeSlots() const;
  // Consumer side. False when empty.
  bool Pop(AudioCommand& out);

  size_t capacity() const { return slots_.size(); }

 private:
  std::vector<AudioCommand> slots_;
  size_t mask_;
  alignas(64) std::atomic<size_t> head_{0};  // next to pop; written by the consumer
  alignas(64) std::atomic<size_t> tail_{0};  // next to push; written by the producer
};

}  // namespace vt
