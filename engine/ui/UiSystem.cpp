/*
 * Lays out the canvases, routes pointer events to widgets and builds the quads to draw. Layout
 * flattens the object trees into nodes_, with elements_ and clips_ beside it addressed by index;
 * hit testing walks that list backwards and drawing walks it forwards. FrameBegin lays out and
 * then handles input, FrameEnd builds the draw list, and Draw2D submits it. Callbacks may change
 * the tree, so stale_ marks the flat lists as outdated and HitNode lays out again before using
 * them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTextEngine.h"
#include "engine/ui/WorldLabel.h"

namespace vt {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool Inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
  float x1 = std::fmin(a.x + a.w, b.x + b.w), y1 = std::fmin(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet give zero width or height, not a negative one.
  return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}

// The box around the mapped corners; under a turn it is larger than the rectangle itself.
Rect Bounds(const UiAffine& m, const Rect& r) {
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
               m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::fmin(x0, p.x);
    x1 = std::fmax(x1, p.x);
    y0 = std::fmin(y0, p.y);
    y1 = std::fmax(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Only a turn about the view axis means anything on a flat canvas.
float ZDegrees(const Quat& q) {
  if (q == Quat::Identity()) return 0;
  return q.EulerAngles().z;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), input_(world.Find<InputQueue>()) {
  rectType_ = TypeOf<UiRect>();
  elementType_ = TypeOf<UiElement>();
  nodes_.reserve(512);
  elements_.reserve(1024);
  clips_.reserve(32);
  canvases_.reserve(8);
  labels_.reserve(32);
  world_.services().Set<UiSystem>(this);
  world_.AddSystem(this);
  // Canvases and labels enabled before this system existed are picked up here.
  for (GameObject* root : world_.roots()) CollectExisting(*root);
}

UiSystem::~UiSystem() {
  Detach();
  world_.RemoveSystem(this);
  // Canvases and labels can outlive the system, so their back pointers are cleared.
  for (Canvas* c : canvases_) c->system_ = nullptr;
  for (WorldLabel* l : labels_) l->system_ = nullptr;
  // Another UiSystem may have taken the service slot since; it is cleared only if it still names
  // this one.
  if (world_.Find<UiSystem>() == this) world_.services().Set<UiSystem>(nullptr);
}

void UiSystem::CollectExisting(GameObject& o) {
  // Returning here skips the whole subtree, so nothing beneath a template is registered.
  if (o.isTemplate() || o.destroyed()) return;
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* cv = dynamic_cast<Canvas*>(c.get())) Add(*cv);
    if (auto* l = dynamic_cast<WorldLabel*>(c.get())) Add(*l);
  }
  for (GameObject* ch : o.children()) CollectExisting(*ch);
}

void UiSystem::SetScreenSize(int w, int h) {
  screenW_ = std::max(w, 0);
  screenH_ = std::max(h, 0);
}

int UiSystem::screenWidth() const {
  // An explicit size wins, then the input queue's, then the reference size. Setting 0 returns to
  // the fallbacks.
  if (screenW_ > 0) return screenW_;
  return input_ ? input_->screenWidth() : int(CanvasFit::kReferenceWidth);
}

int UiSystem::screenHeight() const {
  if (screenH_ > 0) return screenH_;
  return input_ ? input_->screenHeight() : int(CanvasFit::kReferenceHeight);
}

void UiSystem::AttachTo(RenderSystem& rs) {
  Detach();
  renderSystem_ = &rs;
  rs.AddOverlay(this);
  SetRenderer(&rs.renderer());
}

void UiSystem::Detach() {
  // renderSystem_ is only compared until the world confirms it is still the registered one, since
  // it may already be destroyed.
  if (renderSystem_ && world_.Find<RenderSystem>() == renderSystem_) renderSystem_->RemoveOverlay(this);
  renderSystem_ = nullptr;
}

// Returns false only on the call that finds the RenderSystem gone; afterwards renderSystem_ is
// null and the answer is true.
bool UiSystem::CheckAttachment() {
  // A RenderSystem that went first takes its renderer with it: stop using both.
  if (!renderSystem_ || world_.Find<RenderSystem>() == renderSystem_) return true;
  renderSystem_ = nullptr;
  SetRenderer(nullptr);
  return false;
}

void UiSystem::SetRenderer(Renderer* r) {
  renderer_ = r;
  sprites_.SetRenderer(r);
}

void UiSystem::SetFonts(FontLibrary* fonts) {
  // Keeping the engine for the same library preserves its atlas and laid-out texts.
  if (fonts && text_ && &text_->fonts() == fonts) return;
  text_ = fonts ? std::make_unique<UiTextEngine>(*fonts) : nullptr;
}

void UiSystem::Add(Canvas& c) {
  if (c.system_ == this) return;
  c.system_ = this;
  // Numbers are not reused, so a canvas removed and added again goes above others of equal
  // sortOrder.
  c.order_ = nextCanvasOrder_++;
  canvases_.push_back(&c);
  stale_ = true;
}

void UiSystem::Remove(Canvas& c) {
  if (c.system_ != this) return;
  c.system_ = nullptr;
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
  stale_ = true;
}

void UiSystem::Add(WorldLabel& l) {
  if (l.system_ == this) return;
  l.system_ = this;
  labels_.push_back(&l);
}

void UiSystem::Remove(WorldLabel& l) {
  if (l.system_ != this) return;
  l.system_ = nullptr;
  labels_.erase(std::remove(labels_.begin(), labels_.end(), &l), labels_.end());
}

// Pointers hold raw component pointers between frames, so they are cleared here. A press whose
// canvas is gone stays held, but its later events carry no canvas positions.
void UiSystem::ComponentDestroyed(Component& c) {
  if (auto* cv = dynamic_cast<Canvas*>(&c)) {
    Remove(*cv);
    for (Pointer& p : pointers_)
      if (p.canvas == cv) p.canvas = nullptr;
  }
  if (auto* l = dynamic_cast<WorldLabel*>(&c)) Remove(*l);
  if (dynamic_cast<UiRect*>(&c) || dynamic_cast<UiElement*>(&c)) {
    stale_ = true;
    for (Pointer& p : pointers_) {
      if (p.pressed == &c) p.pressed = nullptr;
      if (p.drag == &c) {
        p.drag = nullptr;
        p.dragging = false;
      }
    }
  }
}

// ---- layout ----

void UiSystem::SortCanvases() {
  // Insertion sort: a handful of canvases, and it never allocates.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    size_t j = i;
    auto before = [](const Canvas* a, const Canvas* b) {
      // Ties fall back to the order of adding, which keeps equal canvases from swapping between
      // frames.
      return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->order_ < b->order_;
    };
    while (j > 0 && before(c, canvases_[j - 1])) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = c;
  }
}

void UiSystem::Layout() {
  nodes_.clear();
  elements_.clear();
  clips_.clear();
  stale_ = false;
  SortCanvases();
  float w = float(screenWidth()), h = float(screenHeight());
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled()) continue;
    c->fit_ = CanvasFit::For(w, h, c->referenceSize.x, c->referenceSize.y);
    if (!c->fit_.valid()) continue;
    Rect root{0, 0, c->fit_.width, c->fit_.height};
    UiAffine fitM = c->fit_.toWindow();
    // The walk starts at the canvas's children with an identity transform, a neutral colour and -1
    // for no clip and no parent; a UiRect on the canvas object itself is not laid out.
    for (GameObject* ch : c->gameObject().children()) Visit(*ch, root, UiAffine{}, Color{}, -1, -1, *c, fitM);
  }
}

// Depth first, parent before children and siblings in order, so a later node is drawn over an
// earlier one. Each call passes down its rectangle, transform, colour and clip index, and appends
// its elements in one unbroken run before any child adds its own.
void UiSystem::Visit(GameObject& o, const Rect& parentRect, const UiAffine& parentM, Color color, int clip,
                     int parent, Canvas& canvas, const UiAffine& fitM) {
  if (!o.activeSelf() || o.destroyed()) return;
  UiRect* rect = nullptr;
  int first = int(elements_.size());
  // By the registered type, not dynamic_cast: this runs for every component of the UI every frame.
  const TypeInfo& rectType = *rectType_;
  const TypeInfo& elementType = *elementType_;
  for (const auto& c : o.components()) {
    Component* p = c.get();
    const TypeInfo* type = p->type();
    if (!rect && type->IsA(rectType)) rect = static_cast<UiRect*>(p);
    if (type->IsA(elementType)) elements_.push_back(static_cast<UiElement*>(p));
  }
  int count = int(elements_.size()) - first;
  // Elements on such an object are taken off the list again, so they neither draw nor receive the
  // pointer, and its own transform is not applied.
  if (!rect) {
    // A plain holder object: its children are laid out in its parent's rectangle.
    elements_.resize(size_t(first));
    for (GameObject* ch : o.children()) Visit(*ch, parentRect, parentM, color, clip, parent, canvas, fitM);
    return;
  }

  // Runs before the children are visited, so anchors or sizes it sets on them count in this same
  // pass.
  for (int i = 0; i < count; ++i) {
    UiElement* e = elements_[size_t(first + i)];
    if (e->enabled()) e->ArrangeChildren();
  }
  Vec2 pivotPos;
  Rect own;
  UiRect::Place(parentRect, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition,
                rect->sizeDelta, pivotPos, own);
  const Transform& t = o.transform();
  // A local position set by code moves the element on top of its anchored position.
  Vec3 lp = t.localPosition(), ls = t.localScale();
  Vec2 move{pivotPos.x + (std::isfinite(lp.x) ? lp.x : 0), pivotPos.y + (std::isfinite(lp.y) ? lp.y : 0)};
  float turn = ZDegrees(t.localRotation());
  Vec2 scale{std::isfinite(ls.x) ? ls.x : 1, std::isfinite(ls.y) ? ls.y : 1};
  // The parent's rectangle has its origin at the parent's pivot, the same origin parentM maps
  // from, so the pivot position can be used as the translation directly.
  UiAffine m = parentM * UiAffine::TRS(move, std::isfinite(turn) ? turn : 0, scale);

  rect->rect_ = own;
  rect->toCanvas_ = m;
  rect->canvas_ = &canvas;
  rect->layoutFrame_ = world_.clock().frameCount;
  rect->laidOutPosition_ = rect->anchoredPosition;

  // Values that are not finite count as opaque. Alpha 0.5 under a fade of 0.5 gives 0.25.
  float a = (std::isfinite(rect->alpha) ? std::clamp(rect->alpha, 0.0f, 1.0f) : 1.0f) *
            (std::isfinite(rect->fade()) ? std::clamp(rect->fade(), 0.0f, 1.0f) : 1.0f);
  Color own_color = Mul(Mul(color, rect->stateTint()), {1, 1, 1, a});

  Node n;
  n.object = &o;
  n.rect = rect;
  n.canvas = &canvas;
  n.toWindow = fitM * m;
  n.color = own_color;
  n.parent = parent;
  // The inherited clip, not its own: a clipping element limits its children but is itself limited
  // only by its ancestors.
  n.clip = clip;
  n.firstElement = first;
  n.elementCount = count;
  n.blocks = false;
  bool clips = rect->clipChildren;
  for (int i = 0; i < count; ++i) {
    UiElement* e = elements_[size_t(first + i)];
    // Disabled elements stay in the run but neither block the pointer nor clip.
    if (!e->enabled()) continue;
    n.blocks = n.blocks || e->BlocksPointer();
    clips = clips || e->ClipsChildren();
  }
  // The index is taken before the push, as children refer to this node as their parent by it.
  int self = int(nodes_.size());
  nodes_.push_back(n);

  int childClip = clip;
  if (clips) {
    // Clips are upright window rectangles, so a turned element clips to its bounding box.
    // Intersecting with the outer clip means nesting can only shrink it: 0 to 100 inside 50 to 150
    // leaves 50 to 100.
    Rect r = Bounds(n.toWindow, own);
    if (clip >= 0) r = Intersect(clips_[size_t(clip)], r);
    childClip = int(clips_.size());
    clips_.push_back(r);
  }
  for (GameObject* ch : o.children()) Visit(*ch, own, m, own_color, childClip, self, canvas, fitM);
}

// ---- hit testing ----

bool UiSystem::Usable(const UiElement* e) const { return e && !e->destroyed() && e->isActiveAndEnabled(); }

int UiSystem::HitNode(Vec2 window) {
  if (stale_) Layout();
  // Backwards, so the node drawn last, on top, is found first.
  for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[size_t(i)];
    // `blocks` was recorded at layout; the object may have been switched off since.
    if (!n.blocks || !n.object->activeInHierarchy() || n.object->destroyed()) continue;
    if (n.clip >= 0 && !Inside(clips_[size_t(n.clip)], window)) continue;
    UiAffine inv;
    // An element scaled to nothing has no inverse and cannot be hit.
    if (!n.toWindow.Invert(inv)) continue;
    Rect r = n.rect->rect();
    if (!Inside(r, inv.Apply(window))) continue;
    for (int k = 0; k < n.elementCount; ++k) {
      UiElement* e = elements_[size_t(n.firstElement + k)];
      if (Usable(e) && e->BlocksPointer()) return i;
    }
  }
  return -1;
}

UiElement* UiSystem::HitTest(Vec2 window) {
  int i = HitNode(window);
  if (i < 0) return nullptr;
  const Node& n = nodes_[size_t(i)];
  for (int k = 0; k < n.elementCount; ++k) {
    UiElement* e = elements_[size_t(n.firstElement + k)];
    if (Usable(e) && e->BlocksPointer()) return e;
  }
  return nullptr;
}

// Climbs from the hit node to the nearest ancestor that takes presses, so pressing a label inside
// a button reaches the button. Indices are valid only until the next Layout, so callers pass one
// fresh from HitNode.
UiElement* UiSystem::PressHandler(int node) const {
  for (int j = node; j >= 0; j = nodes_[size_t(j)].parent) {
    const Node& n = nodes_[size_t(j)];
    for (int k = 0; k < n.elementCount; ++k) {
      UiElement* e = elements_[size_t(n.firstElement + k)];
      if (Usable(e) && e->TakesPress()) return e;
    }
  }
  return nullptr;
}

// Climbs like PressHandler, but an element that keeps the pointer ends the search, so a list
// around it does not scroll. Dragging is asked first, so an element that does both still gets the
// drag.
UiElement* UiSystem::DragHandler(int node) const {
  for (int j = node; j >= 0; j = nodes_[size_t(j)].parent) {
    const Node& n = nodes_[size_t(j)];
    for (int k = 0; k < n.elementCount; ++k) {
      UiElement* e = elements_[size_t(n.firstElement + k)];
      if (!Usable(e)) continue;
      if (e->TakesDrag()) return e;
      if (e->KeepsPointer()) return nullptr;
    }
  }
  return nullptr;
}

UiElement* UiSystem::PressTargetAt(Vec2 window) {
  int i = HitNode(window);
  return i < 0 ? nullptr : PressHandler(i);
}

// ---- pointer ----

UiSystem::Pointer* UiSystem::FindPointer(int id) {
  for (Pointer& p : pointers_)
    if (p.down && p.id == id) return &p;
  return nullptr;
}

UiPointerEvent UiSystem::Event(const Pointer& p, Vec2 window, Vec2 previous) const {
  UiPointerEvent e;
  e.pointerId = p.id;
  e.window = window;
  e.canvasRef = p.canvas;
  if (p.canvas) {
    const CanvasFit& f = p.canvas->fit();
    e.canvas = f.ToCanvas(window);
    // The press position is converted with the current fit, so it stays comparable with `canvas`
    // if the window was resized during the press.
    e.pressCanvas = f.ToCanvas(p.pressPos);
    Vec2 before = f.ToCanvas(previous);
    e.delta = e.canvas - before;
  }
  return e;
}

void UiSystem::HandlePointer(int type, int id, Vec2 window) {
  if (!std::isfinite(window.x) || !std::isfinite(window.y)) return;
  auto pressHolder = [&](Vec2 at) {
    int i = HitNode(at);
    return i < 0 ? nullptr : PressHandler(i);
  };

  if (type == int(InputEventType::PointerDown)) {
    // A press on a pointer that never reported its release ends the old one first.
    if (Pointer* old = FindPointer(id)) Release(*old, old->lastPos, true);
    Pointer* p = nullptr;
    for (Pointer& s : pointers_)
      if (!s.down) {
        p = &s;
        break;
      }
    // With every slot held, a further press is ignored.
    if (!p) return;
    int hit = HitNode(window);
    *p = Pointer{};
    p->down = true;
    p->id = id;
    p->pressPos = p->lastPos = window;
    p->canvas = hit >= 0 ? nodes_[size_t(hit)].canvas : nullptr;
    // A press on empty space still holds its slot, so its moves and release are matched without
    // reaching a widget.
    if (hit < 0) return;
    p->pressed = PressHandler(hit);
    p->drag = DragHandler(hit);
    UiPointerEvent e = Event(*p, window, window);
    e.inside = true;
    // Sent before any drag is certain; a scroll view uses it to stop its motion as soon as it is
    // touched.
    if (p->drag) p->drag->OnDragCandidate(e);
    if (p->pressed) {
      p->pressed->OnPointerDown(e);
      stale_ = true;  // the handler may have changed the tree
    }
    // A widget that drags itself (a slider) follows the pointer from the press on.
    if (p->drag && p->drag == p->pressed && Usable(p->drag)) {
      p->dragging = true;
      p->drag->OnBeginDrag(e);
    }
    return;
  }

  Pointer* p = FindPointer(id);
  if (!p) return;  // moves with nothing held, or a release whose press we never saw
  if (type == int(InputEventType::PointerMove)) {
    Vec2 previous = p->lastPos;
    p->lastPos = window;
    if (p->pressed && !Usable(p->pressed)) p->pressed = nullptr;
    if (p->drag && !Usable(p->drag)) {
      p->drag = nullptr;
      p->dragging = false;
    }
    UiPointerEvent e = Event(*p, window, previous);
    if (p->drag && !p->dragging) {
      float scale = p->canvas ? p->canvas->fit().scale : 1.0f;
      Vec2 moved = window - p->pressPos;
      // Distance is taken from the press, not the last move, so slow drags add up. The threshold
      // scales with the canvas: 10 at scale 2 needs more than 20 window units.
      if (moved.Length() > dragThreshold * scale) {
        p->dragging = true;
        if (p->pressed && p->pressed != p->drag) {
          // The list took the gesture: the button under the finger lets go without a click.
          UiPointerEvent c = e;
          c.cancelled = true;
          p->pressed->OnPointerUp(c);
          p->pressed = nullptr;
          stale_ = true;
        }
        // The cancelled release above ran a callback that may have disabled or destroyed the drag
        // widget.
        if (Usable(p->drag)) p->drag->OnBeginDrag(e);
      }
    }
    // The move that begins a drag is also delivered as its first OnDrag.
    if (p->dragging && Usable(p->drag)) p->drag->OnDrag(e);
    if (p->pressed) {
      // Compares press handlers, not hit elements, so sliding onto a child of the button still
      // counts as inside.
      e.inside = pressHolder(window) == p->pressed;
      p->pressed->OnPointerMove(e);
    }
    return;
  }
  if (type == int(InputEventType::PointerUp)) Release(*p, window, false);
}

// Ends a press in a fixed order: a last move, the release, a click if the pointer is still inside,
// then the end of a drag. Usable is asked again before the click because the release callback may
// have disabled the widget.
void UiSystem::Release(Pointer& p, Vec2 window, bool cancelled) {
  Vec2 previous = p.lastPos;
  p.lastPos = window;
  // Free the slot first: a callback may press again or tear the tree down.
  Pointer done = p;
  p = Pointer{};
  UiPointerEvent e = Event(done, window, previous);
  e.cancelled = cancelled;
  if (done.pressed && Usable(done.pressed)) {
    // A cancelled release skips the hit test, so `inside` is false and no click follows.
    int hit = cancelled ? -1 : HitNode(window);
    e.inside = hit >= 0 && PressHandler(hit) == done.pressed;
    done.pressed->OnPointerMove(e);
    done.pressed->OnPointerUp(e);
    stale_ = true;
    if (e.inside && Usable(done.pressed)) done.pressed->OnPointerClick(e);
  }
  if (done.dragging && done.drag && Usable(done.drag)) {
    done.drag->OnEndDrag(e);
    stale_ = true;
  }
}

void UiSystem::FrameBegin(World&) {
  // Laid out before the events, so they are tested against the current screen size and tree.
  Layout();
  if (!input_) return;
  for (const InputEvent& ev : input_->events()) {
    if (ev.type != InputEventType::PointerDown && ev.type != InputEventType::PointerMove &&
        ev.type != InputEventType::PointerUp)
      continue;
    HandlePointer(int(ev.type), ev.pointerId, {ev.x, ev.y});
  }
  // Drop presses whose widget went away; tell the rest they are still held.
  for (Pointer& p : pointers_) {
    if (!p.down) continue;
    if (p.pressed && !Usable(p.pressed)) p.pressed = nullptr;
    if (p.drag && !Usable(p.drag)) {
      p.drag = nullptr;
      p.dragging = false;
    }
    if (p.pressed) {
      // Both positions are the same, so a held event reports no movement.
      UiPointerEvent e = Event(p, p.lastPos, p.lastPos);
      e.inside = PressTargetAt(p.lastPos) == p.pressed;
      p.pressed->OnPointerHeld(e);
    }
  }
}

// ---- drawing ----

void UiSystem::DrawLabels() {
  if (labels_.empty()) return;
  Camera* cam = Camera::Main(world_);
  float w = float(screenWidth()), h = float(screenHeight());
  if (!cam || !(w > 0) || !(h > 0)) {
    // Without a camera or a screen area labels cannot be projected, so they are hidden instead of
    // keeping their last state.
    for (WorldLabel* l : labels_) l->Hide();
    return;
  }
  Mat4 vp = cam->ProjectionMatrix(w / h) * cam->ViewMatrix();
  Vec3 eye = cam->transform().position();
  float canvasScale = CanvasFit::For(w, h).scale;
  for (WorldLabel* l : labels_) {
    if (!l->isActiveAndEnabled()) {
      l->Hide();
      continue;
    }
    // Labels place themselves in window units: identity transform, neutral colour and no clip,
    // reset for each one.
    list_.SetPlace(UiAffine{}, {}, Color{}, nullptr);
    list_.SetDiscard(false);
    l->Draw(list_, *this, vp, eye, canvasScale, w, h);
  }
}

void UiSystem::BuildDrawList(bool force) {
  int64_t frame = world_.clock().frameCount;
  // Runs once a frame unless forced, so Draw2D reuses the list that FrameEnd built.
  if (!force && builtFrame_ == frame) return;
  CheckAttachment();
  builtFrame_ = frame;
  // The atlas texture must exist before texts refer to it.
  if (text_) text_->Upload(renderer_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint32_t generation = text_ ? text_->atlas().generation() : 0;
    // Repeated here so that changes made since FrameBegin show in this frame.
    Layout();
    list_.Clear();
    // First in the list, so canvases are drawn over the labels.
    DrawLabels();
    for (const Node& n : nodes_) {
      // Rows scrolled out of their list add no quads, but still draw into nothing so their texts stay
      // laid out and scrolling them back in costs no allocation.
      bool hidden = false;
      if (n.clip >= 0) {
        const Rect& c = clips_[size_t(n.clip)];
        Rect b = Bounds(n.toWindow, n.rect->rect());
        // Strict comparisons: a box that only touches the clip's edge is still drawn.
        hidden = b.x > c.x + c.w || b.y > c.y + c.h || b.x + b.w < c.x || b.y + b.h < c.y;
      }
      list_.SetPlace(n.toWindow, n.rect->rect(), n.color, n.clip >= 0 ? &clips_[size_t(n.clip)] : nullptr);
      list_.SetDiscard(hidden);
      for (int k = 0; k < n.elementCount; ++k) {
        UiElement* e = elements_[size_t(n.firstElement + k)];
        if (Usable(e)) e->Draw(list_, *this);
      }
    }
    // A full atlas is cleared while texts are laid out; texts drawn before that point at old
    // glyphs, so the list is built once more against the new atlas.
    if (!text_ || text_->atlas().generation() == generation) break;
  }
  // Glyphs added while the texts were drawn reach the texture here.
  if (text_) text_->Upload(renderer_);
}

// An attached RenderSystem found missing at this point does not stop the build; the list is then
// made without a renderer.
void UiSystem::FrameEnd(World&) {
  // Drawing through a RenderSystem that shows no overlays: nobody would read the list.
  if (renderSystem_ && CheckAttachment() && !renderSystem_->drawOverlays) return;
  BuildDrawList();
}

void UiSystem::Draw2D(Renderer& renderer) {
  if (&renderer != renderer_) SetRenderer(&renderer);
  BuildDrawList();
  // When the list was already built this frame, BuildDrawList returns before its own uploads, so
  // the atlas is brought up to date here ahead of the quads that use it.
  if (text_) text_->Upload(renderer_);
  for (const Quad2D& q : list_.quads()) renderer.DrawQuad(q);
}

}  // namespace vt
