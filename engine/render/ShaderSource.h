// The GLSL sources in engine/render/shaders, built into the library at configure time so the game
// needs no shader files beside it. Used by GlRenderer.
#pragma once

#include <string_view>

namespace vt {

class ShaderSource {
 public:
  // The text of a shader by file name ("mesh.vert"); nullptr when there is none.
  static const char* Get(std::string_view fileName);
};

}  // namespace vt
