/*
 * Draws frames through OpenGL 3.3 with instanced meshes, a sky and a 2D quad layer. DoInit builds
 * the programs, shared buffers and render targets; a frame then runs from DoBeginFrame through the
 * instance upload, batches and sky to DoEndFrame, which resolves multisampling, lays the quads on
 * top and copies a kept frame to the window. Batches refer to slices of the one shared instance
 * buffer, so the upload has to come before them. currentProgram_, boundTexture_ and
 * transparentState_ mirror the OpenGL state to skip repeated calls, so code that changes that
 * state directly must update or reset them.
 */
#include "engine/render/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/ShaderSource.h"

namespace vt {

namespace {

constexpr GLsizei kInstanceStride = sizeof(InstanceData);
constexpr int kNoiseUnit = 1;    // texture unit of the sky's noise
constexpr int kNoiseSize = 256;  // lattice points a side; sky.frag divides by it

// Points attributes 3 to 6 at four 16-byte columns, then 7 and 8 at the colours, all starting at
// instance first. OpenGL 3.3 has no draw call with a base instance, so the offset goes into the
// pointers: first = 10 starts 10 * sizeof(InstanceData) bytes in. The pointers are stored in the
// bound vertex array and refer to the buffer bound to GL_ARRAY_BUFFER, so both must be bound
// before the call.
void SetInstancePointers(int first) {
  const char* base = reinterpret_cast<const char*>(size_t(first) * sizeof(InstanceData));
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + c * 16);
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + offsetof(InstanceData, color));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, base + offsetof(InstanceData, emissive));
}

