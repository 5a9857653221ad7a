// The OpenGL 3.3 core backend: lit, fogged, bent instanced meshes, the sky, the 2D layer and a frame
// kept for read-back. Owned by the app; the Window's context must be current from Init to destruction.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace vt {

class GlRenderer : public Renderer {
 public:
  struct Options {
    int samples = 0;  // multisampling of the 3D scene; 0 or 1 for none
  };
  GlRenderer();
  explicit GlRenderer(Options options);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  const char* backendName() const override { return "opengl"; }
  // The driver's description ("llvmpipe ..."), once initialised.
  const std::string& deviceName() const { return device_; }
  // Off, frames without multisampling go straight into the window (which then needs a depth
  // buffer) and cannot be read back; on (the default), each frame is kept for ReadPixels.
  void SetKeepFrame(bool keep) { keepFrame_ = keep; }
  bool keepsFrame() const { return keepFrame_; }

 protected:
  bool DoInit() override;
  bool DoCreateMesh(MeshId id, const MeshData& data) override;
  bool DoCreateTexture(TextureId id, int w, int h, TextureFormat f, const uint8_t* pixels) override;
  void DoUpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* pixels) override;
  void DoDestroyTexture(TextureId id) override;
  void DoViewport(int w, int h) override;
  void DoBeginFrame(const FrameParams& params) override;
  void DoUploadInstances(const InstanceData* data, int count) override;
  void DoDrawBatch(MeshId mesh, TextureId texture, bool transparent, int first, int count) override;
  void DoDrawSky() override;
  void DoEndFrame(const QuadBatch& quads) override;
  bool DoReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    bool flat = false;  // every face flat: opaque batches take the flat program
  };
  struct GpuTexture {
    unsigned id = 0;
    TextureFormat format = TextureFormat::RGBA8;
    bool mipmaps = false;
  };
  struct MeshProgram {
    unsigned id = 0;
    int viewProjection = -1, cameraPosition = -1, bend = -1, texture = -1, toSun = -1, sunColor = -1,
        ambient = -1, fogColor = -1, fog = -1, transparent = -1;
  };
  struct SkyProgram {
    unsigned id = 0;
    int inverseViewProjection = -1, cameraPosition = -1, top = -1, horizon = -1, bottom = -1, useHorizon = -1,
        dome = -1, rotation = -1, cloudCover = -1, time = -1, toSun = -1, sunColor = -1, fogColor = -1,
        fog = -1;
  };
  struct QuadProgram {
    unsigned id = 0;
    int screen = -1, texture = -1;
  };

  // Links a program; defines ("#define X 1\n" lines) go in front of both stages' text.
  unsigned Compile(const char* vertName, const char* fragName, const char* defines = "");
  bool CreateTargets(int w, int h);
  void DestroyTargets();
  void SetTransparentState(bool transparent);
  void BindTexture(TextureId id);
  void FindMeshUniforms(MeshProgram& p);
  void SetMeshFrameUniforms(MeshProgram& p, const FrameParams& f);
  void UseMeshProgram(MeshProgram& p);
  unsigned FrameTarget() const { return keepFrame_ ? fbo_ : 0; }

  Options options_;
  std::string device_;
  std::vector<GpuMesh> meshes_;       // id - 1
  std::vector<GpuTexture> textures_;  // id - 1
  unsigned whiteTexture_ = 0;
  unsigned noiseTexture_ = 0;
  unsigned instanceVbo_ = 0;
  int instanceCapacity_ = 0;
  unsigned skyVao_ = 0;
  unsigned quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
  int quadCapacity_ = 0;
  // The scene is drawn off screen (multisampled when asked), resolved into fbo_, the 2D layer goes
  // on top, and fbo_ is copied to the window. fbo_ keeps the last frame for read-back. Without
  // keepFrame_ the window's own buffer takes fbo_'s place and nothing is copied.
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int targetW_ = 0, targetH_ = 0;
  bool haveFrame_ = false;
  bool keepFrame_ = true;
  MeshProgram mesh_;          // curved and transparent meshes
  MeshProgram meshTextured_;  // the same with a picture
  MeshProgram flat_;          // opaque flat-faced meshes
  MeshProgram flatTextured_;  // the same with a picture
  std::array<MeshProgram*, 4> meshPrograms() { return {&mesh_, &meshTextured_, &flat_, &flatTextured_}; }
  unsigned currentProgram_ = 0;
  SkyProgram sky_;
  QuadProgram quad_;
  QuadProgram plainQuad_;  // the 2D layer's quads with no texture
  FrameParams frame_;
  bool transparentState_ = false;
  unsigned boundTexture_ = 0;
};

}  // namespace vt
