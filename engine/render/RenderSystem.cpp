#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"

namespace vt {

namespace {

// Unordered lists: the last element fills the hole.
template <class T>
void AddTo(std::vector<T*>& list, T& c, RenderLink& link, RenderSystem* sys) {
  if (link.system) return;
  link.system = sys;
  link.index = int(list.size());
  link.generation = 0;  // ids belong to the renderer of the system it joins
  list.push_back(&c);
}

template <class T>
void SwapRemove(std::vector<T*>& list, RenderLink& link, RenderLink& (*linkOf)(T&)) {
  size_t i = size_t(link.index);
  if (i < list.size()) {
    list[i] = list.back();
    linkOf(*list[i]).index = int(i);
    list.pop_back();
  }
  link.system = nullptr;
  link.index = -1;
}

// Ordered lists: which camera or light came first matters.
template <class T>
void OrderedRemove(std::vector<T*>& list, T& c, RenderLink& link) {
  auto it = std::find(list.begin(), list.end(), &c);
  if (it != list.end()) list.erase(it);
  link.system = nullptr;
  link.index = -1;
}

struct Planes {
  float p[6][4];
  explicit Planes(const Mat4& m) {
    auto row = [&](int r, int c) { return m.m[c * 4 + r]; };
    for (int i = 0; i < 6; ++i) {
      int r = i / 2;
      float s = (i % 2 == 0) ? 1.0f : -1.0f;
      float len = 0;
      for (int c = 0; c < 4; ++c) {
        p[i][c] = row(3, c) + s * row(r, c);
        if (c < 3) len += p[i][c] * p[i][c];
      }
      len = std::sqrt(len);
      if (len > 0)
        for (float& v : p[i]) v /= len;
    }
  }
  bool Outside(Vec3 c, float r) const {
    for (const auto& q : p)
      if (q[0] * c.x + q[1] * c.y + q[2] * c.z + q[3] < -r) return true;
    return false;
  }
};

float MaxScale(const Mat4& m) {
  auto len = [&](int c) {
    return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                     m.m[c * 4 + 2] * m.m[c * 4 + 2]);
  };
  return std::max(len(0), std::max(len(1), len(2)));
}

constexpr uint64_t kTransparentBit = uint64_t(1) << 63;

uint64_t BatchKey(MeshId mesh, TextureId tex, bool transparent) {
  return (transparent ? kTransparentBit : 0) | (uint64_t(mesh) << 32) | uint64_t(tex);
}

}  // namespace

RenderSystem::RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {
  renderers_.reserve(4096);
  loose_.reserve(4096);
  groups_.reserve(256);
  strays_.reserve(64);
  below_.reserve(4096);
  cameras_.reserve(8);
  lights_.reserve(8);
  blobs_.reserve(64);
  bends_.reserve(4);
  overlays_.reserve(8);
  opaque_.reserve(4096);
  sorted_.reserve(4096);
  order_.reserve(4096);
  lastSet_.reserve(4096);
  runs_.reserve(512);
  transparent_.reserve(512);
  blobMatrices_.reserve(64);
  instances_.reserve(4096);
  world_.services().Set<RenderSystem>(this);
  world_.AddSystem(this);
  CollectExisting();
}

RenderSystem::~RenderSystem() {
  auto unlink = [](RenderLink& l) {
    l.system = nullptr;
    l.index = -1;
  };
  for (MeshRenderer* r : renderers_) unlink(r->link_);
  for (Camera* c : cameras_) unlink(c->link_);
  for (Light* l : lights_) unlink(l->link_);
  for (BlobShadow* b : blobs_) unlink(b->link_);
  for (WorldBend* b : bends_) unlink(b->link_);
  for (RenderGroup* g : groups_) {
    unlink(g->link_);
    g->members_.clear();
  }
  for (MeshRenderer* r : renderers_) r->link_.group = nullptr;
  world_.RemoveSystem(this);
  if (world_.Find<RenderSystem>() == this) world_.services().Set<RenderSystem>(nullptr);
}