void Uniform3(GLint loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void Uniform3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

GlRenderer::GlRenderer() : GlRenderer(Options{}) {}
GlRenderer::GlRenderer(Options options) : options_(options) {
  meshes_.reserve(64);
  textures_.reserve(64);
}

GlRenderer::~GlRenderer() {
  if (!SDL_GL_GetCurrentContext()) return;  // the context went first; its objects went with it
  for (GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (GpuTexture& t : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (noiseTexture_) glDeleteTextures(1, &noiseTexture_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadIbo_) glDeleteBuffers(1, &quadIbo_);
  DestroyTargets();
  // When one program fails to build in DoInit, the ones after it are set to 0 and are passed over
  // here.
  for (unsigned p :
       {mesh_.id, meshTextured_.id, flat_.id, flatTextured_.id, sky_.id, quad_.id, plainQuad_.id})
    if (p) glDeleteProgram(p);
}

// Builds a program from two named sources, with defines placed in both. On failure it records the
// shader name and the driver's log through SetError, deletes what it had created and returns 0.
unsigned GlRenderer::Compile(const char* vertName, const char* fragName, const char* defines) {
  auto stage = [&](GLenum type, const char* name) -> GLuint {
    const char* src = ShaderSource::Get(name);
    if (!src) {
      SetError(std::string("missing shader ") + name);
      return 0;
    }
    // The defines go after the #version line, which must come first.
    const char* body = std::strchr(src, '\n');
    // Without a line break, body points at the terminating zero, so the whole source becomes the
    // first part and the last part is empty.
    body = body ? body + 1 : src + std::strlen(src);
    const char* parts[3] = {src, defines, body};
    // The first length ends just after the line break: "#version 330 core\n" would give 18. The -1
    // tells OpenGL that the last part runs to its terminating zero.
    const GLint lengths[3] = {GLint(body - src), GLint(std::strlen(defines)), -1};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 3, parts, lengths);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      SetError(std::string(name) + ": " + log);
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint vs = stage(GL_VERTEX_SHADER, vertName);
  GLuint fs = vs ? stage(GL_FRAGMENT_SHADER, fragName) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // The shaders are still attached, so this just marks them; OpenGL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    SetError(std::string(vertName) + " + " + fragName + ": " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Needs a current context, and creates things in the order they depend on each other. Each false
// return leaves a reason set through SetError.
bool GlRenderer::DoInit() {
  if (!SDL_GL_GetCurrentContext()) {
    SetError("no OpenGL context is current (open a Window first)");
    return false;
  }
  // epoxy reports the version as major * 10 + minor, so 33 is 3.3 and a context with 21 is shown
  // as "2.1" in the message.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    SetError("OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10));
    return false;
  }
  const char* dev = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  device_ = dev ? dev : "";

  // A program each with and without a picture, so untextured pixels neither sample nor branch.
  mesh_.id = Compile("mesh.vert", "mesh.frag");
  // Each program is compiled only if the one before it succeeded. A failure therefore passes 0
  // down to plainQuad_, so testing that one id is enough, and no later compile replaces the first
  // error message.
  meshTextured_.id = mesh_.id ? Compile("mesh.vert", "mesh.frag", "#define TEXTURED 1\n") : 0;
  flat_.id = meshTextured_.id ? Compile("flat.vert", "flat.frag") : 0;
  flatTextured_.id = flat_.id ? Compile("flat.vert", "flat.frag", "#define TEXTURED 1\n") : 0;
  sky_.id = flatTextured_.id ? Compile("sky.vert", "sky.frag") : 0;
  quad_.id = sky_.id ? Compile("quad.vert", "quad.frag") : 0;
  plainQuad_.id = quad_.id ? Compile("quad.vert", "quad_plain.frag") : 0;
  if (!plainQuad_.id) return false;
  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  for (MeshProgram* p : meshPrograms()) FindMeshUniforms(*p);
  sky_.inverseViewProjection = loc(sky_.id, "uInverseViewProjection");
  sky_.cameraPosition = loc(sky_.id, "uCameraPosition");
  sky_.top = loc(sky_.id, "uTop");
  sky_.horizon = loc(sky_.id, "uHorizon");
  sky_.bottom = loc(sky_.id, "uBottom");
  sky_.useHorizon = loc(sky_.id, "uUseHorizon");
  sky_.dome = loc(sky_.id, "uDome");
  sky_.rotation = loc(sky_.id, "uRotation");
  sky_.cloudCover = loc(sky_.id, "uCloudCover");
  sky_.time = loc(sky_.id, "uTime");
  sky_.toSun = loc(sky_.id, "uToSun");
  sky_.sunColor = loc(sky_.id, "uSunColor");
  sky_.fogColor = loc(sky_.id, "uFogColor");
  sky_.fog = loc(sky_.id, "uFog");
  // glUniform1i writes to the program in use, so the sky's has to be bound here. The sampler's
  // unit does not change afterwards, so DoDrawSky does not set it again.
  glUseProgram(sky_.id);
  glUniform1i(loc(sky_.id, "uNoise"), kNoiseUnit);
  glUseProgram(0);
  quad_.screen = loc(quad_.id, "uScreen");
  quad_.texture = loc(quad_.id, "uTexture");
  plainQuad_.screen = loc(plainQuad_.id, "uScreen");

  // Pixel rows are passed without padding. With OpenGL's default alignment of 4, a
  // one-byte-per-pixel picture 5 wide would be read as 8 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  // A single white pixel stands for "no picture". BindTexture falls back to it, and the draw code
  // compares boundTexture_ with it to choose the programs that do not sample.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The clouds' lattice hashes live on their own unit, bound once: nothing else uses it.
  std::vector<uint8_t> hashes(size_t(kNoiseSize) * kNoiseSize);
  for (size_t i = 0; i < hashes.size(); ++i) {
    // The byte depends on the index alone, so the clouds have the same lattice in every run. The
    // multiplications and shifts mix the index bits, and the top byte of the result is kept.
    uint32_t h = uint32_t(i) * 0x9e3779b1u;
    h ^= h >> 15;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    hashes[i] = uint8_t(h >> 24);
  }
  glGenTextures(1, &noiseTexture_);
  glActiveTexture(GL_TEXTURE0 + kNoiseUnit);
  glBindTexture(GL_TEXTURE_2D, noiseTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kNoiseSize, kNoiseSize, 0, GL_RED, GL_UNSIGNED_BYTE, hashes.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets lookups run past the edge: lattice point 256 reads as point 0, and linear
  // filtering blends across that seam.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glActiveTexture(GL_TEXTURE0);

  // Has to exist before the first DoCreateMesh, which ties the instance attributes of its vertex
  // array to this buffer. The capacity counts instances, not bytes.
  glGenBuffers(1, &instanceVbo_);
  instanceCapacity_ = 4096;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_) * kInstanceStride, nullptr, GL_STREAM_DRAW);

  // Stays empty: the sky reads no vertex attributes, but a core profile still needs a vertex array
  // bound to draw.
  glGenVertexArrays(1, &skyVao_);

  // 2D: one shared index list for the most quads a draw takes.
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  quadCapacity_ = 1024;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadCapacity_) * 4 * sizeof(QuadVertex), nullptr, GL_STREAM_DRAW);
  // Two triangles a quad: quad 1 gets 4, 5, 6 and 4, 6, 7. The indices are 16 bits wide, so
  // kMaxQuadsPerDraw may not exceed 16384, whose last vertex is 65535. DoEndFrame reaches later
  // quads by a base vertex instead of larger indices.
  std::vector<uint16_t> idx(size_t(QuadBatch::kMaxQuadsPerDraw) * 6);
  for (int q = 0; q < QuadBatch::kMaxQuadsPerDraw; ++q) {
    uint16_t b = uint16_t(q * 4);
    uint16_t six[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
    std::memcpy(&idx[size_t(q) * 6], six, sizeof six);
  }
  glGenBuffers(1, &quadIbo_);
  // The index buffer binding belongs to the vertex array, so it is made while quadVao_ is bound
  // and comes back whenever that is bound again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(),
               GL_STATIC_DRAW);
  // The offsets 0, 8 and 16 are written out, so they must follow QuadVertex: two floats, two more
  // floats, then four colour bytes. GL_TRUE scales those bytes, so 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
  glBindVertexArray(0);

  if (!CreateTargets(viewportWidth(), viewportHeight())) return false;
  // OpenGL keeps an error until it is asked for, so this one check also covers the uploads and
  // buffers made above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    SetError("OpenGL error " + std::to_string(err) + " while starting");
    return false;
  }
  return true;
}

