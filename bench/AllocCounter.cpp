#include "bench/AllocCounter.h"

// A replaced global operator new for the binaries that count allocations: tests of steady
// frames and benchmarks. Link this file into such a binary and nowhere else.

#include <cstdlib>
#include <new>

namespace vt::bench {
std::atomic<long> g_allocations{0};
}

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) {
  vt::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  vt::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  vt::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t al = std::size_t(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that these frees pair with the mallocs above.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
