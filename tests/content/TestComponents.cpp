/*
 * Registers the test components and, during static initialisation, names layer 8 "Ground" so that
 * content can ask for that layer by name.
 */
#include "tests/content/TestComponents.h"

#include "engine/scene/Layers.h"

namespace vt::test {
VT_REGISTER_COMPONENT(FakeMesh)
VT_REGISTER_COMPONENT(FakeBox)
VT_REGISTER_COMPONENT(FakeSphere)
VT_REGISTER_COMPONENT(FakeCapsule)
VT_REGISTER_COMPONENT(FakeBody)
VT_REGISTER_COMPONENT(Track)

namespace {
[[maybe_unused]] const bool g_layers = [] {
  Layers::SetName(8, "Ground");
  return true;
}();
}  // namespace
}  // namespace vt::test
