// Position, rotation and scale of a GameObject, local to its parent, with cached world matrices.
// Owned by its GameObject; the hierarchy itself lives on GameObject.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/Math.h"

namespace vt {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int i) const;
  // Depth-first search by name among descendants; see GameObject::FindChild.
  Transform* Find(std::string_view nameOrPath) const;

  Vec3 localPosition() const { return localPos_; }
  Quat localRotation() const { return localRot_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRot_.EulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }
  void SetLocalPositionAndRotation(Vec3 p, Quat q);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDeg, Space space = Space::Self);
  void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());

  const Mat4& localToWorldMatrix() const;
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }

  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  // Grows every time this transform's world pose may have changed (own or an ancestor's change). It is
  // the sum of the own counts up the chain, so a move up there is noticed without visiting the
  // subtree, and the difference to an ancestor's stamp stays put while only the ancestor moves.
  uint64_t changeStamp() const;

 private:
  friend class GameObject;
  friend class World;
  // A change of the local values; `rotated` when the world rotation may change too.
  void MarkDirty(bool rotated = true);
  // Now under another parent: the stamps must still grow past what they were before the move.
  void MarkReparented(uint64_t stampBefore, uint64_t rotationStampBefore);
  // Like changeStamp, for changes that may turn the world rotation.
  uint64_t rotationStamp() const;

  GameObject* owner_;
  Vec3 localPos_{};
  Quat localRot_{};
  Vec3 localScale_{1, 1, 1};
  // World values, recomputed only when the stamps say something here or above changed since (the
  // track moves by translation, so its pieces keep their rotation).
  mutable Mat4 local_{};  // of the local values, kept while only something above moves
  mutable Mat4 world_{};
  mutable Mat4 inverse_{};
  mutable Quat worldRot_{};
  mutable bool localDirty_ = true;
  mutable uint64_t worldAt_ = 0, inverseAt_ = 0, rotAt_ = 0;  // the stamps they were made at
  uint64_t own_ = 1;
  uint64_t ownRotation_ = 1;
};

}  // namespace vt
