/*
 * Keeps the hierarchy links and the local values, and derives world values from them. Each setter
 * changes a local value and then calls MarkDirty, which flags the cached matrices below;
 * LocalToWorldMatrix rebuilds a flagged one on demand, parents first. World setters convert into
 * the parent's space and go through the local setters. A transform without a parent is listed in
 * its scene's roots_, so parent_ and the two kinds of sibling list must change together, as
 * SetParent does.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Stops at a transform that is already dirty, because its descendants are dirty too: computing a
// child's matrix cleans all its ancestors first. OnTransformChanged is still called for the
// transform where the walk stops.
void Transform::MarkDirty() {
  if (!worldDirty_) {
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
  }
  OnTransformChanged();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return worldMatrix_;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  worldDirty_ = false;  // force the walk below to reach the children
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  eulerFromUser_ = false;
  worldDirty_ = false;
  MarkDirty();
}

// Angles that were set are returned from localEuler_, because a trip through the quaternion may
// yield other angles for the same rotation. Setting 450 reads back as 90, and -90 as 270.
Vector3 Transform::LocalEulerAngles() const {
  if (eulerFromUser_) return {Repeat360(localEuler_.x), Repeat360(localEuler_.y), Repeat360(localEuler_.z)};
  return localRotation_.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler_ = degrees;
  eulerFromUser_ = true;
  localRotation_ = Quaternion::Euler(degrees);
  worldDirty_ = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  worldDirty_ = false;
  MarkDirty();
}

Vector3 Transform::Position() const {
  const Matrix4x4& m = LocalToWorldMatrix();
  // The fourth column of the matrix holds the translation.
  return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

Vector3 Transform::EulerAngles() const {
  if (!parent_) return LocalEulerAngles();
  return Rotation().EulerAngles();
}

// Without a parent, world and local angles are the same, so the local setter can keep them as
// given. Under a parent they pass through a quaternion and are derived again when read.
void Transform::SetEulerAngles(Vector3 degrees) {
  if (!parent_) SetLocalEulerAngles(degrees);
  else SetRotation(Quaternion::Euler(degrees));
}

// Multiplies axis by axis up the chain: (2, 1, 1) under (3, 1, 1) gives (6, 1, 1). Rotation
// between the levels is ignored.
Vector3 Transform::LossyScale() const {
  return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::CopyLocalFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localEuler_ = other.localEuler_;
  eulerFromUser_ = other.eulerFromUser_;
  localScale_ = other.localScale_;
  worldDirty_ = false;
  MarkDirty();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
// itself as a parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// With siblings of the same name, a path that fails below the first goes on to the next.
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* c : children_) {
    if (!c->Owner().IsAlive() || c->Owner().Name() != first) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Returns nullptr for a parentless object outside every scene, such as a template root, which has
// no siblings to order.
std::vector<Transform*>* Transform::SiblingList() {
  if (parent_) return &parent_->children_;
  Scene* scene = Owner().GetScene();
  return scene ? &scene->roots_ : nullptr;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (!list) {
    Scene* scene = Owner().GetScene();
    if (!scene) return 0;
    list = &scene->roots_;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = SiblingList();
  if (!list) return;
  const auto was = std::find(list->begin(), list->end(), this) - list->begin();
  std::erase(*list, this);
  // Clamped after the removal, so the size is the last valid slot. In a list of three, index 5
  // becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
  // Putting it where it already was changes nothing a walk over the siblings sees.
  if (was != index && Engine::Exists()) Engine::Current().NoteStructureChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Leaves parent_ as it is and uses it to choose the list, so the caller must change parent_
// afterwards.
void Transform::DetachFromParentList() {
  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (Scene* scene = Owner().GetScene()) {
    std::erase(scene->roots_, this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  SceneObject& self = Owner();
  // The activity and the world values have to be taken while the old parent is still linked.
  bool wasActive = self.ActiveInHierarchy();
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  DetachFromParentList();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (parent->Owner().GetScene() != self.GetScene() && !self.IsTemplate())
      Engine::Current().MoveToScene(&self, parent->Owner().GetScene());
  } else if (Scene* scene = self.GetScene()) {
    scene->roots_.push_back(this);
  }

  if (worldPositionStays) {
    // The world position is expressed in the new parent's space, so that the object stays where it
    // was.
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = parent ? parent->Rotation().Inverse() * worldRot : worldRot;
    eulerFromUser_ = false;
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 becomes local 3. A zero parent scale can't be
    // divided by, so the world value is stored unchanged.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  worldDirty_ = false;
  MarkDirty();

  self.RefreshActiveInHierarchy();
  bool nowActive = self.ActiveInHierarchy();
  // Reported only after links, scene and transform are final. Templates and unborn objects get no
  // hooks, so they are left out.
  if (wasActive != nowActive && !self.IsTemplate() && !self.unborn_)
    Engine::Current().HierarchyActiveChanged(&self, nowActive);
}

}  // namespace engine

// ReadTransform looks up the transform's type in the registry, so without this entry a file's
// "transform" block would be refused.
ENGINE_REGISTER_COMPONENT(engine::Transform, "Transform")