void RenderSystem::CollectExisting() {
  // Components enabled before this system existed: one walk, in scene order.
  auto visit = [&](auto& self, GameObject* o) -> void {
    if (!o->activeInHierarchy()) return;
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled() || c->destroyed()) continue;
      Component* p = c.get();
      if (auto* r = dynamic_cast<MeshRenderer*>(p))
        Add(*r);
      else if (auto* cam = dynamic_cast<Camera*>(p))
        Add(*cam);
      else if (auto* l = dynamic_cast<Light*>(p))
        Add(*l);
      else if (auto* b = dynamic_cast<BlobShadow*>(p))
        Add(*b);
      else if (auto* w = dynamic_cast<WorldBend*>(p))
        Add(*w);
      else if (auto* g = dynamic_cast<RenderGroup*>(p))
        Add(*g);
    }
    for (GameObject* ch : o->children()) self(self, ch);
  };
  for (GameObject* r : world_.roots()) visit(visit, r);
}

void RenderSystem::Add(MeshRenderer& r) {
  if (r.link_.system) return;
  AddTo(renderers_, r, r.link_, this);
  Join(r, NearestGroup(r.gameObject()));
}

// The group a renderer on this object belongs to: the nearest one above it (or on it), if any.
RenderGroup* RenderSystem::NearestGroup(GameObject& o) const {
  if (groups_.empty()) return nullptr;
  // By type, not by cast: every renderer of a piece asks this each time the piece comes into play.
  const TypeInfo* type = TypeOf<RenderGroup>();
  for (GameObject* p = &o; p; p = p->parent())
    for (const auto& c : p->components())
      if (c->type() == type) {
        auto* g = static_cast<RenderGroup*>(c.get());
        if (g->link_.system == this) return g;
      }
  return nullptr;
}
void RenderSystem::Remove(MeshRenderer& r) {
  if (r.link_.system != this) return;
  Leave(r);
  SwapRemove<MeshRenderer>(renderers_, r.link_, [](MeshRenderer& m) -> RenderLink& { return m.link_; });
}

void RenderSystem::Join(MeshRenderer& r, RenderGroup* g) {
  std::vector<MeshRenderer*>& list = g ? g->members_ : loose_;
  r.link_.group = g;
  r.link_.slot = int(list.size());
  list.push_back(&r);
  if (g) g->boundsValid_ = false;
}

void RenderSystem::Leave(MeshRenderer& r) {
  RenderGroup* g = r.link_.group;
  std::vector<MeshRenderer*>& list = g ? g->members_ : loose_;
  size_t i = size_t(r.link_.slot);
  if (i < list.size() && list[i] == &r) {
    list[i] = list.back();
    list[i]->link_.slot = int(i);
    list.pop_back();
  }
  if (g) g->boundsValid_ = false;
  r.link_.group = nullptr;
  r.link_.slot = -1;
}

void RenderSystem::Add(RenderGroup& g) {
  if (g.link_.system) return;
  AddTo(groups_, g, g.link_, this);
  g.boundsValid_ = false;
  // Renderers already drawn below it join it now, unless a nearer group has them.
  below_.clear();
  g.gameObject().GetComponentsInChildren(below_);
  for (MeshRenderer* r : below_) {
    if (r->link_.system != this || NearestGroup(r->gameObject()) != &g) continue;
    Leave(*r);
    Join(*r, &g);
  }
}
void RenderSystem::Remove(RenderGroup& g) {
  if (g.link_.system != this) return;
  // Its members are drawn one by one again (or by a group further up, when they are next enabled).
  while (!g.members_.empty()) {
    MeshRenderer* r = g.members_.back();
    Leave(*r);
    Join(*r, nullptr);
  }
  SwapRemove<RenderGroup>(groups_, g.link_, [](RenderGroup& x) -> RenderLink& { return x.link_; });
}
void RenderSystem::Add(BlobShadow& b) { AddTo(blobs_, b, b.link_, this); }
void RenderSystem::Remove(BlobShadow& b) {
  if (b.link_.system != this) return;
  SwapRemove<BlobShadow>(blobs_, b.link_, [](BlobShadow& s) -> RenderLink& { return s.link_; });
}
void RenderSystem::Add(Camera& c) { AddTo(cameras_, c, c.link_, this); }
void RenderSystem::Remove(Camera& c) {
  if (c.link_.system == this) OrderedRemove(cameras_, c, c.link_);
}
void RenderSystem::Add(Light& l) { AddTo(lights_, l, l.link_, this); }
void RenderSystem::Remove(Light& l) {
  if (l.link_.system == this) OrderedRemove(lights_, l, l.link_);
}
void RenderSystem::Add(WorldBend& b) { AddTo(bends_, b, b.link_, this); }
void RenderSystem::Remove(WorldBend& b) {
  if (b.link_.system == this) OrderedRemove(bends_, b, b.link_);
}

