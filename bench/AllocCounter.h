// Counts heap allocations in a benchmark binary through a replaced global operator new.
#pragma once

#include <atomic>
#include <cstddef>

namespace vt::bench {
extern std::atomic<long> g_allocations;
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Under AddressSanitizer the sanitizer owns operator new and nothing is counted.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCounting = false;
#else
constexpr bool kCounting = true;
#endif
}  // namespace vt::bench
