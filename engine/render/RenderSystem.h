// Draws a World each frame: MeshRenderers batched by mesh and texture into instanced draws, sky,
// shadows, transparent ones far to near, overlays. Owned by the app; joins the World, goes before it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace vt {

class MeshRenderer;
class Camera;
class Light;
class BlobShadow;
class WorldBend;
class Overlay;
class RenderGroup;

class RenderSystem : public WorldSystem {
 public:
  RenderSystem(World& world, Renderer& renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  World& world() const { return world_; }
  Renderer& renderer() const { return renderer_; }
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  // The bend in force: an active WorldBend's values, else settings().bend.
  RenderSettings::Bend bend() const;
  // Where a world point is drawn once bent, seen from the main camera.
  Vec3 BendPoint(Vec3 worldPos) const;

  Camera* mainCamera() const;
  Light* sun() const;
  // Counts of the last drawn frame, with what was culled and what had no mesh.
  const RenderStats& stats() const { return stats_; }
  int rendererCount() const { return int(renderers_.size()); }

  // Objects wholly outside the view are skipped; the test uses the bent position.
  bool culling = true;
  // How many pixels a round mesh seen small may stray from its full shape when a coarser level of it
  // is drawn instead; 0 always draws the full meshes (grids included, which otherwise drop the cuts
  // the bend does not need).
  float detailTolerance = 0.5f;
  // Off when nobody sees the picture (a headless run): the scene is not gathered, culled or sorted,
  // only the overlays are drawn.
  bool drawScene = true;
  // Off as well when nothing reads the overlays' quads either: they build no draw list.
  bool drawOverlays = true;

  void AddOverlay(Overlay* o);
  void RemoveOverlay(Overlay* o);

  // Draws the frame now; FrameEnd calls it.
  void Render();

  void FrameEnd(World&) override { Render(); }
  void ComponentDestroyed(Component& c) override;

  // Called by the components as they are enabled and disabled.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(BlobShadow& b);
  void Remove(BlobShadow& b);
  void Add(WorldBend& b);
  void Remove(WorldBend& b);
  void Add(RenderGroup& g);
  void Remove(RenderGroup& g);

 private:
  struct Item {
    uint64_t key;
    float depth;
    const Mat4* model;
    Color color;
    Color emissive;
  };
  // Items of one batch, by where they start in the instance buffer.
  struct Run {
    float depth;  // of the nearest item
    uint64_t key;
    int first, count;
  };

  void CollectExisting();
  void Resolve(MeshRenderer& r);
  void Gather(const Mat4& viewProj, Vec3 camPos, Vec3 camForward, const RenderSettings::Bend& bend);
  RenderGroup* NearestGroup(GameObject& o) const;
  void Join(MeshRenderer& r, RenderGroup* g);
  void Leave(MeshRenderer& r);
  bool BoundsHold(const RenderGroup& g) const;
  void SortOpaque();
  void EmitRuns(const std::vector<Item>& items, bool transparent, int& next);

  World& world_;
  Renderer& renderer_;
  RenderSettings settings_;
  RenderSettings frameSettings_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<MeshRenderer*> loose_;  // the renderers in no group
  std::vector<RenderGroup*> groups_;
  std::vector<MeshRenderer*> strays_;  // members found outside their group's tree, to move
  std::vector<MeshRenderer*> below_;   // scratch: the renderers under a group that joins
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<BlobShadow*> blobs_;
  std::vector<WorldBend*> bends_;
  std::vector<Overlay*> overlays_;
  // Per-frame buffers, kept between frames so steady play allocates nothing.
  std::vector<Item> opaque_, transparent_;
  std::vector<Run> runs_;
  // The opaque set of the last frame (what each item draws, in gathering order) and its sorted order.
  struct Seen {
    const Mat4* model;
    uint64_t key;
  };
  std::vector<Seen> lastSet_;
  std::vector<uint32_t> order_;
  std::vector<Item> sorted_;
  std::vector<Mat4> blobMatrices_;
  std::vector<InstanceData> instances_;
  RenderStats stats_;
  MeshId planeMesh_ = 0;  // the blob shadows' mesh, found once per asset generation
  uint32_t planeGeneration_ = 0;
  float pixelsPerUnit_ = 0;  // on screen, one unit across at one unit ahead of the camera
};

}  // namespace vt