// A uniform that the program does not use gets location -1, and OpenGL silently ignores writes to
// -1. That lets one MeshProgram layout serve both the lit and the flat shaders.
void GlRenderer::FindMeshUniforms(MeshProgram& p) {
  auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.viewProjection = loc("uViewProjection");
  p.cameraPosition = loc("uCameraPosition");
  p.bend = loc("uBend");
  p.texture = loc("uTexture");
  p.toSun = loc("uToSun");
  p.sunColor = loc("uSunColor");
  p.ambient = loc("uAmbient");
  p.fogColor = loc("uFogColor");
  p.fog = loc("uFog");
  p.transparent = loc("uTransparent");
}

// Fills in the values that hold for the whole frame. Uniforms belong to their program, so
// DoBeginFrame runs this on every mesh program and DoDrawBatch can then switch between them
// without setting these again. f.settings must not be null; DoBeginFrame returns before the call
// if it is.
void GlRenderer::SetMeshFrameUniforms(MeshProgram& p, const FrameParams& f) {
  const RenderSettings* s = f.settings;
  UseMeshProgram(p);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, f.viewProjection.m);
  Uniform3(p.cameraPosition, f.cameraPosition);
  const RenderSettings::Bend& b = s->bend;
  if (b.enabled) {
    glUniform4f(p.bend, b.bendX, b.bendY, b.biasX, b.biasY);
  } else {
    // Uniforms keep their values from frame to frame, so a bend that was switched off has to be
    // overwritten with zeros.
    glUniform4f(p.bend, 0, 0, 0, 0);
  }
  glUniform1i(p.texture, 0);
  // sunDirection is the way the light travels; the shader wants the direction back towards the
  // sun.
  Uniform3(p.toSun, -f.sunDirection.Normalized());
  Uniform3(p.sunColor, Color{f.sunColor.r * f.sunIntensity, f.sunColor.g * f.sunIntensity,
                             f.sunColor.b * f.sunIntensity, 1});
  Uniform3(p.ambient, s->ambient);
  Uniform3(p.fogColor, s->fog.color);
  // The fog amount is distance * scale + offset, clamped; zero for both keeps the colour as it is.
  float scale = s->fog.enabled ? 1.0f / std::max(s->fog.end - s->fog.start, 0.001f) : 0.0f;
  // With start 20 and end 120 the scale is 0.01 and the offset -0.2, so distance 20 gives 0, 70
  // gives 0.5 and 120 gives 1. The 0.001 floor above avoids a division by zero when end equals
  // start.
  glUniform2f(p.fog, scale, -s->fog.start * scale);
  if (p.transparent >= 0) glUniform1i(p.transparent, 0);
}

