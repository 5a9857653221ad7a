/*
 * Checks and books every mesh, texture, frame and quad request before the Do... hooks of a backend
 * carry it out. Ids are one-based indexes into the info tables, so 0 can mean none, and bad ids
 * are turned away or replaced here before they reach the backend. Creating assets needs Init
 * first. Within a frame, the instance count from UploadInstances bounds what DrawBatch accepts,
 * while quads gather in a separate batch that EndFrame hands over and clears. The statistics build
 * up along the way and stay readable until the next frame resets them.
 */
#include "engine/render/Renderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>

namespace vt {

bool Renderer::Init() {
  if (initialized_) return true;
  if (!DoInit()) return false;
  // Set before the shapes are built because CreateMesh, and AddCoarser through it, refuse to work
  // until it is true; a failure below takes it back.
  initialized_ = true;
  for (std::string_view n : MeshData::BuiltinNames()) {
    if (!CreateMesh(std::string(n), MeshData::Builtin(n))) {
      initialized_ = false;
      if (error_.empty()) SetError("cannot create the mesh " + std::string(n));
      return false;
    }
  }
  // The shapes' coarser levels come after all of them, so the shapes keep their ids.
  for (std::string_view n : MeshData::BuiltinNames())
    for (const MeshLevel& l : MeshData::BuiltinLevels(n))
      if (!AddCoarser(FindMesh(n), l.mesh, l.error, l.fewerCells)) {
        initialized_ = false;
        if (error_.empty()) SetError("cannot create a coarser " + std::string(n));
        return false;
      }
  constexpr int kBlob = 64;
  std::vector<uint8_t> px(size_t(kBlob * kBlob * 4));
  for (int y = 0; y < kBlob; ++y)
    for (int x = 0; x < kBlob; ++x) {
      // Samples at pixel centres, which keeps the spot symmetric: x = 0 gives -0.984 and x = 63
      // gives +0.984.
      float dx = (float(x) + 0.5f) / kBlob * 2 - 1, dy = (float(y) + 0.5f) / kBlob * 2 - 1;
      // Falls from 1 at the centre to 0 at the rim; the corners lie further out than 1 and clamp
      // to fully transparent.
      float t = math::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      // Halfway out, t = 0.5 gives 0.25 * 2 = 0.5, stored as alpha 128.
      float a = t * t * (3 - 2 * t);  // smooth edge, darkest in the middle
      uint8_t* p = &px[size_t((y * kBlob + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(std::lround(a * 255));
    }
  blobTexture_ = CreateTexture(kBlob, kBlob, TextureFormat::RGBA8, px.data(), "builtin/blob");
  return blobTexture_ != 0;
}

MeshId Renderer::FindMesh(std::string_view name) const {
  if (name.empty()) return 0;
  for (size_t i = 0; i < meshes_.size(); ++i)
    if (meshes_[i].name == name) return MeshId(i + 1);
  return 0;
}

MeshId Renderer::CreateMesh(std::string name, const MeshData& data) {
  if (!initialized_) {
    SetError("renderer not initialised");
    return 0;
  }
  if (!data.Valid()) {
    SetError("mesh " + name + " has no whole triangles or an index out of range");
    return 0;
  }
  // Unnamed meshes skip this test, so there may be many of them; FindMesh never returns one.
  if (!name.empty() && FindMesh(name)) {
    SetError("a mesh named " + name + " already exists");
    return 0;
  }
  // The id is only used up by the push_back below, so when the backend refuses the mesh the next
  // one gets the same id.
  MeshId id = MeshId(meshes_.size() + 1);
  if (!DoCreateMesh(id, data)) return 0;
  MeshInfo info;
  info.name = std::move(name);
  info.vertexCount = int(data.vertices.size());
  info.triangleCount = data.triangleCount();
  info.boundsMin = data.boundsMin();
  info.boundsMax = data.boundsMax();
  info.radius = data.boundingRadius();
  meshes_.push_back(std::move(info));
  ++assetGeneration_;
  return id;
}

bool Renderer::AddCoarser(MeshId of, const MeshData& data, float error, uint8_t fewerCells) {
  if (!mesh(of)) return false;
  if (!fewerCells) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(error > 0) || !std::isfinite(error)) return false;
    if (!meshes_[of - 1].coarser.empty() && !(error > meshes_[of - 1].coarser.back().error)) return false;
  }
  MeshId id = CreateMesh({}, data);
  if (!id) return false;
  // Indexes meshes_ afresh, since CreateMesh has just grown the vector and may have moved its
  // elements.
  meshes_[of - 1].coarser.push_back({id, fewerCells ? 0 : error, fewerCells});
  return true;
}

MeshId MeshInfo::PickGrid(MeshId self, uint8_t freeAxes) const {
  MeshId best = self;
  int most = 0;
  for (const Coarser& c : coarser) {
    // Counts the two axis bits: 1 or 2 gives one axis, 3 gives both.
    int n = (c.fewerCells & 1) + ((c.fewerCells >> 1) & 1);
    // A grid that saves cells on an axis not free is ruled out: with freeAxes 1, a level of 3
    // leaves bit 2 over and fails, while a level of 1 passes. On a tie the earlier level stays.
    if (c.fewerCells && (c.fewerCells & ~freeAxes) == 0 && n > most) {
      best = c.mesh;
      most = n;
    }
  }
  return best;
}

MeshId MeshInfo::Pick(MeshId self, float scale, float tolerance) const {
  // A negative, NaN or infinite scale falls back to the full mesh.
  if (!(scale >= 0) || !std::isfinite(scale)) return self;
  // Walks from the coarsest level back, so the first fit wins. With errors 0.01 and 0.04, scale 20
  // and tolerance 0.5, the second strays 0.8 and fails, the first 0.2 and is drawn. Grid levels
  // are passed over, as their stored error of 0 would always fit.
  for (auto it = coarser.rbegin(); it != coarser.rend(); ++it)
    if (!it->fewerCells && it->error * scale <= tolerance) return it->mesh;
  return self;
}

const MeshInfo* Renderer::mesh(MeshId id) const {
  return id >= 1 && id <= meshes_.size() ? &meshes_[id - 1] : nullptr;
}

TextureId Renderer::CreateTexture(int w, int h, TextureFormat f, const uint8_t* pixels, std::string name) {
  if (!initialized_) {
    SetError("renderer not initialised");
    return 0;
  }
  if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) {
    SetError("texture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    return 0;
  }
  TextureId id;
  // Reuses the slot freed last before growing the table, so an id can come to stand for a
  // different texture later.
  if (!freeTextures_.empty()) {
    id = freeTextures_.back();
    freeTextures_.pop_back();
  } else {
    textures_.emplace_back();
    id = TextureId(textures_.size());
  }
  if (!DoCreateTexture(id, w, h, f, pixels)) {
    // The slot still has width 0 here, so the id reads as unknown until a later texture takes it.
    freeTextures_.push_back(id);
    if (error_.empty()) SetError("cannot create a texture");
    return 0;
  }
  textures_[id - 1] = {std::move(name), w, h, f};
  ++assetGeneration_;
  return id;
}

const TextureInfo* Renderer::texture(TextureId id) const {
  if (id < 1 || id > textures_.size() || textures_[id - 1].width == 0) return nullptr;
  return &textures_[id - 1];
}

bool Renderer::UpdateTexture(TextureId id, int x, int y, int w, int h, const uint8_t* pixels) {
  const TextureInfo* t = texture(id);
  // Subtracting the block size avoids overflow in x + w; a block wider than the texture makes the
  // right side negative, which any x allowed here exceeds.
  if (!t || !pixels || w <= 0 || h <= 0 || x < 0 || y < 0 || x > t->width - w || y > t->height - h)
    return false;
  DoUpdateTexture(id, x, y, w, h, pixels);
  return true;
}

void Renderer::DestroyTexture(TextureId id) {
  if (!texture(id) || id == blobTexture_) return;
  DoDestroyTexture(id);
  // Resetting the width to 0 is what makes texture() and FindTexture treat the id as gone.
  textures_[id - 1] = {};
  freeTextures_.push_back(id);
  ++assetGeneration_;
}

TextureId Renderer::LoadTexture(const std::string& path, std::string name) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the pixels RGBA whatever the file holds; n receives the file's own
  // count and is not used.
  stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) {
    const char* why = stbi_failure_reason();
    SetError("cannot load " + path + ": " + (why ? why : "unknown error"));
    return 0;
  }
  TextureId id = CreateTexture(w, h, TextureFormat::RGBA8, px, name.empty() ? path : std::move(name));
  // Freed whether or not the texture was made, so a backend must be done with the pixels when
  // DoCreateTexture returns.
  stbi_image_free(px);
  return id;
}