void RenderSystem::ComponentDestroyed(Component& c) {
  // OnDisable has normally unlinked it already; this covers a component freed while still listed.
  const TypeInfo* t = c.type();
  if (t == TypeOf<MeshRenderer>())
    Remove(static_cast<MeshRenderer&>(c));
  else if (t == TypeOf<Camera>())
    Remove(static_cast<Camera&>(c));
  else if (t == TypeOf<Light>())
    Remove(static_cast<Light&>(c));
  else if (t == TypeOf<BlobShadow>())
    Remove(static_cast<BlobShadow&>(c));
  else if (t == TypeOf<WorldBend>())
    Remove(static_cast<WorldBend&>(c));
  else if (t == TypeOf<RenderGroup>())
    Remove(static_cast<RenderGroup&>(c));
}

void RenderSystem::AddOverlay(Overlay* o) {
  if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}

void RenderSystem::RemoveOverlay(Overlay* o) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), o), overlays_.end());
}

Camera* RenderSystem::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

Light* RenderSystem::sun() const { return lights_.empty() ? nullptr : lights_.front(); }

RenderSettings::Bend RenderSystem::bend() const {
  RenderSettings::Bend b = settings_.bend;
  if (!bends_.empty()) {
    const WorldBend& w = *bends_.front();
    b.enabled = true;
    b.bendX = w.bendX;
    b.bendY = w.bendY;
    b.biasX = w.biasX;
    b.biasY = w.biasY;
  }
  return b;
}

Vec3 RenderSystem::BendPoint(Vec3 p) const {
  Camera* cam = mainCamera();
  return bend().Apply(p, cam ? cam->transform().position().z : 0.0f);
}

void RenderSystem::Resolve(MeshRenderer& r) {
  // Names are compared, not looked up, on a steady frame; the lookup runs only after a change.
  RenderLink& l = r.link_;
  bool stale = l.generation != renderer_.assetGeneration();
  if (stale || l.meshName != r.mesh) {
    l.meshName = r.mesh;
    l.mesh = renderer_.FindMesh(r.mesh);
  }
  if (stale || l.textureName != r.texture.name) {
    l.textureName = r.texture.name;
    l.texture = renderer_.FindTexture(r.texture.name);
  }
  l.generation = renderer_.assetGeneration();
}

// The group's bounds still hold when no member moved inside it or changed its mesh since they were
// made; members that came or went cleared them already.
bool RenderSystem::BoundsHold(const RenderGroup& g) const {
  if (!g.boundsValid_) return false;
  uint64_t base = g.transform().changeStamp();
  for (const MeshRenderer* r : g.members_) {
    const RenderLink& l = r->link_;
    if (r->transform().changeStamp() - base != l.relStamp || l.generation != renderer_.assetGeneration() ||
        l.meshName != r->mesh)
      return false;
  }
  return true;
}

