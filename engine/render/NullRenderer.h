// A renderer that draws nothing: headless runs and tests. It checks and counts every call the way
// the OpenGL backend would see them and keeps the last frame's list of batches. Owned by the app.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace vt {

class NullRenderer : public Renderer {
 public:
  struct Batch {
    MeshId mesh = 0;
    TextureId texture = 0;
    bool transparent = false;
    int first = 0, count = 0;
    bool afterSky = false;
  };

  NullRenderer();
  const char* backendName() const override { return "null"; }

  // Batches of the last frame in draw order.
  const std::vector<Batch>& batches() const { return batches_; }
  // Off by default (headless play needs no copy); tests turn it on to look at what was uploaded.
  bool keepInstances = false;
  const std::vector<InstanceData>& instances() const { return instances_; }
  const FrameParams& frame() const { return frame_; }
  int framesEnded() const { return framesEnded_; }
  // The 2D draws of the last frame.
  const std::vector<QuadDraw>& quadDraws() const { return quadDraws_; }

 protected:
  bool DoInit() override { return true; }
  bool DoCreateMesh(MeshId, const MeshData&) override { return true; }
  bool DoCreateTexture(TextureId, int, int, TextureFormat, const uint8_t*) override { return true; }
  void DoUpdateTexture(TextureId, int, int, int, int, const uint8_t*) override {}
  void DoDestroyTexture(TextureId) override {}
  void DoViewport(int, int) override {}
  void DoBeginFrame(const FrameParams& params) override;
  void DoUploadInstances(const InstanceData* data, int count) override;
  void DoDrawBatch(MeshId mesh, TextureId texture, bool transparent, int first, int count) override;
  void DoDrawSky() override { skyDrawn_ = true; }
  void DoEndFrame(const QuadBatch& quads) override;
  bool DoReadPixels(std::vector<uint8_t>&, int&, int&) override;

 private:
  std::vector<Batch> batches_;
  std::vector<InstanceData> instances_;
  std::vector<QuadDraw> quadDraws_;
  FrameParams frame_;
  bool skyDrawn_ = false;
  int framesEnded_ = 0;
};

}  // namespace vt
