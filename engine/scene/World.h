// The scene and its frame loop. Owns every GameObject, the clocks and the scheduler;
// services (physics, input, drawing) plug in as WorldSystems.
//
// Frame order: systems' FrameBegin (input events); Start of new components; zero or more fixed
// steps (components' FixedUpdate, then systems' FixedStep: physics and its contact events);
// Update; due delayed calls and routines; LateUpdate; systems' FrameEnd (drawing);
// destruction of what was destroyed during the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Services.h"
#include "engine/time/Clock.h"

namespace vt {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void FrameBegin(World&) {}
  virtual void FixedStep(World&, float /*dt*/) {}
  virtual void FrameEnd(World&) {}
  // Called for each object and component about to be freed, before it is freed.
  virtual void ComponentDestroyed(Component&) {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Scheduler& scheduler() { return scheduler_; }
  // What this World runs with; see Services.
  Services& services() { return services_; }
  const Services& services() const { return services_; }
  template <class T> T* Find() const { return services_.Find<T>(); }
  template <class T> T& Get() const { return services_.Get<T>(); }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // An object outside the scene that is only ever copied (see GameObject::isTemplate).
  GameObject* CreateTemplate(std::string name, GameObject* parent = nullptr);
  // Copies the whole tree with every component's field values; references that point into
  // the source tree point into the copy, others are kept. The copy is a scene object.
  GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // As Instantiate, but the copy is a template too.
  GameObject* CopyTemplate(const GameObject& source, GameObject* parent = nullptr);

  // Marks the object, its descendants and their components; they are freed at the end of the frame.
  void Destroy(GameObject* obj);
  void Destroy(Component* c);

  // An active scene object by name (depth-first through the roots in creation order) or by path.
  GameObject* Find(std::string_view nameOrPath) const;
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Grows whenever an object is created, freed or moved to another parent.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  size_t componentCount() const { return componentCount_; }

  void AddSystem(WorldSystem* s);
  void RemoveSystem(WorldSystem* s);

  // One whole frame with this much real time elapsed.
  void Step(float unscaledDelta);

  // Lifecycle bookkeeping for GameObject and Component.
  void ComponentActivated(Component& c);
  void ComponentDeactivated(Component& c);

 private:
  friend class GameObject;
  GameObject* NewObject(std::string name, GameObject* parent, bool isTemplate);
  GameObject* CopyTree(const GameObject& source, GameObject* parent, bool asTemplate);
  void RunStarts();
  void LeaveActive(Component& c);
  void MergePending();
  void FreeDestroyed();
  void NotifyDestroyed(GameObject* obj);
  void FreeObject(GameObject* obj);

  Clock clock_;
  Scheduler scheduler_;
  Services services_;
  int nextId_ = 1;
  double fixedAccumulator_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  size_t componentCount_ = 0;  // components of scene objects, alive or waiting to be freed
  // The enabled components of active objects, in the order they were enabled: the per-frame calls
  // walk only these, not the hidden segments and pages. Joined at a frame's start, left at once.
  std::vector<Component*> active_;
  std::vector<Component*> activating_;
  bool activeDirty_ = false;
  // Places in active_ of the components that have each per-frame step, in active_'s order; remade
  // at a frame's start when active_ changed. Components that join there are started from startFrom_.
  std::vector<uint32_t> fixedSlots_, updateSlots_, lateSlots_;
  size_t startFrom_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> destroyComponentQueue_;
  std::vector<GameObject*> freeing_;  // kept, so a frame that destroys allocates nothing new
  std::vector<WorldSystem*> systems_;
  uint64_t hierarchyVersion_ = 1;
};

}  // namespace vt
