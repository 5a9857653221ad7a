// The drawing interface: shared meshes and textures, instanced 3D batches, the sky, the 2D quad
// layer and read-back of the last frame. Owned by the app; GlRenderer draws, NullRenderer counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Math.h"

namespace vt {

using MeshId = uint32_t;  // 0: none
enum class TextureFormat { RGBA8, A8 };

// Per-instance data of a batch, laid out as the vertex shader reads it.
struct InstanceData {
  Mat4 model;
  Color color;
  Color emissive;
};
static_assert(sizeof(InstanceData) == 96, "instance layout is shared with the shader");

// Everything one frame's 3D drawing needs besides the instances.
struct FrameParams {
  bool hasCamera = false;
  Mat4 view, projection, viewProjection;
  Vec3 cameraPosition;
  Vec3 sunDirection{0, -1, 0};  // the way the light travels
  Color sunColor;
  float sunIntensity = 1;
  float time = 0;  // seconds, for the sky's drift
  const RenderSettings* settings = nullptr;
};

struct RenderStats {
  int drawCalls = 0;  // every draw: batches, sky, 2D
  int batches = 0;    // instanced 3D draws
  int instances = 0;
  int64_t triangles = 0;
  int quads = 0;
  int culled = 0;         // renderers outside the view
  int missingMeshes = 0;  // renderers whose mesh name is not known
};

struct MeshInfo {
  std::string name;
  int vertexCount = 0;
  int triangleCount = 0;
  Vec3 boundsMin, boundsMax;
  float radius = 0;  // about the mesh origin
  // Stand-ins drawn when the mesh is seen small, finest first, with how far each strays from it; or,
  // for a grid, with the local axes it has fewer cells across (as MeshLevel).
  struct Coarser {
    MeshId mesh;
    float error;
    uint8_t fewerCells = 0;
  };
  std::vector<Coarser> coarser;
  // The coarsest stand-in that strays at most `tolerance` once its error is multiplied by `scale`
  // (pixels per mesh unit where the mesh is seen); `self` when none does.
  MeshId Pick(MeshId self, float scale, float tolerance) const;
  // The grid with fewer cells across the most of the axes in `freeAxes` and no others; `self` if none.
  MeshId PickGrid(MeshId self, uint8_t freeAxes) const;
};

struct TextureInfo {
  std::string name;
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA8;
};

class Renderer {
 public:
  static constexpr int kMaxTextureSize = 8192;

  virtual ~Renderer() = default;
  virtual const char* backendName() const = 0;

  // Builds the shared shapes (MeshData::BuiltinNames) and the built-in textures. False, with
  // lastError(), when the backend cannot start.
  bool Init();
  bool initialized() const { return initialized_; }

  // Meshes.
  MeshId FindMesh(std::string_view name) const;               // 0 when there is none
  MeshId CreateMesh(std::string name, const MeshData& data);  // 0 on invalid data or a taken name
  const MeshInfo* mesh(MeshId id) const;
  // Gives `of` a coarser stand-in (unnamed, so only Pick hands it out); levels go finest first.
  // False on invalid data or, for round levels (no fewerCells), an error not above the last one's.
  bool AddCoarser(MeshId of, const MeshData& data, float error, uint8_t fewerCells = 0);

  // Textures. Pixels are tightly packed rows, top row first; null pixels mean all zero.
  TextureId CreateTexture(int w, int h, TextureFormat f, const uint8_t* pixels, std::string name = {});
  // For glyph atlases: replaces the w x h block at (x, y). False when it does not fit.
  bool UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* pixels);
  void DestroyTexture(TextureId id);
  // PNG or JPEG from a file, as RGBA8; named `name` (the path when empty). 0 with lastError() on failure.
  TextureId LoadTexture(const std::string& path, std::string name = {});
  TextureId FindTexture(std::string_view name) const;
  const TextureInfo* texture(TextureId id) const;
  // Grows whenever a mesh or texture is created or a texture destroyed, so ids looked up by name
  // can be looked up again.
  uint32_t assetGeneration() const { return assetGeneration_; }
  // A soft round spot, dark in the middle: the blob shadow's picture.
  TextureId blobTexture() const { return blobTexture_; }

  // Frame. The RenderSystem calls these in order: BeginFrame, UploadInstances, DrawBatch (opaque),
  // DrawSky, DrawBatch (transparent), EndFrame. DrawQuad may be called any time before EndFrame.
  void SetViewport(int w, int h);
  int viewportWidth() const { return viewportW_; }
  int viewportHeight() const { return viewportH_; }
  void BeginFrame(const FrameParams& params);
  void UploadInstances(const InstanceData* data, int count);
  // Draws `count` uploaded instances from `first` with one call.
  void DrawBatch(MeshId mesh, TextureId texture, bool transparent, int first, int count);
  void DrawSky();
  // False when the quad cannot show (see QuadBatch::Add).
  bool DrawQuad(const Quad2D& q);
  // Draws the queued quads over the scene and presents the frame to the window's back buffer.
  void EndFrame();
  bool inFrame() const { return inFrame_; }

  // The last finished frame as RGBA8, top row first. False when there is none (NullRenderer never has one).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  bool SaveScreenshot(const std::string& path);

  // Counts of the frame in progress, or of the last one once it has ended.
  const RenderStats& stats() const { return stats_; }
  const std::string& lastError() const { return error_; }

 protected:
  virtual bool DoInit() = 0;
  virtual bool DoCreateMesh(MeshId id, const MeshData& data) = 0;
  virtual bool DoCreateTexture(TextureId id, int w, int h, TextureFormat f, const uint8_t* pixels) = 0;
  virtual void DoUpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* pixels) = 0;
  virtual void DoDestroyTexture(TextureId id) = 0;
  virtual void DoViewport(int w, int h) = 0;
  virtual void DoBeginFrame(const FrameParams& params) = 0;
  virtual void DoUploadInstances(const InstanceData* data, int count) = 0;
  virtual void DoDrawBatch(MeshId mesh, TextureId texture, bool transparent, int first, int count) = 0;
  virtual void DoDrawSky() = 0;
  virtual void DoEndFrame(const QuadBatch& quads) = 0;
  virtual bool DoReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) = 0;
  void SetError(std::string e) { error_ = std::move(e); }

 private:
  bool initialized_ = false;
  bool inFrame_ = false;
  int viewportW_ = 1280, viewportH_ = 720;
  int uploaded_ = 0;
  std::vector<MeshInfo> meshes_;       // id - 1
  std::vector<TextureInfo> textures_;  // id - 1; width 0 marks a free slot
  std::vector<TextureId> freeTextures_;
  TextureId blobTexture_ = 0;
  uint32_t assetGeneration_ = 1;
  QuadBatch quads_;
  RenderStats stats_;
  std::string error_;
};

}  // namespace vt