// Relies on currentProgram_ matching what OpenGL has bound. The sky and the 2D layer call
// glUseProgram directly, which is why currentProgram_ is set to 0 before mesh programs are used
// again.
void GlRenderer::UseMeshProgram(MeshProgram& p) {
  if (currentProgram_ == p.id) return;
  glUseProgram(p.id);
  currentProgram_ = p.id;
}

// Replaces the targets with new ones of w by h pixels: a single-sample frame buffer that can be
// read back and, if options_ asks for more samples, a multisampled one that DoEndFrame resolves.
// On failure it sets the error and returns false.
bool GlRenderer::CreateTargets(int w, int h) {
  DestroyTargets();
  auto renderbuffer = [&](GLenum format, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    }
    return rb;
  };
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  color_ = renderbuffer(GL_RGBA8, 0);
  depth_ = renderbuffer(GL_DEPTH_COMPONENT24, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && options_.samples > 1) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where the driver allows 4 gives 4. If no more than 1 is left, msFbo_
    // stays 0 and DoBeginFrame draws straight into FrameTarget().
    int samples = std::min(options_.samples, int(maxSamples));
    if (samples > 1) {
      glGenFramebuffers(1, &msFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
      msColor_ = renderbuffer(GL_RGBA8, samples);
      msDepth_ = renderbuffer(GL_DEPTH_COMPONENT24, samples);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
      ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetW_ = w;
  targetH_ = h;
  // The new storage holds no picture yet, so DoReadPixels refuses until another kept frame has
  // ended.
  haveFrame_ = false;
  if (!ok) SetError("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " frame buffer");
  return ok;
}

// Names are set to 0 once deleted, so a second call does nothing, and a zero msFbo_ tells the
// frame code that there is nothing to resolve.
void GlRenderer::DestroyTargets() {
  for (unsigned* f : {&fbo_, &msFbo_})
    if (*f) {
      glDeleteFramebuffers(1, f);
      *f = 0;
    }
  for (unsigned* r : {&color_, &depth_, &msColor_, &msDepth_})
    if (*r) {
      glDeleteRenderbuffers(1, r);
      *r = 0;
    }
}

void GlRenderer::DoViewport(int w, int h) { CreateTargets(w, h); }

// Records the mesh's buffers and attribute layout in a vertex array of its own, so DoDrawBatch has
// to bind just that and move the instance pointers.
bool GlRenderer::DoCreateMesh(MeshId id, const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Instance attributes come from the shared instance buffer; DrawBatch points them at its slice.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex, so a
    // whole copy of the mesh shares one matrix and colour.
    glVertexAttribDivisor(a, 1);
  }
  SetInstancePointers(0);
  glBindVertexArray(0);
  m.indexCount = int(data.indices.size());
  m.flat = data.HasFlatFaces();
  // Ids start at 1 and are stored at id - 1. Id 5 with three meshes stored grows the list to five
  // and leaves the slot of id 4 empty.
  if (meshes_.size() < id) meshes_.resize(id);
  meshes_[id - 1] = m;
  return true;
}

bool GlRenderer::DoCreateTexture(TextureId id, int w, int h, TextureFormat f, const uint8_t* pixels) {
  std::vector<uint8_t> zeros;
  int bpp = f == TextureFormat::RGBA8 ? 4 : 1;
  // Given a null pointer, glTexImage2D would leave the contents undefined, so a texture made
  // without pixels is filled with zeros.
  if (!pixels) {
    zeros.assign(size_t(w) * size_t(h) * size_t(bpp), 0);
    pixels = zeros.data();
  }
  // Clear errors left by earlier calls so the check below speaks only of this texture.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GpuTexture t;
  t.format = f;
  // Pictures on meshes are seen small in the distance; atlases and A8 masks are updated in place.
  t.mipmaps = f == TextureFormat::RGBA8;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  if (f == TextureFormat::RGBA8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The single channel is stored as red but read as white with that value as alpha: a mask byte
    // of 255 samples as (1, 1, 1, 1) and 0 as (1, 1, 1, 0). Shaders can treat it like an RGBA
    // picture.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  boundTexture_ = t.id;
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &t.id);
    SetError("OpenGL refused a " + std::to_string(w) + "x" + std::to_string(h) + " texture");
    return false;
  }
  // Reached only after OpenGL accepted the texture, so a refused one leaves the list as it was.
  if (textures_.size() < id) textures_.resize(id);
  textures_[id - 1] = t;
  return true;
}

