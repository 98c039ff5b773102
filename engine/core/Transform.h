// Transform: position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Notes
// - Every scene object has exactly one Transform, its first component.
// - Euler angles set on a transform read back exactly as set (wrapped into [0, 360)); angles
//   computed from a rotation snap to exact multiples of 90 degrees within rounding distance.
// - World values are computed from the parents' on demand and cached until something above
//   changes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

class Transform : public Component {
 public:
  Transform() = default;

  // Hierarchy.
  Transform* Parent() const { return _parent; }
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world position,
  // rotation and scale are kept; otherwise the local ones are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(index); }
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;
  // Direct child by name, or a path "A/B/C" below this transform.
  Transform* Find(std::string_view path) const;

  // Local space.
  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(Vector3 degrees);
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s);

  // World space.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  // World scale as far as a scale can describe it (exact without rotated, non-uniform parents).
  Vector3 LossyScale() const;

  const Matrix4x4& LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }

  Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
  Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }

  template <class T>
  static void Describe(T& t) {
    t.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
    t.Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    t.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
  }

  // Copies the local values (used by cloning; subclasses add their own).
  virtual void CopyLocalFrom(const Transform& other);

 protected:
  void MarkDirty();
  // Called after the world matrix changed; the UI layout listens.
  virtual void OnTransformChanged() {}

 private:
  friend class SceneObject;
  friend class Engine;

  void DetachFromParentList();
  std::vector<Transform*>* SiblingList();

  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition{};
  Quaternion _localRotation{};
  Vector3 _localEuler{};
  bool _eulerFromUser = true;  // _localEuler is the value last set, not derived
  Vector3 _localScale{1, 1, 1};
  mutable Matrix4x4 _worldMatrix{};
  mutable bool _worldDirty = true;
};

}  // namespace engine
