#include "game/tween/Utils.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace plumwick {

namespace {
// A root's world position is its local one; reading it so skips the world matrix, which a
// write has just made stale (a tween writes x and y one after the other every frame).
engine::Vector3 WorldPosition(const engine::Transform& t) { return t.Parent() ? t.Position() : t.LocalPosition(); }
void SetWorldPosition(engine::Transform& t, engine::Vector3 p) {
  if (t.Parent()) t.SetPosition(p);
  else t.SetLocalPosition(p);
}
}  // namespace

float Utils::GetX(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).x; }
float Utils::GetY(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).y; }
float Utils::GetZ(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).z; }

void Utils::SetX(engine::SceneObject& object, float value) {
  engine::Transform& t = object.GetTransform();
  engine::Vector3 p = WorldPosition(t);
  p.x = value;
  SetWorldPosition(t, p);
}
void Utils::SetY(engine::SceneObject& object, float value) {
  engine::Transform& t = object.GetTransform();
  engine::Vector3 p = WorldPosition(t);
  p.y = value;
  SetWorldPosition(t, p);
}
void Utils::SetZ(engine::SceneObject& object, float value) {
  engine::Transform& t = object.GetTransform();
  engine::Vector3 p = WorldPosition(t);
  p.z = value;
  SetWorldPosition(t, p);
}

void Utils::SetScaleX(engine::Transform& transform, float value) {
  engine::Vector3 s = transform.LocalScale();
  s.x = value;
  transform.SetLocalScale(s);
}
void Utils::SetScaleY(engine::Transform& transform, float value) {
  engine::Vector3 s = transform.LocalScale();
  s.y = value;
  transform.SetLocalScale(s);
}
void Utils::SetScaleZ(engine::Transform& transform, float value) {
  engine::Vector3 s = transform.LocalScale();
  s.z = value;
  transform.SetLocalScale(s);
}

void Utils::SetEulerX(engine::Transform& transform, float degrees) {
  engine::Vector3 e = transform.EulerAngles();
  e.x = degrees;
  transform.SetEulerAngles(e);
}
void Utils::SetEulerY(engine::Transform& transform, float degrees) {
  engine::Vector3 e = transform.EulerAngles();
  e.y = degrees;
  transform.SetEulerAngles(e);
}
void Utils::SetEulerZ(engine::Transform& transform, float degrees) {
  engine::Vector3 e = transform.EulerAngles();
  e.z = degrees;
  transform.SetEulerAngles(e);
}

void Utils::AddChild(engine::SceneObject& child, engine::SceneObject& parent) {
  child.GetTransform().SetParent(&parent.GetTransform());
}

std::vector<engine::Transform*> Utils::GetChildrenInObject(const engine::SceneObject& object, bool includeInactive) {
  std::vector<engine::Transform*> children;
  for (engine::Transform* child : object.GetTransform().Children())
    if (includeInactive || child->Owner().ActiveInHierarchy()) children.push_back(child);
  return children;
}

namespace {
void CollectDescendants(const engine::Transform& transform, std::vector<engine::Ref<engine::SceneObject>>& out) {
  for (engine::Transform* child : transform.Children()) {
    out.emplace_back(&child->Owner());
    CollectDescendants(*child, out);
  }
}
}  // namespace

void Utils::SetActiveRecursively(const engine::Ref<engine::SceneObject>& object, bool active, bool includeSelf) {
  if (!object) return;
  // Collected first: the activation hooks may change the hierarchy.
  std::vector<engine::Ref<engine::SceneObject>> targets;
  if (includeSelf) targets.push_back(object);
  CollectDescendants(object->GetTransform(), targets);
  for (const auto& target : targets)
    if (target) target->SetActive(active);
}

void Utils::DestroyAllChildren(engine::Transform& parent) {
  for (engine::Transform* child : parent.Children()) engine::Destroy(&child->Owner());
}

void Utils::DestroyAllChildrenImmediate(engine::Transform& parent) {
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    engine::DestroyImmediate(&parent.GetChild(i)->Owner());
    // A destroy hook may have taken further children with it.
    if (i > parent.ChildCount()) i = parent.ChildCount();
  }
}

engine::Quaternion Utils::LookAt2D(const engine::Transform& transform, engine::Vector3 position) {
  engine::Vector3 from = transform.Position();
  float radians = std::atan2(from.y - position.y, from.x - position.x) + engine::kPi / 2;
  return engine::Quaternion::Euler(0, 0, radians * 57.295776f);
}

}  // namespace plumwick