void RenderSystem::Gather(const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                          const RenderSettings::Bend& bend) {
  opaque_.clear();
  transparent_.clear();
  Planes planes(viewProj);
  const float bendScale = bend.enabled ? std::fabs(bend.bendX) + std::fabs(bend.bendY) : 0.0f;
  // Where the fog is whole: past its end, and past its start when the shaders take it as a step.
  const RenderSettings::Fog& fog = frameSettings_.fog;
  const float fogFrom = std::max(fog.end, fog.start + 0.001f);
  const bool lostInFog = fog.enabled && std::isfinite(fogFrom);
  auto visibleSphere = [&](Vec3 c, float r) {
    if (!std::isfinite(r) || !std::isfinite(c.x + c.y + c.z)) return false;
    if (bendScale > 0) {
      // The bend grows across the object too; widen the sphere by the most it can differ inside it.
      float ahead = std::max(0.0f, c.z - camPos.z);
      r += bendScale * (4 * ahead * r + r * r);
      c = bend.Apply(c, camPos.z);
    }
    if (planes.Outside(c, r)) return false;
    // Wholly past the fog's end it is drawn in the fog colour alone, and wholly below the eye it is
    // seen only along rays that fall, where no sky is drawn and the frame is cleared to that colour:
    // leaving it out changes nothing.
    return !(lostInFog && c.y + r < camPos.y && (c - camPos).Length() - r >= fogFrom);
  };
  auto sphereOf = [](const Mat4& m, const MeshInfo& mesh, Vec3& c, float& r) {
    Vec3 mid = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    c = m.MultiplyPoint(mid);
    r = (mesh.boundsMax - mid).Length() * MaxScale(m);
  };
  auto visible = [&](const Mat4& m, const MeshInfo& mesh) {
    if (!culling) return true;
    Vec3 c;
    float r;
    sphereOf(m, mesh, c, r);
    return visibleSphere(c, r);
  };
  // A round mesh seen small draws its coarsest level that stays within the tolerance on screen,
  // judged at the nearest point of its bounds.
  auto level = [&](MeshId id, const MeshInfo& mesh, const Mat4& m, Vec3 c, float r) {
    if (mesh.coarser.empty() || !(detailTolerance > 0)) return id;
    if (mesh.coarser.front().fewerCells) {
      // A grid's cuts are there for the bend, which moves points by how far ahead they are: an axis
      // that runs no more than a millimetre ahead needs none (and none does without a bend).
      constexpr float kLevel = 1e-3f;
      uint8_t free =
          bendScale > 0
              ? uint8_t((std::fabs(m.m[2]) <= kLevel ? 1 : 0) | (std::fabs(m.m[10]) <= kLevel ? 2 : 0))
              : uint8_t(3);
      return mesh.PickGrid(id, free);
    }
    float nearest = Vec3::Dot(c - camPos, camForward) - r;
    if (!(nearest > 0)) return id;
    return mesh.Pick(id, pixelsPerUnit_ * MaxScale(m) / nearest, detailTolerance);
  };

  // Bounds of the group being looked at, in its frame: a box around its members' spheres.
  const Mat4* toGroup = nullptr;
  Vec3 boxMin, boxMax;
  bool boundsOk = true;
  auto consider = [&](MeshRenderer* r) {
    Resolve(*r);
    const MeshInfo* mesh = renderer_.mesh(r->link_.mesh);
    if (!mesh) {
      if (!r->mesh.empty()) ++stats_.missingMeshes;
      return;
    }
    const Mat4& m = r->transform().localToWorldMatrix();
    Vec3 c;
    float rad;
    sphereOf(m, *mesh, c, rad);
    if (toGroup) {
      Vec3 lc = toGroup->MultiplyPoint(c);
      float lr = rad * MaxScale(*toGroup);
      if (!std::isfinite(lr) || !std::isfinite(lc.x + lc.y + lc.z)) boundsOk = false;
      Vec3 ext{lr, lr, lr};
      Vec3 lo = lc - ext, hi = lc + ext;
      boxMin = {std::min(boxMin.x, lo.x), std::min(boxMin.y, lo.y), std::min(boxMin.z, lo.z)};
      boxMax = {std::max(boxMax.x, hi.x), std::max(boxMax.y, hi.y), std::max(boxMax.z, hi.z)};
    }
    if (culling && !visibleSphere(c, rad)) {
      ++stats_.culled;
      return;
    }
    Vec3 origin{m.m[12], m.m[13], m.m[14]};
    Item it{BatchKey(level(r->link_.mesh, *mesh, m, c, rad), r->link_.texture, r->transparent),
            Vec3::Dot(origin - camPos, camForward), &m, r->color, r->emissive};
    if (r->transparent) {
      transparent_.push_back(it);
    } else {
      it.emissive.a = 0;  // alpha of emissive means unlit; renderers are always lit
      opaque_.push_back(it);
    }
  };

  for (MeshRenderer* r : loose_) consider(r);
  for (RenderGroup* g : groups_) {
    const Transform& gt = g->transform();
    if (culling && BoundsHold(*g)) {
      const Mat4& gm = gt.localToWorldMatrix();
      if (!visibleSphere(gm.MultiplyPoint(g->center_), g->radius_ * MaxScale(gm))) {
        stats_.culled += int(g->members_.size());
        continue;
      }
    }
    toGroup = &gt.worldToLocalMatrix();
    boxMin = Vec3{1, 1, 1} * std::numeric_limits<float>::infinity();
    boxMax = -boxMin;
    boundsOk = true;
    uint64_t base = gt.changeStamp();
    const GameObject& top = g->gameObject();
    for (MeshRenderer* r : g->members_) {
      RenderLink& l = r->link_;
      uint64_t rel = r->transform().changeStamp() - base;
      // Moved inside the group, or out of its tree without being switched off.
      if (rel != l.relStamp && !r->gameObject().IsDescendantOf(top) && &r->gameObject() != &top)
        strays_.push_back(r);
      l.relStamp = rel;
      consider(r);
    }
    toGroup = nullptr;
    g->boundsValid_ = boundsOk && !g->members_.empty();
    if (g->boundsValid_) {
      g->center_ = (boxMin + boxMax) * 0.5f;
      g->radius_ = (boxMax - g->center_).Length();
    }
  }
  for (MeshRenderer* r : strays_) {
    Leave(*r);
    Join(*r, nullptr);
  }
  strays_.clear();

  if (planeGeneration_ != renderer_.assetGeneration()) {
    planeMesh_ = renderer_.FindMesh("plane");
    planeGeneration_ = renderer_.assetGeneration();
  }
  MeshId plane = planeMesh_;
  const MeshInfo* planeInfo = renderer_.mesh(plane);
  blobMatrices_.resize(blobs_.size());
  for (size_t i = 0; i < blobs_.size() && planeInfo; ++i) {
    const BlobShadow& b = *blobs_[i];
    float size = std::isfinite(b.size) ? std::max(b.size, 0.0f) : 0.0f;
    if (size <= 0 || !(b.opacity > 0)) continue;
    Vec3 p = b.DiscPosition();
    blobMatrices_[i] = Mat4::TRS(p, Quat::Identity(), {size, 1, size});
    if (!visible(blobMatrices_[i], *planeInfo)) {
      ++stats_.culled;
      continue;
    }
    Item it{BatchKey(plane, renderer_.blobTexture(), true), Vec3::Dot(p - camPos, camForward),
            &blobMatrices_[i], Color{0, 0, 0, math::Clamp01(b.opacity)}, Color{0, 0, 0, 1}};
    transparent_.push_back(it);
  }

  SortOpaque();
  // Far to near; equal depths keep batches together.
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth > b.depth : a.key < b.key;
  });
}

