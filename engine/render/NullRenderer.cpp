/*
 * Records what a frame would draw in buffers reused between frames. Batches restart when a frame
 * begins, while the 2D draws are replaced when it ends.
 */
#include "engine/render/NullRenderer.h"

namespace vt {

NullRenderer::NullRenderer() {
  batches_.reserve(512);
  quadDraws_.reserve(256);
}

void NullRenderer::DoBeginFrame(const FrameParams& params) {
  frame_ = params;
  batches_.clear();
  skyDrawn_ = false;
}

void NullRenderer::DoUploadInstances(const InstanceData* data, int count) {
  if (keepInstances) instances_.assign(data, data + count);
}

void NullRenderer::DoDrawBatch(MeshId mesh, TextureId texture, bool transparent, int first, int count) {
  // skyDrawn_ is cleared at frame start and set by DoDrawSky, so batches submitted later carry
  // afterSky.
  batches_.push_back({mesh, texture, transparent, first, count, skyDrawn_});
}

void NullRenderer::DoEndFrame(const QuadBatch& quads) {
  quadDraws_.assign(quads.draws().begin(), quads.draws().end());
  ++framesEnded_;
}

bool NullRenderer::DoReadPixels(std::vector<uint8_t>&, int&, int&) {
  SetError("the null renderer keeps no pixels");
  return false;
}

}  // namespace vt