TextureId Renderer::FindTexture(std::string_view name) const {
  if (name.empty()) return 0;
  // Texture names need not be unique; the lowest id with the name wins.
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i].width > 0 && textures_[i].name == name) return TextureId(i + 1);
  return 0;
}

void Renderer::SetViewport(int w, int h) {
  // At least one pixel each way, so a window of size zero never gives an empty viewport.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w == viewportW_ && h == viewportH_) return;
  viewportW_ = w;
  viewportH_ = h;
  if (initialized_) DoViewport(w, h);
}

void Renderer::BeginFrame(const FrameParams& params) {
  if (!initialized_) return;
  // A frame left open (an exception, a skipped EndFrame) is closed so the next one starts clean.
  if (inFrame_) EndFrame();
  inFrame_ = true;
  // Until this frame uploads its own instances, DrawBatch turns down every range.
  uploaded_ = 0;
  stats_ = {};
  DoBeginFrame(params);
}

void Renderer::UploadInstances(const InstanceData* data, int count) {
  if (!inFrame_ || count < 0 || (count > 0 && !data)) return;
  // Each upload replaces the count, so batch ranges refer to the latest one.
  uploaded_ = count;
  if (count > 0) DoUploadInstances(data, count);
}

void Renderer::DrawBatch(MeshId id, TextureId tex, bool transparent, int first, int count) {
  const MeshInfo* m = mesh(id);
  // Compares against uploaded_ - count so that first + count cannot overflow: with 10 uploaded and
  // a count of 4, first may be 6 but not 7.
  if (!inFrame_ || !m || count <= 0 || first < 0 || first > uploaded_ - count) return;
  // An id that is no longer live draws as untextured instead of dropping the batch.
  if (tex && !texture(tex)) tex = 0;
  ++stats_.drawCalls;
  ++stats_.batches;
  stats_.instances += count;
  stats_.triangles += int64_t(m->triangleCount) * count;
  DoDrawBatch(id, tex, transparent, first, count);
}

