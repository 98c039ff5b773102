#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::MarkDirty() {
  if (!_worldDirty) {
    _worldDirty = true;
    for (Transform* c : _children) c->MarkDirty();
  }
  OnTransformChanged();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
  if (_worldDirty) {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    _worldMatrix = _parent ? _parent->LocalToWorldMatrix() * local : local;
    _worldDirty = false;
  }
  return _worldMatrix;
}

void Transform::SetLocalPosition(Vector3 p) {
  _localPosition = p;
  _worldDirty = false;  // force the walk below to reach the children
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  _localRotation = q;
  _eulerFromUser = false;
  _worldDirty = false;
  MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
  if (_eulerFromUser) return {Repeat360(_localEuler.x), Repeat360(_localEuler.y), Repeat360(_localEuler.z)};
  return _localRotation.EulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  _localEuler = degrees;
  _eulerFromUser = true;
  _localRotation = Quaternion::Euler(degrees);
  _worldDirty = false;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  _localScale = s;
  _worldDirty = false;
  MarkDirty();
}

Vector3 Transform::Position() const {
  const Matrix4x4& m = LocalToWorldMatrix();
  // The fourth column of the matrix holds the translation.
  return {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::Rotation() const {
  return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(_parent ? _parent->Rotation().Inverse() * q : q);
}

Vector3 Transform::EulerAngles() const {
  if (!_parent) return LocalEulerAngles();
  return Rotation().EulerAngles();
}

void Transform::SetEulerAngles(Vector3 degrees) {
  if (!_parent) SetLocalEulerAngles(degrees);
  else SetRotation(Quaternion::Euler(degrees));
}

Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

void Transform::CopyLocalFrom(const Transform& other) {
  _localPosition = other._localPosition;
  _localRotation = other._localRotation;
  _localEuler = other._localEuler;
  _eulerFromUser = other._eulerFromUser;
  _localScale = other._localScale;
  _worldDirty = false;
  MarkDirty();
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* c : _children) {
    if (!c->Owner().IsAlive() || c->Owner().Name() != first) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<Transform*>* Transform::SiblingList() {
  if (_parent) return &_parent->_children;
  Scene* scene = Owner().GetScene();
  return scene ? &scene->_roots : nullptr;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = _parent ? &_parent->_children : nullptr;
  if (!list) {
    Scene* scene = Owner().GetScene();
    if (!scene) return 0;
    list = &scene->_roots;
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

void Transform::DetachFromParentList() {
  if (_parent) {
    std::erase(_parent->_children, this);
  } else if (Scene* scene = Owner().GetScene()) {
    std::erase(scene->_roots, this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  if (Engine::Exists()) Engine::Current().NoteStructureChanged();
  SceneObject& self = Owner();
  bool wasActive = self.ActiveInHierarchy();
  Vector3 worldPos = Position();
  Quaternion worldRot = Rotation();
  Vector3 worldScale = LossyScale();

  DetachFromParentList();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    if (parent->Owner().GetScene() != self.GetScene() && !self.IsTemplate())
      Engine::Current().MoveToScene(&self, parent->Owner().GetScene());
  } else if (Scene* scene = self.GetScene()) {
    scene->_roots.push_back(this);
  }

  if (worldPositionStays) {
    _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
    _localRotation = parent ? parent->Rotation().Inverse() * worldRot : worldRot;
    _eulerFromUser = false;
    Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    _localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  _worldDirty = false;
  MarkDirty();

  self.RefreshActiveInHierarchy();
  bool nowActive = self.ActiveInHierarchy();
  if (wasActive != nowActive && !self.IsTemplate() && !self._unborn)
    Engine::Current().HierarchyActiveChanged(&self, nowActive);
}

}  // namespace engine

// ReadTransform looks up the transform's type in the registry, so without this entry a file's
// "transform" block would be refused.
ENGINE_REGISTER_COMPONENT(engine::Transform, "Transform")
