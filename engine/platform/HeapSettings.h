// How the process's heap grows: set once by the program (and the benchmarks that stand in for it)
// before the game loads. Stateless; the settings belong to the C library's allocator.
#pragma once

namespace vt {

class HeapSettings {
 public:
  HeapSettings() = delete;

  // Loading grows the heap by tens of megabytes, on the loader's threads too; growing it a few
  // pages at a time costs thousands of system calls. Only address space is reserved ahead; pages
  // are still given when first touched.
  static void Apply();
};

}  // namespace vt
