/*
 * Keeps the object tree and passes activity changes down it to the components. The parent's child
 * list, or the World's root list for objects without a parent, must always agree with parent_, and
 * SetParent updates both sides. An object is active in the hierarchy when its own flag and its
 * parent's state are both on; RefreshActive recomputes that after SetActive or SetParent and
 * notifies the World. Templates keep the same tree and flags but stay out of the root list and
 * cause no lifecycle calls.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace vt {

GameObject::GameObject(World& w, int id, std::string name, bool isTemplate)
    : world_(&w), id_(id), name_(std::move(name)), template_(isTemplate), transform_(*this) {}

GameObject::~GameObject() = default;

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

bool GameObject::IsDescendantOf(const GameObject& a) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == &a) return true;
  return false;
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  // Refuses to move an object under itself or its own descendant, which would make a cycle and
  // leave the parent walks endless.
  if (p == parent_ || p == this || (p && p->IsDescendantOf(*this))) return;
  // The stamps and world pose must be read while the old parent is still in place, since they
  // depend on it.
  const uint64_t stampBefore = transform_.changeStamp(), rotationBefore = transform_.rotationStamp();
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossyScale();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  } else if (!template_) {
    auto& r = world_->roots_;
    auto it = std::find(r.begin(), r.end(), this);
    if (it != r.end()) r.erase(it);
  }
  parent_ = p;
  ++world_->hierarchyVersion_;
  if (p) {
    p->children_.push_back(this);
  } else if (!template_) {
    world_->roots_.push_back(this);
  }
  if (worldPositionStays) {
    Transform* pt = p ? &p->transform_ : nullptr;
    transform_.localPos_ = pt ? pt->InverseTransformPoint(wp) : wp;
    transform_.localRot_ = pt ? (pt->rotation().Inverse() * wr).Normalized() : wr;
    Vec3 ps = pt ? pt->lossyScale() : Vec3::One();
    // World scale 6 under a parent of scale 2 gives local 3; a zero parent scale cannot be divided
    // out, so the world value is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  transform_.MarkReparented(stampBefore, rotationBefore);
  // Runs last, so callbacks it triggers see the new parent and the finished transform. A root
  // counts as having an active parent.
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
    if (!c->children_.empty())
      if (GameObject* f = c->FindChild(name)) return f;
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  if (path.find('/') == std::string_view::npos) return FindChild(path);
  return FindByPath(path);
}

// Empty and "." parts are skipped, so "A//./B" finds the same object as "A/B". A path made only of
// such parts gives nullptr rather than this object.
GameObject* GameObject::FindByPath(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // Abstract types and those without a default constructor have no create function.
  if (!type.create) return nullptr;
  return Attach(type.create());
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner must be set before ComponentActivated, because the component reaches its World
  // through it.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (!template_ && !destroyPending_) {
    ++world_->componentCount_;
    raw->inWorldList_ = true;
    if (activeInHierarchy_) world_->ComponentActivated(*raw);
  }
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type()->IsA(type)) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged state ends the walk: children depend on this result, so nothing below can change
  // either. A child switched off by itself stays off when its parent wakes.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (template_ || destroyPending_) {
    for (GameObject* c : children_) c->RefreshActive(now);
    return;
  }
  // Parents hear first on the way up and on the way down.
  if (now) {
    ActivateComponents();
  } else {
    DeactivateComponents();
  }
  // Walks by index because callbacks may add children, which would invalidate iterators.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

void GameObject::ActivateComponents() {
  // Rechecks the active flag each time, since a callback may switch this object off; the remaining
  // components are then not activated.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
    world_->ComponentActivated(*components_[i]);
}

void GameObject::DeactivateComponents() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    world_->scheduler().StopAll(&c);
    world_->ComponentDeactivated(c);
  }
}

}  // namespace vt
