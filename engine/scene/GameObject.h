// An object of the scene: name, tag, layer, active flag, a Transform, ordered children and
// components. Owned by its World; destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace vt {

class World;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  World& world() const { return *world_; }
  int instanceId() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // A template lives outside the scene: no lifecycle calls, no physics, no drawing.
  bool isTemplate() const { return template_; }
  bool destroyed() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int i) const { return children_[size_t(i)]; }
  int siblingIndex() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  bool IsDescendantOf(const GameObject& ancestor) const;

  // Depth-first: each direct child in order; a child with the name is the answer, otherwise
  // its own descendants are searched before the next child. nullptr when nothing matches.
  GameObject* FindChild(std::string_view name) const;
  // "CamContent/MainCamera": each part names a direct child of the previous one.
  // A name without "/" is searched depth-first like FindChild.
  GameObject* Find(std::string_view path) const;
  // Each part of the path names a direct child, even when there is only one part.
  GameObject* FindByPath(std::string_view path) const;
  // Path from the root of this object's tree, "Root/Child/Leaf".
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
  }
  Component* AddComponent(const TypeInfo& type);
  Component* Attach(std::unique_ptr<Component> c);
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  Component* GetComponent(const TypeInfo& type) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (GameObject* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(World& w, int id, std::string name, bool isTemplate);
  void RefreshActive(bool parentActive);
  void ActivateComponents();
  void DeactivateComponents();
  void MarkTransformDirty() { transform_.MarkDirty(); }

  World* world_;
  int id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool template_ = false;
  bool destroyPending_ = false;
  size_t worldIndex_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return owner_->GetComponentInChildren<T>(inc);
}

}  // namespace vt