void Renderer::DrawSky() {
  if (!inFrame_) return;
  ++stats_.drawCalls;
  ++stats_.triangles;
  DoDrawSky();
}

bool Renderer::DrawQuad(const Quad2D& q) {
  if (!initialized_) return false;
  // Works on a copy so a dead texture id can be cleared without touching the caller's quad. No
  // open frame is needed, as quads wait in the batch until EndFrame.
  Quad2D copy = q;
  if (copy.texture && !texture(copy.texture)) copy.texture = 0;
  return quads_.Add(copy, viewportW_, viewportH_);
}

void Renderer::EndFrame() {
  if (!initialized_) return;
  if (!inFrame_) {
    // 2D only (no 3D this frame): still a frame.
    stats_ = {};
    DoBeginFrame(FrameParams{});
  }
  // Cleared before the quads go out; from here until the next BeginFrame, 3D calls are ignored.
  inFrame_ = false;
  stats_.quads = quads_.quadCount();
  // The number of 2D draws is known only now that all quads are in; each quad adds two triangles,
  // so 10 quads add 20.
  stats_.drawCalls += int(quads_.draws().size());
  stats_.triangles += 2 * quads_.quadCount();
  DoEndFrame(quads_);
  // Must follow DoEndFrame, which reads the batch; without it the same quads would show again next
  // frame.
  quads_.Clear();
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!initialized_) {
    SetError("renderer not initialised");
    return false;
  }
  return DoReadPixels(rgba, w, h);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) return false;
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    SetError("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace vt
