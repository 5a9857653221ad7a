/*
 * Computes world poses lazily from local values. A setter only writes the local value and bumps
 * counters on its own transform; readers add up the counters along the parent chain and rebuild a
 * cached value when the sum differs from the one it was made at. World setters convert into the
 * parent's space and end in the local setters, so each change goes through MarkDirty.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace vt {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }

Transform* Transform::GetChild(int i) const { return &owner_->GetChild(i)->transform(); }

Transform* Transform::Find(std::string_view nameOrPath) const {
  GameObject* g = owner_->Find(nameOrPath);
  return g ? &g->transform() : nullptr;
}

void Transform::MarkDirty(bool rotated) {
  localDirty_ = true;
  ++own_;
  if (rotated) ++ownRotation_;
}

void Transform::MarkReparented(uint64_t stampBefore, uint64_t rotationStampBefore) {
  // Both sums are compared after this bump. If the old stamp was 10 and the new chain gives 4,
  // own_ gains 7 and the stamp becomes 11, so no cache made under the old parent can match by
  // chance.
  MarkDirty();
  // The new chain may count less than the old one did.
  if (uint64_t now = changeStamp(); now <= stampBefore) own_ += stampBefore - now + 1;
  if (uint64_t now = rotationStamp(); now <= rotationStampBefore)
    ownRotation_ += rotationStampBefore - now + 1;
}

uint64_t Transform::changeStamp() const {
  uint64_t s = 0;
  for (const GameObject* g = owner_; g; g = g->parent()) s += g->transform().own_;
  return s;
}

uint64_t Transform::rotationStamp() const {
  uint64_t s = 0;
  for (const GameObject* g = owner_; g; g = g->parent()) s += g->transform().ownRotation_;
  return s;
}

void Transform::setLocalPosition(Vec3 p) {
  localPos_ = p;
  MarkDirty(false);
}

void Transform::setLocalRotation(Quat q) {
  localRot_ = q.Normalized();
  MarkDirty();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty(false);  // rotation() leaves scale out
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
  localPos_ = p;
  localRot_ = q.Normalized();
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  const uint64_t stamp = changeStamp();
  // own_ starts at 1, so a stamp is at least 1 and the initial worldAt_ of 0 forces the first
  // build.
  if (stamp == worldAt_) return world_;
  if (localDirty_) {
    local_ = Mat4::TRS(localPos_, localRot_, localScale_);
    localDirty_ = false;
  }
  Transform* p = parent();
  world_ = p ? p->localToWorldMatrix() * local_ : local_;
  worldAt_ = stamp;
  return world_;
}

Vec3 Transform::position() const {
  const Mat4& m = localToWorldMatrix();
  return {m.m[12], m.m[13], m.m[14]};
}

const Mat4& Transform::worldToLocalMatrix() const {
  const Mat4& m = localToWorldMatrix();
  if (inverseAt_ != worldAt_) {
    inverse_ = m.Inverse();
    inverseAt_ = worldAt_;
  }
  return inverse_;
}

Quat Transform::rotation() const {
  if (uint64_t stamp = rotationStamp(); stamp != rotAt_) {
    // Composed from here upwards, the same products in the same order every time.
    Quat q = localRot_;
    // Each parent multiplies from the left, because a child's rotation is applied before its
    // parent's.
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRot_ * q;
    worldRot_ = q;
    rotAt_ = stamp;
  }
  return worldRot_;
}

// Multiplies the scales axis by axis and ignores rotations in between, so it is only approximate
// under a rotated, unevenly scaled chain.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::setPosition(Vec3 p) {
  Transform* par = parent();
  setLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::setRotation(Quat q) {
  Transform* par = parent();
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  setLocalRotation(par ? par->rotation().Inverse() * q : q);
}

void Transform::Translate(Vec3 d, Space space) {
  if (space == Space::Self) d = rotation() * d;
  setPosition(position() + d);
}

void Transform::Rotate(Vec3 e, Space space) {
  Quat r = Quat::Euler(e);
  if (space == Space::Self) {
    // On the right the turn is about the object's own axes; on the left, below, about the world's.
    setLocalRotation(localRot_ * r);
  } else {
    setRotation(r * rotation());
  }
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (d.SqrLength() < 1e-12f) return;
  setRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner_->SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

}  // namespace vt
