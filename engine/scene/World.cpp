/*
 * Runs the scene: it creates and copies objects, switches their components on and off, steps them
 * frame by frame and frees them at the end. Activated components wait in a queue until the next
 * frame start, when they join the active list and get Start; the frame loops then walk index lists
 * into that list. Leaving it only empties a slot, so those indices hold for the whole frame.
 * Destruction is likewise split: Destroy disables, marks and queues, and the memory goes only
 * after the last system has finished the frame.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <type_traits>

namespace vt {

World::World() : scheduler_(clock_) {
  objects_.reserve(1024);
  active_.reserve(2048);
  for (auto* slots : {&fixedSlots_, &updateSlots_, &lateSlots_}) slots->reserve(2048);
  activating_.reserve(256);
  destroyQueue_.reserve(64);
  destroyComponentQueue_.reserve(64);
}

// Queues each remaining tree by its top object, templates included, then frees them as one batch.
// Destroy does not take anything out of objects_, so the loop does not lose its place.
World::~World() {
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroyPending_) Destroy(o.get());
  FreeDestroyed();
}

GameObject* World::NewObject(std::string name, GameObject* parent, bool isTemplate) {
  // A template's descendants are templates too, whatever the caller asked for; otherwise a live
  // object could hang under one that is outside the scene.
  if (parent && parent->template_) isTemplate = true;
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, nextId_++, std::move(name), isTemplate));
  GameObject* raw = obj.get();
  ++hierarchyVersion_;
  // The object's place in objects_, kept so that FreeObject can remove it without a search. It
  // must be updated whenever the object moves within the vector.
  raw->worldIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else if (!isTemplate) {
    // Template roots stay out of roots_, which is why Find cannot return them.
    roots_.push_back(raw);
  }
  return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject* World::CreateTemplate(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, true);
}

// Runs Awake once in a component's life, even if it is disabled, as soon as its object is active
// in the scene; OnEnable follows if it is enabled. Each flag is set before its callback, so a
// callback that leads back here does not run it a second time.
void World::ComponentActivated(Component& c) {
  GameObject& o = *c.owner_;
  if (o.template_ || c.destroyPending_ || !o.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Checked again because Awake may have disabled the component, switched off its object or
  // destroyed it.
  if (c.enabled_ && !c.enableCalled_ && o.activeInHierarchy_ && !c.destroyPending_) {
    c.enableCalled_ = true;
    if (c.activeSlot_ < 0 && !c.activePending_) {
      c.activePending_ = true;
      c.pendingSlot_ = int(activating_.size());
      activating_.push_back(&c);
    }
    c.OnEnable();
  }
}

void World::ComponentDeactivated(Component& c) {
  // Only a component that had OnEnable gets OnDisable, so the two calls stay paired and a repeated
  // call does nothing.
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  LeaveActive(c);
  c.OnDisable();
}

void World::LeaveActive(Component& c) {
  if (c.activeSlot_ >= 0) {
    // Emptied, not erased: Step may be walking active_ through stored indices right now, and an
    // erase would shift the components behind this one. MergePending closes the gap at the next
    // frame start.
    active_[size_t(c.activeSlot_)] = nullptr;
    c.activeSlot_ = -1;
    activeDirty_ = true;
  }
  if (c.activePending_) {
    // By its slot: a pool built in one frame switches thousands on and off again before they join.
    if (c.pendingSlot_ >= 0 && size_t(c.pendingSlot_) < activating_.size() &&
        activating_[size_t(c.pendingSlot_)] == &c)
      activating_[size_t(c.pendingSlot_)] = nullptr;
    c.activePending_ = false;
    c.pendingSlot_ = -1;
  }
}

// Copies in stages: build the whole tree as templates, point references at the copies, attach it
// to the parent, then enter the scene and wake. Attaching comes after building so that a parent
// inside the source tree does not gain a child while its children are being walked.
GameObject* World::CopyTree(const GameObject& source, GameObject* parent, bool asTemplate) {
  // What each original became, in the order built; sorted only if a reference needs looking up.
  std::vector<std::pair<const GameObject*, GameObject*>> objMap;
  std::vector<std::pair<const Component*, Component*>> compMap;
  std::vector<std::pair<const Component*, Component*>> order;

  // Build the copy as a template first, so nothing starts before its references are right.
  auto build = [&](auto& self, const GameObject& src, GameObject* dstParent) -> GameObject* {
    GameObject* o = NewObject(src.name_, nullptr, true);
    if (dstParent) {
      o->parent_ = dstParent;
      dstParent->children_.push_back(o);
    }
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.localPos_ = src.transform_.localPos_;
    o->transform_.localRot_ = src.transform_.localRot_;
    o->transform_.localScale_ = src.transform_.localScale_;
    objMap.emplace_back(&src, o);
    o->components_.reserve(src.components_.size());
    for (auto& c : src.components_) {
      std::unique_ptr<Component> copy = c->Clone();
      // A component whose Clone gives null is left out of the copy. References to it find no match
      // later and keep pointing at the original.
      if (!copy) continue;
      copy->owner_ = o;
      compMap.emplace_back(c.get(), copy.get());
      // The same pairs as compMap, but that one may be sorted by address during the remapping,
      // while this list is being walked and has to stay put.
      order.emplace_back(c.get(), copy.get());
      o->components_.push_back(std::move(copy));
    }
    o->children_.reserve(src.children_.size());
    for (GameObject* ch : src.children_) self(self, *ch, o);
    return o;
  };
  GameObject* root = build(build, source, nullptr);

  bool sorted = false;
  auto copyOf = [&sorted, &objMap, &compMap](const auto* original) {
    // Both maps are sorted at the first lookup, so a tree without references pays nothing for it.
    // Nothing may be added to them after that, or the binary search would miss entries.
    if (!sorted) {
      std::sort(objMap.begin(), objMap.end());
      std::sort(compMap.begin(), compMap.end());
      sorted = true;
    }
    auto find = [original](auto& map) -> decltype(map.begin()->second) {
      auto it = std::lower_bound(map.begin(), map.end(), original,
                                 [](const auto& e, const void* key) { return e.first < key; });
      return it != map.end() && it->first == original ? it->second : nullptr;
    };
    if constexpr (std::is_convertible_v<decltype(original), const GameObject*>) {
      return find(objMap);
    } else {
      return find(compMap);
    }
  };
  auto remapObject = [&](void* slot) {
    auto** p = static_cast<GameObject**>(slot);
    // No match means the target lies outside the source tree, so the copied pointer is kept.
    if (GameObject* c = *p ? copyOf(static_cast<const GameObject*>(*p)) : nullptr) *p = c;
  };
  auto remapComponent = [&](const FieldInfo& f, void* slot) {
    Component* v = f.getComponent(slot);
    if (Component* c = v ? copyOf(static_cast<const Component*>(v)) : nullptr) f.setComponent(slot, c);
  };
  // The fields of each type that point into the tree, found once per type rather than per copy.
  std::vector<std::pair<const TypeInfo*, std::vector<const FieldInfo*>>> refFields;
  auto refFieldsOf = [&refFields](const TypeInfo* type) -> const std::vector<const FieldInfo*>& {
    for (auto& [t, fields] : refFields)
      if (t == type) return fields;
    // Adding a type may move the vector's entries, so a returned field list is good only until the
    // next call that adds one. The loop below finishes with each list before it asks for another.
    auto& [t, fields] = refFields.emplace_back(type, std::vector<const FieldInfo*>{});
    type->ForEachField([&fields](const FieldInfo& f) {
      if (f.kind == FieldKind::Object || f.kind == FieldKind::Component ||
          (f.kind == FieldKind::List &&
           (f.elemKind == FieldKind::Object || f.elemKind == FieldKind::Component)))
        fields.push_back(&f);
    });
    return fields;
  };
  for (auto& [from, to] : order) {
    for (const FieldInfo* field : refFieldsOf(to->type())) {
      const FieldInfo& f = *field;
      // The slot lies in the copy; the source is not written to.
      void* slot = f.address(*to);
      if (f.kind == FieldKind::Object) {
        remapObject(slot);
      } else if (f.kind == FieldKind::Component) {
        remapComponent(f, slot);
      } else {
        size_t n = f.listSize(slot);
        for (size_t i = 0; i < n; ++i) {
          void* e = f.listElement(slot, i);
          if (f.elemKind == FieldKind::Object) {
            remapObject(e);
          } else {
            remapComponent(f, e);
          }
        }
      }
    }
  }

  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  }
  // A template copy stops here: its components are not counted and get no Awake or OnEnable.
  if (asTemplate || (parent && parent->template_)) {
    root->transform_.MarkDirty();
    return root;
  }
  if (!parent) roots_.push_back(root);

  // Now a scene object: register components, then wake the active ones parents first.
  auto enter = [&](auto& self, GameObject* o, bool parentActive) -> void {
    o->template_ = false;
    o->activeInHierarchy_ = parentActive && o->activeSelf_;
    for (auto& c : o->components_) {
      ++componentCount_;
      // Remembers that this component was counted, so that freeing it lowers componentCount_
      // exactly when it was raised.
      c->inWorldList_ = true;
    }
    for (GameObject* ch : o->children_) self(self, ch, o->activeInHierarchy_);
  };
  enter(enter, root, parent ? parent->activeInHierarchy_ : true);
  root->transform_.MarkDirty();
  auto wake = [&](auto& self, GameObject* o) -> void {
    // Asked per object at its turn, since a component woken earlier may have switched this one
    // off.
    if (!o->activeInHierarchy_) return;
    o->ActivateComponents();
    // By index with the size read again each round, because waking a component can add children
    // and move the vector's storage.
    for (size_t i = 0; i < o->children_.size(); ++i) self(self, o->children_[i]);
  };
  wake(wake, root);
  return root;
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent) {
  return CopyTree(source, parent, false);
}

GameObject* World::Instantiate(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* g = CopyTree(source, parent, false);
  // Position and rotation are world values and are set after CopyTree returns. If the copy is
  // active, its Awake and OnEnable have already run and saw the source's local pose under the new
  // parent.
  g->transform().setPosition(position);
  g->transform().setRotation(rotation);
  return g;
}

GameObject* World::CopyTemplate(const GameObject& source, GameObject* parent) {
  return CopyTree(source, parent, true);
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  auto mark = [](auto& self, GameObject* o) -> void {
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->destroyPending_ = true;
    for (GameObject* ch : o->children_) self(self, ch);
  };
  // A descendant destroyed earlier in this frame now goes with this object.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [obj](GameObject* q) { return q->IsDescendantOf(*obj); }),
                      destroyQueue_.end());
  // Deactivation first, so routines stop and OnDisable runs while the tree is whole.
  auto disable = [&](auto& self, GameObject* o) -> void {
    for (auto& c : o->components_) {
      scheduler_.StopAll(c.get());
      ComponentDeactivated(*c);
    }
    for (GameObject* ch : o->children_) self(self, ch);
  };
  // Templates are skipped here because their components were not enabled or scheduled through the
  // scene.
  if (!obj->template_) disable(disable, obj);
  mark(mark, obj);
  destroyQueue_.push_back(obj);
}

// Stops the component at once but leaves it in its object's list until FreeDestroyed, so pointers
// to it hold for the rest of the frame.
void World::Destroy(Component* c) {
  if (!c || c->destroyPending_) return;
  scheduler_.StopAll(c);
  ComponentDeactivated(*c);
  c->destroyPending_ = true;
  destroyComponentQueue_.push_back(c);
}

// With a slash, the first part must name an active root: "Menu/Shop/Buy" looks for "Shop/Buy"
// below each root called "Menu" until one gives an active object. Without one, any depth matches.
GameObject* World::Find(std::string_view nameOrPath) const {
  bool path = nameOrPath.find('/') != std::string_view::npos;
  if (path) {
    std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
    std::string_view rest = nameOrPath.substr(first.size() + 1);
    for (GameObject* r : roots_)
      if (r->activeInHierarchy_ && r->name_ == first)
        if (GameObject* g = r->FindByPath(rest); g && g->activeInHierarchy_) return g;
    return nullptr;
  }
  auto search = [&](auto& self, GameObject* o) -> GameObject* {
    // An inactive object hides its whole subtree from the search.
    if (!o->activeInHierarchy_) return nullptr;
    if (o->name_ == nameOrPath) return o;
    for (GameObject* c : o->children_)
      if (GameObject* g = self(self, c)) return g;
    return nullptr;
  };
  for (GameObject* r : roots_)
    if (GameObject* g = search(search, r)) return g;
  return nullptr;
}

void World::AddSystem(WorldSystem* s) {
  // Adding a system twice has no effect. The order of adding is the order in which systems are
  // called in each phase.
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::RemoveSystem(WorldSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// Brings active_ up to date once per frame, before any component callback of Step. It closes the
// gaps, appends the queued components and rebuilds the phase lists if anything changed. Nothing
// else adds to active_, so a component enabled during a frame gets its first Start and Update in
// the next one.
void World::MergePending() {
  bool changed = activeDirty_;
  if (activeDirty_) {
    size_t n = 0;
    for (Component* c : active_)
      if (c) {
        // Order is kept while closing up: from A, empty, C, the component A stays at 0 and C moves
        // from 2 to 1.
        c->activeSlot_ = int(n);
        active_[n++] = c;
      }
    active_.resize(n);
    activeDirty_ = false;
  }
  // Components that were in the list were started at their first frame; only the ones joining now
  // may wait for Start.
  startFrom_ = active_.size();
  for (Component* c : activating_) {
    if (!c) continue;
    c->activePending_ = false;
    c->pendingSlot_ = -1;
    if (c->enableCalled_ && !c->destroyPending_ && c->activeSlot_ < 0) {
      c->activeSlot_ = int(active_.size());
      active_.push_back(c);
      changed = true;
    }
  }
  activating_.clear();
  // With no one gone or joined, the indices in the phase lists still fit.
  if (!changed) return;
  fixedSlots_.clear();
  updateSlots_.clear();
  lateSlots_.clear();
  for (size_t i = 0; i < active_.size(); ++i) {
    // A component may be in several lists or in none; without any phase it still gets Start, which
    // goes by active_ itself.
    unsigned p = active_[i]->framePhases();
    if (p & Component::kPhaseFixed) fixedSlots_.push_back(uint32_t(i));
    if (p & Component::kPhaseUpdate) updateSlots_.push_back(uint32_t(i));
    if (p & Component::kPhaseLate) lateSlots_.push_back(uint32_t(i));
  }
}

void World::RunStarts() {
  for (size_t i = startFrom_; i < active_.size(); ++i) {
    Component* c = active_[i];
    // One that was switched off before its turn is passed over with started_ still false. When it
    // is enabled again it rejoins through activating_ and gets its Start then.
    if (!c || c->started_ || !c->enableCalled_ || c->destroyPending_) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::Step(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  Clock& k = clock_;
  ++k.frameCount;
  k.unscaledDeltaTime = unscaledDelta;
  k.unscaledTime += unscaledDelta;
  // The cap applies before the time scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5
  // gives 0.2, while unscaledTime still grows by 0.5. A negative scale counts as 0.
  float scaled = std::min(unscaledDelta, k.maximumDeltaTime) * std::max(k.timeScale, 0.0f);
  k.deltaTime = scaled;
  k.time += scaled;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameBegin(*this);
  MergePending();
  RunStarts();

  fixedAccumulator_ += scaled;
  const double fixed = k.fixedDeltaTime;
  // Whole steps are taken and the rest is carried over: with a step of 0.02, a scaled frame of
  // 0.05 runs two and leaves 0.01. The small tolerance keeps rounding from delaying a step that is
  // due. A step length of zero or less runs none, as the loop would otherwise not end.
  while (fixed > 0 && fixedAccumulator_ >= fixed - 1e-9) {
    fixedAccumulator_ -= fixed;
    k.fixedTime += fixed;
    ++k.fixedStepCount;
    k.inFixedStep = true;
    // Code in a fixed step reads the step length as deltaTime; the frame's value is put back after
    // each step.
    k.deltaTime = k.fixedDeltaTime;
    for (uint32_t i : fixedSlots_) {
      Component* c = active_[i];
      // The slot may have been emptied since the lists were made, by an earlier callback in this
      // same frame. The flags also hold back a component that has not had Start.
      if (c && c->started_ && c->enableCalled_ && !c->destroyPending_) c->FixedUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(*this, k.fixedDeltaTime);
    k.inFixedStep = false;
    k.deltaTime = scaled;
  }

  for (uint32_t i : updateSlots_) {
    Component* c = active_[i];
    if (c && c->started_ && c->enableCalled_ && !c->destroyPending_) c->Update();
  }
  scheduler_.Step();
  for (uint32_t i : lateSlots_) {
    Component* c = active_[i];
    if (c && c->started_ && c->enableCalled_ && !c->destroyPending_) c->LateUpdate();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd(*this);
  FreeDestroyed();
}

void World::NotifyDestroyed(GameObject* obj) {
  // Children hear of it before their parent, so a parent's OnDestroy runs after those of
  // everything below it.
  for (GameObject* ch : obj->children_) NotifyDestroyed(ch);
  for (auto& c : obj->components_) {
    scheduler_.Forget(c.get());
    // Clears whatever slot it still holds, so neither active_ nor activating_ keeps a pointer to
    // freed memory.
    LeaveActive(*c);
    for (WorldSystem* s : systems_) s->ComponentDestroyed(*c);
    // Without Awake there is no OnDestroy, as for templates and components that were not woken.
    if (c->awoken_) c->OnDestroy();
    if (c->inWorldList_) --componentCount_;
  }
}

// Frees the subtree from the leaves up. Each object's components are deleted while the object
// itself still exists.
void World::FreeObject(GameObject* obj) {
  ++hierarchyVersion_;
  for (GameObject* ch : obj->children_) {
    ch->parent_ = nullptr;
    FreeObject(ch);
  }
  obj->children_.clear();
  obj->components_.clear();
  size_t idx = obj->worldIndex_;
  // The last object takes the freed one's place, so removal costs the same at any size: with five
  // objects, freeing index 1 moves the one at 4 to 1 and corrects its worldIndex_. As a result,
  // objects_ does not keep creation order.
  if (idx != objects_.size() - 1) {
    std::swap(objects_[idx], objects_.back());
    objects_[idx]->worldIndex_ = idx;
  }
  objects_.pop_back();
}

void World::FreeDestroyed() {
  // Single components go first, while the objects that own them are all still there. The queue is
  // read from its end until empty, so a component destroyed by an OnDestroy here is freed in the
  // same pass.
  while (!destroyComponentQueue_.empty()) {
    Component* c = destroyComponentQueue_.back();
    destroyComponentQueue_.pop_back();
    if (!c->owner_ || c->owner_->destroyPending_) continue;  // goes with its object
    GameObject* o = c->owner_;
    scheduler_.Forget(c);
    LeaveActive(*c);
    for (WorldSystem* s : systems_) s->ComponentDestroyed(*c);
    if (c->awoken_) c->OnDestroy();
    if (c->inWorldList_) --componentCount_;
    auto& v = o->components_;
    v.erase(std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }));
  }
  // Every destroyed tree hears OnDestroy before any of them is freed: a component may let go of
  // an object of another tree in the same batch (the world's teardown destroys them all at once),
  // and that object must still be there, marked, when it does.
  while (!destroyQueue_.empty()) {
    GameObject* obj = destroyQueue_.back();
    destroyQueue_.pop_back();
    if (obj->parent_) {
      auto& s = obj->parent_->children_;
      auto it = std::find(s.begin(), s.end(), obj);
      // Detached before the callbacks, so the surviving parent is not left with a pointer to a
      // freed child.
      if (it != s.end()) s.erase(it);
      obj->parent_ = nullptr;
    } else {
      auto it = std::find(roots_.begin(), roots_.end(), obj);
      // A template without a parent is not in roots_, so finding nothing is normal here.
      if (it != roots_.end()) roots_.erase(it);
    }
    NotifyDestroyed(obj);
    freeing_.push_back(obj);
  }
  for (GameObject* obj : freeing_) FreeObject(obj);
  freeing_.clear();
}

}  // namespace vt
