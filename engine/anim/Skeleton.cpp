/*
 * Ties clip tracks to scene objects by name and moves poses between them. Bind builds the bone
 * list and must run first; its indices are what ChannelsFor hands out and what poses sized by
 * Reserve use, so both need renewing after another Bind. A frame then goes from Sample, through
 * Blend if wanted, to Apply. Bones hold raw object pointers, so Stale has to be asked before they
 * are used.
 */
#include "engine/anim/Skeleton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

namespace {

void Mix(uint64_t& h, uint64_t v) {
  h ^= v;
  h *= 1099511628211ull;
}

// Child counts go in beside the ids so that a change of parent alters the hash even when the
// visiting order stays the same: A(B, C) and A(B(C)) both visit A, B, C, but with counts 2, 0, 0
// and 1, 1, 0.
void Walk(const GameObject& g, uint64_t& h) {
  Mix(h, uint64_t(uint32_t(g.instanceId())));
  Mix(h, uint64_t(g.childCount()));
  for (const GameObject* c : g.children()) Walk(*c, h);
}

}  // namespace

uint64_t Skeleton::Signature(const GameObject& root) {
  uint64_t h = 14695981039346656037ull;
  Walk(root, h);
  return h;
}

bool Skeleton::Stale(const GameObject& root) const {
  uint64_t v = root.world().hierarchyVersion();
  if (v == seenHierarchy_) return false;
  // On a mismatch the version is not stored, so each later call compares again until Bind runs.
  if (Signature(root) != signature_) return true;
  seenHierarchy_ = v;
  return false;
}

int Skeleton::Find(const std::string& name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return int(i);
  return -1;
}

void Skeleton::Clear() {
  bones_.clear();
  signature_ = 0;
  seenHierarchy_ = 0;
}

void Skeleton::Bind(const GameObject& root, const std::vector<const AnimClip*>& clips) {
  std::vector<Bone> old;
  // Old entries are only compared by id, never followed, as their objects may be gone.
  old.swap(bones_);
  for (const AnimClip* clip : clips) {
    if (!clip) continue;
    for (const AnimClip::Track& t : clip->tracks) {
      int i = Find(t.bone);
      if (i < 0) {
        GameObject* obj = root.FindChild(t.bone);
        if (!obj) continue;
        Bone b;
        b.name = t.bone;
        b.object = obj;
        b.objectId = obj->instanceId();
        b.restRot = obj->transform().localRotation();
        b.restPos = obj->transform().localPosition();
        // Ids are never reused, so only a live bone matches an old entry; its rest pose carries over.
        for (const Bone& o : old)
          if (o.objectId == b.objectId) {
            b.restRot = o.restRot;
            b.restPos = o.restPos;
          }
        bones_.push_back(std::move(b));
        i = int(bones_.size()) - 1;
      }
      // Several clips may share a bone; it counts as driven when one of them has keys for it.
      bones_[size_t(i)].drivesRot |= !t.rot.empty();
      bones_[size_t(i)].drivesPos |= !t.pos.empty();
    }
  }
  signature_ = Signature(root);
  seenHierarchy_ = root.world().hierarchyVersion();
}

std::vector<Skeleton::Channel> Skeleton::ChannelsFor(const AnimClip& clip) const {
  std::vector<Channel> out;
  for (size_t t = 0; t < clip.tracks.size(); ++t) {
    int b = Find(clip.tracks[t].bone);
    if (b >= 0) out.push_back({int(t), b});
  }
  return out;
}

void Skeleton::Reserve(Pose& p) const {
  p.rot.resize(bones_.size());
  p.pos.resize(bones_.size());
}

void Skeleton::SetRest(Pose& p) const {
  for (size_t i = 0; i < bones_.size() && i < p.rot.size(); ++i) {
    p.rot[i] = bones_[i].restRot;
    p.pos[i] = bones_[i].restPos;
  }
}

void Skeleton::Sample(const AnimClip& clip, const std::vector<Channel>& channels, float time,
                      Pose& out) const {
  // Starting from rest keeps a bone this clip does not drive from holding the last sample's value.
  SetRest(out);
  for (const Channel& c : channels) {
    const AnimClip::Track& t = clip.tracks[size_t(c.track)];
    if (size_t(c.bone) >= out.rot.size()) continue;
    if (!t.rot.empty()) out.rot[size_t(c.bone)] = AnimClip::SampleRotation(t, time);
    if (!t.pos.empty()) out.pos[size_t(c.bone)] = AnimClip::SamplePosition(t, time);
  }
}

void Skeleton::Capture(Pose& out) const {
  for (size_t i = 0; i < bones_.size() && i < out.rot.size(); ++i) {
    out.rot[i] = bones_[i].object->transform().localRotation();
    out.pos[i] = bones_[i].object->transform().localPosition();
  }
}

// With f 0.25, a position going from x 0 to x 4 becomes 1; the result overwrites to.
void Skeleton::Blend(const Pose& from, Pose& to, float f) {
  size_t n = std::min(from.rot.size(), to.rot.size());
  for (size_t i = 0; i < n; ++i) {
    to.rot[i] = Quat::Slerp(from.rot[i], to.rot[i], f);
    to.pos[i] = Vec3::Lerp(from.pos[i], to.pos[i], f);
  }
}

void Skeleton::Apply(const Pose& p, bool positions) const {
  for (size_t i = 0; i < bones_.size() && i < p.rot.size(); ++i) {
    const Bone& b = bones_[i];
    Transform& tr = b.object->transform();
    if (b.drivesRot && !(tr.localRotation() == p.rot[i])) tr.setLocalRotation(p.rot[i]);
    if (positions && b.drivesPos && !(tr.localPosition() == p.pos[i])) tr.setLocalPosition(p.pos[i]);
  }
}

}  // namespace vt