// Near to far inside each batch, so hidden pixels fail the depth test before they are shaded. The same
// renderers in view as last frame keep last frame's order, mended where depths crossed (the track
// moves as one, so they seldom do); a new set is sorted afresh. Gathering order breaks ties, so both
// ways give the same order.
void RenderSystem::SortOpaque() {
  const size_t n = opaque_.size();
  bool same = n == lastSet_.size();
  for (size_t i = 0; same && i < n; ++i)
    same = lastSet_[i].model == opaque_[i].model && lastSet_[i].key == opaque_[i].key;
  auto before = [this](uint32_t a, uint32_t b) {
    const Item& x = opaque_[a];
    const Item& y = opaque_[b];
    if (x.key != y.key) return x.key < y.key;
    if (x.depth != y.depth) return x.depth < y.depth;
    return a < b;
  };
  if (!same) {
    lastSet_.resize(n);
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      lastSet_[i] = {opaque_[i].model, opaque_[i].key};
      order_[i] = uint32_t(i);
    }
    std::sort(order_.begin(), order_.end(), before);
  } else {
    for (size_t i = 1; i < n; ++i) {
      uint32_t v = order_[i];
      size_t j = i;
      for (; j > 0 && before(v, order_[j - 1]); --j) order_[j] = order_[j - 1];
      order_[j] = v;
    }
  }
  sorted_.resize(n);
  for (size_t i = 0; i < n; ++i) sorted_[i] = opaque_[order_[i]];
  opaque_.swap(sorted_);
}