void GlRenderer::DoUpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* pixels) {
  GpuTexture& t = textures_[id - 1];
  glBindTexture(GL_TEXTURE_2D, t.id);
  // The bind above went around BindTexture, so the record is brought up to date by hand; otherwise
  // a later BindTexture could skip a bind it needs.
  boundTexture_ = t.id;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, t.format == TextureFormat::RGBA8 ? GL_RGBA : GL_RED,
                  GL_UNSIGNED_BYTE, pixels);
  // The update touched the full-size level alone; without this the smaller levels would go on
  // showing the old picture in the distance.
  if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::DoDestroyTexture(TextureId id) {
  GpuTexture& t = textures_[id - 1];
  // Deleting a bound texture makes OpenGL bind 0 in its place, and its name may be handed out
  // again. A stale record could then match a new texture and skip its bind.
  if (boundTexture_ == t.id) boundTexture_ = 0;
  glDeleteTextures(1, &t.id);
  t = {};
}

// Id 0, an id past the end and a destroyed texture all give the white one, so drawing with them
// still works. Afterwards boundTexture_ tells the caller which of the two cases it got.
void GlRenderer::BindTexture(TextureId id) {
  unsigned gl = id && id <= textures_.size() && textures_[id - 1].id ? textures_[id - 1].id : whiteTexture_;
  if (gl == boundTexture_) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl);
  boundTexture_ = gl;
}

// Ends with meshTextured_ in use, so DoDrawBatch calls it before choosing its own program.
void GlRenderer::SetTransparentState(bool transparent) {
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha has factors of its own so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent objects are still tested against the depth buffer but do not write to it, so one
    // does not cut out another drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  // Transparent batches always take a mesh program; the flat ones have no such switch.
  for (MeshProgram* p : {&mesh_, &meshTextured_}) {
    UseMeshProgram(*p);
    glUniform1i(p->transparent, transparent ? 1 : 0);
  }
  transparentState_ = transparent;
}

