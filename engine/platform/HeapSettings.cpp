/*
 * Pads each heap growth by 32 MiB where M_TOP_PAD exists.
 */
#include "engine/platform/HeapSettings.h"

#include <malloc.h>

namespace vt {

void HeapSettings::Apply() {
#ifdef M_TOP_PAD
  mallopt(M_TOP_PAD, 32 << 20);
#endif
}

}  // namespace vt