namespace {
// Opaque batches split where their items cross these depths, so near pieces of every kind are drawn
// before far ones and hide them from the shading.
int DepthBand(float depth) { return depth < 12 ? 0 : depth < 30 ? 1 : depth < 70 ? 2 : 3; }
}  // namespace

void RenderSystem::EmitRuns(const std::vector<Item>& items, bool transparent, int& next) {
  runs_.clear();
  size_t i = 0;
  while (i < items.size()) {
    size_t j = i + 1;
    int band = transparent ? 0 : DepthBand(items[i].depth);
    while (j < items.size() && items[j].key == items[i].key &&
           (transparent || DepthBand(items[j].depth) == band))
      ++j;
    runs_.push_back({items[i].depth, items[i].key, next + int(i), int(j - i)});
    i = j;
  }
  next += int(items.size());
  // Opaque batches go nearest first (each sorted near to far inside), so the depth test throws away
  // hidden pixels before they are shaded; transparent ones keep their far-to-near order.
  if (!transparent)
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
      return a.depth != b.depth ? a.depth < b.depth : a.key < b.key;
    });
  for (const Run& r : runs_) {
    MeshId mesh = MeshId((r.key >> 32) & 0x7fffffffu);
    TextureId tex = TextureId(r.key & 0xffffffffu);
    renderer_.DrawBatch(mesh, tex, transparent, r.first, r.count);
  }
}

void RenderSystem::Render() {
  stats_ = {};
  Camera* cam = mainCamera();
  FrameParams fp;
  frameSettings_ = settings_;
  frameSettings_.bend = bend();
  fp.settings = &frameSettings_;
  fp.time = float(world_.clock().time);
  if (Light* l = sun()) {
    fp.sunDirection = l->transform().forward();
    fp.sunColor = l->color;
    fp.sunIntensity = std::isfinite(l->intensity) ? std::max(l->intensity, 0.0f) : 0.0f;
  } else {
    fp.sunDirection = settings_.defaultSunDirection;
    fp.sunColor = settings_.defaultSunColor;
    fp.sunIntensity = settings_.defaultSunIntensity;
  }
  if (cam) {
    const Transform& t = cam->transform();
    fp.hasCamera = true;
    fp.cameraPosition = t.position();
    fp.view = cam->ViewMatrix();
    fp.projection =
        cam->ProjectionMatrix(float(renderer_.viewportWidth()) / float(renderer_.viewportHeight()));
    fp.viewProjection = fp.projection * fp.view;
    pixelsPerUnit_ = 0.5f * float(renderer_.viewportHeight()) * fp.projection.m[5];
  }
  int culled = 0, missing = 0;
  renderer_.BeginFrame(fp);
  if (cam && drawScene) {
    Gather(fp.viewProjection, fp.cameraPosition, cam->transform().forward(), frameSettings_.bend);
    culled = stats_.culled;
    missing = stats_.missingMeshes;
    instances_.clear();
    for (const auto* list : {&opaque_, &transparent_})
      for (const Item& it : *list) instances_.push_back({*it.model, it.color, it.emissive});
    renderer_.UploadInstances(instances_.data(), int(instances_.size()));
    int next = 0;
    EmitRuns(opaque_, false, next);
    renderer_.DrawSky();
    EmitRuns(transparent_, true, next);
  }
  if (drawOverlays)
    for (Overlay* o : overlays_) o->Draw2D(renderer_);
  renderer_.EndFrame();
  stats_ = renderer_.stats();
  stats_.culled = culled;
  stats_.missingMeshes = missing;
}

}  // namespace vt