// Keeps a copy of p for the batches and the sky. The settings inside are held by pointer, so they
// must stay alive until the sky has been drawn.
void GlRenderer::DoBeginFrame(const FrameParams& p) {
  frame_ = p;
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : FrameTarget());
  glViewport(0, 0, targetW_, targetH_);
  // glClear obeys the scissor box and the depth mask. The 2D layer leaves depth writes off, so
  // without these resets the old depth values would survive into this frame.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const RenderSettings* s = p.settings;
  // With fog on, the background takes the fog's colour, so distant objects fade into it. Without a
  // camera the frame is plain black and can still carry the 2D layer.
  Color clear = s && s->fog.enabled ? s->fog.color : (s ? s->sky.horizon : Color{0, 0, 0, 1});
  if (!p.hasCamera) clear = {0, 0, 0, 1};
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!p.hasCamera || !s) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes turn counter-clockwise by the right-hand rule in world numbers; the view flips z,
  // which mirrors them on screen.
  glFrontFace(GL_CW);
  // Another program (the sky's, the 2D layer's) may be bound since the last frame.
  currentProgram_ = 0;
  for (MeshProgram* m : meshPrograms()) SetMeshFrameUniforms(*m, p);
  SetTransparentState(false);
  // Textures may have been bound elsewhere since the last frame; forgetting the record makes the
  // next line really bind the white one.
  boundTexture_ = 0;
  BindTexture(0);
}

void GlRenderer::DoUploadInstances(const InstanceData* data, int count) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Doubling keeps growth rare: 10000 instances take the capacity from 4096 to 8192 and then
  // 16384. It does not shrink again.
  if (count > instanceCapacity_) {
    while (instanceCapacity_ < count) instanceCapacity_ *= 2;
  }
  // Orphan the old storage so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_) * kInstanceStride, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count) * kInstanceStride, data);
}

// Draws count copies of a mesh, taking their data from position first in the last upload. The
// order matters: the transparent switch changes the program, and the program choice depends on
// what BindTexture found.
void GlRenderer::DoDrawBatch(MeshId id, TextureId texture, bool transparent, int first, int count) {
  if (!frame_.hasCamera || id > meshes_.size()) return;
  const GpuMesh& m = meshes_[id - 1];
  if (transparent != transparentState_) SetTransparentState(transparent);
  BindTexture(texture);
  // Compares the texture really bound rather than the id, so an id whose texture is gone also
  // takes the untextured program.
  bool textured = boundTexture_ != whiteTexture_;
  bool flat = !transparent && m.flat;
  UseMeshProgram(flat ? (textured ? flatTextured_ : flat_) : (textured ? meshTextured_ : mesh_));
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // The vertex array still holds the slice of this mesh's previous batch, so the pointers are set
  // again for each draw.
  SetInstancePointers(first);
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
}

void GlRenderer::DoDrawSky() {
  const RenderSettings* s = frame_.settings;
  if (!frame_.hasCamera || !s) return;
  glUseProgram(sky_.id);
  currentProgram_ = sky_.id;
  // Only where nothing opaque was drawn: the sky sits at the far plane.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  Mat4 inv = frame_.viewProjection.Inverse();
  glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, inv.m);
  Uniform3(sky_.cameraPosition, frame_.cameraPosition);
  Uniform3(sky_.top, s->sky.top);
  Uniform3(sky_.horizon, s->sky.horizon);
  Uniform3(sky_.bottom, s->sky.bottom);
  glUniform1i(sky_.useHorizon, s->sky.useHorizon ? 1 : 0);
  glUniform1i(sky_.dome, s->sky.mode == RenderSettings::SkyMode::Dome ? 1 : 0);
  float turn = s->sky.rotation * kDeg2Rad;
  // The turn is sent as cosine and sine, worked out once here: a rotation of 90 degrees gives
  // about (0, 1).
  glUniform2f(sky_.rotation, std::cos(turn), std::sin(turn));
  glUniform1f(sky_.cloudCover, math::Clamp01(s->sky.cloudCover));
  glUniform1f(sky_.time, frame_.time);
  Uniform3(sky_.toSun, -frame_.sunDirection.Normalized());
  Uniform3(sky_.sunColor, frame_.sunColor);
  Uniform3(sky_.fogColor, s->fog.color);
  glUniform1f(sky_.fog, s->fog.enabled ? 1.0f : 0.0f);
  glBindVertexArray(skyVao_);
  // Lets the vertex shader cut part of the sky away through gl_ClipDistance[0] when there is fog.
  // It is switched off right after the draw, since later draws would be clipped as well.
  if (s->fog.enabled) glEnable(GL_CLIP_DISTANCE0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_CLIP_DISTANCE0);
  // Back to the mesh state for the transparent batches.
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  // The sky changed blending and depth writes without touching transparentState_, so that still
  // names the state to return to, and applying it again restores both.
  currentProgram_ = 0;
  SetTransparentState(transparentState_);
}

// Finishes the frame: resolve, 2D layer, copy to the window. The quads come after the resolve, so
// they are drawn straight into the single-sample target.
void GlRenderer::DoEndFrame(const QuadBatch& quads) {
  if (msFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FrameTarget());
    // Blitting from a multisampled buffer merges the samples of each pixel; the two rectangles
    // must have the same size for that.
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
  glViewport(0, 0, targetW_, targetH_);
  if (!quads.draws().empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Both programs get the screen size up front because the draws below switch between them.
    // quad_ is bound last, to match the starting value of program.
    glUseProgram(plainQuad_.id);
    glUniform2f(plainQuad_.screen, float(targetW_), float(targetH_));
    glUseProgram(quad_.id);
    glUniform2f(quad_.screen, float(targetW_), float(targetH_));
    glUniform1i(quad_.texture, 0);
    unsigned program = quad_.id;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    int n = quads.quadCount();
    if (n > quadCapacity_) {
      while (quadCapacity_ < n) quadCapacity_ *= 2;
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadCapacity_) * 4 * sizeof(QuadVertex), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n) * 4 * sizeof(QuadVertex), quads.vertices().data());
    for (const QuadDraw& d : quads.draws()) {
      if (d.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Clip rectangles count from the top and OpenGL from the bottom: in a target 720 high,
        // clipY 100 with clipH 50 becomes 720 - 100 - 50 = 570.
        glScissor(d.clipX, targetH_ - d.clipY - d.clipH, d.clipW, d.clipH);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      BindTexture(d.texture);
      unsigned want = boundTexture_ == whiteTexture_ ? plainQuad_.id : quad_.id;
      if (want != program) {
        glUseProgram(want);
        program = want;
      }
      // Indices restart at each draw's first quad through the base vertex.
      glDrawElementsBaseVertex(GL_TRIANGLES, d.quadCount * 6, GL_UNSIGNED_SHORT, nullptr, d.firstQuad * 4);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  if (keepFrame_) {
    // The finished picture stays in fbo_ for DoReadPixels, and the window's buffer gets a copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, targetW_, targetH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  // The window's buffer is gone with the swap, so only a kept frame can be read.
  haveFrame_ = keepFrame_;
}

// Returns the last kept frame as RGBA with the top row first. On failure the arguments are left
// untouched and the error says why.
bool GlRenderer::DoReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!haveFrame_) {
    SetError(keepFrame_ ? "no frame has been drawn yet"
                        : "frames go straight to the window and are not kept");
    return false;
  }
  w = targetW_;
  h = targetH_;
  size_t row = size_t(w) * 4;
  rgba.resize(row * size_t(h));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // OpenGL's rows start at the bottom; pictures start at the top.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in: with h = 5, rows 0 and 4 change places, then 1 and 3, and row
  // 2 stays where it is.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &rgba[size_t(y) * row];
    uint8_t* b = &rgba[size_t(h - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Alpha is every fourth byte, starting at 3. It is set to 255 so the picture is opaque whatever
  // blending left there.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace vt
