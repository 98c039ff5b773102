/*
 * Reads and writes single components of an object's position, scale, rotation or material
 * parameters, and lists, switches and destroys its children. No state is kept here: each setter
 * fetches the whole current value, changes one part and stores the whole again, so writes to
 * different components add up. Positions pass through a pair of helpers that pick the local or the
 * world value by whether there is a parent. Material parameters pass through GetMaterial, then a
 * check that only logs, then the read or write. The hierarchy functions differ mainly in how they
 * cope with children that vanish while they run.
 */
#include "game/tween/Utils.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace plumwick {

namespace {
// A root's world position is its local one; reading it so skips the world matrix, which a
// write has just made stale (a tween writes x and y one after the other every frame).
engine::Vector3 WorldPosition(const engine::Transform& t) { return t.Parent() ? t.Position() : t.LocalPosition(); }
// Has to branch on the parent just as WorldPosition does: the setters write back what that
// function read, so a local value must return as a local one.
void SetWorldPosition(engine::Transform& t, engine::Vector3 p) {
  if (t.Parent()) t.SetPosition(p);
  else t.SetLocalPosition(p);
}
}  // namespace

float Utils::GetX(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).x; }
float Utils::GetY(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).y; }
float Utils::GetZ(const engine::SceneObject& object) { return WorldPosition(object.GetTransform()).z; }

// The position is read afresh on each call, so from (1, 2, 3) a SetX of 5 followed by a SetY of 6
// leaves (5, 6, 3).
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

// The message carries the object's name, so a tween bound to an object without a renderer can be
// traced from the exception alone.
engine::Material& Utils::GetMaterial(engine::SceneObject& object) {
  auto* renderer = object.GetComponent<engine::Renderer>();
  if (!renderer) throw std::runtime_error("Utils - \"" + object.Name() + "\" has no renderer for its material");
  return *renderer->GetMaterial();
}

namespace {
// Only logs and lets the caller carry on, so a missing property stops neither a read nor a write.
// It must run before the write, which would create the property and hide that it was missing.
void ReportMissing(const engine::Material& material, std::string_view param) {
  if (!material.HasProperty(param))
    engine::Log::Error("Utils - material \"" + material.Name() + "\" has no property \"" + std::string(param) + "\"");
}

// Replaces component `axis` of a vector property, storing the fourth component as 0.
void SetVectorComponent(engine::SceneObject& object, std::string_view param, int axis, float value) {
  engine::Material& material = Utils::GetMaterial(object);
  ReportMissing(material, param);
  engine::Vector4 v = material.GetVector(param);
  // The array lets a plain index choose the component. With axis 1 and value 5, a stored (1, 2, 3,
  // 4) becomes (1, 5, 3, 0).
  float xyz[3] = {v.x, v.y, v.z};
  xyz[axis] = value;
  material.SetVector(param, {xyz[0], xyz[1], xyz[2], 0});
}

// The member pointer names the channel to replace. Unlike the vector case, the other three are all
// kept, alpha included.
void SetColorComponent(engine::SceneObject& object, std::string_view param, float engine::Color::*channel, float value) {
  engine::Material& material = Utils::GetMaterial(object);
  ReportMissing(material, param);
  engine::Color c = material.GetColor(param);
  c.*channel = value;
  material.SetColor(param, c);
}
}  // namespace

void Utils::SetMParamX(engine::SceneObject& o, std::string_view param, float value) { SetVectorComponent(o, param, 0, value); }
void Utils::SetMParamY(engine::SceneObject& o, std::string_view param, float value) { SetVectorComponent(o, param, 1, value); }
void Utils::SetMParamZ(engine::SceneObject& o, std::string_view param, float value) { SetVectorComponent(o, param, 2, value); }
void Utils::SetMParamR(engine::SceneObject& o, std::string_view param, float value) {
  SetColorComponent(o, param, &engine::Color::r, value);
}
void Utils::SetMParamG(engine::SceneObject& o, std::string_view param, float value) {
  SetColorComponent(o, param, &engine::Color::g, value);
}
void Utils::SetMParamB(engine::SceneObject& o, std::string_view param, float value) {
  SetColorComponent(o, param, &engine::Color::b, value);
}
void Utils::SetMParamA(engine::SceneObject& o, std::string_view param, float value) {
  SetColorComponent(o, param, &engine::Color::a, value);
}

engine::Vector3 Utils::GetMParamVector(engine::SceneObject& object, std::string_view param) {
  engine::Material& material = GetMaterial(object);
  ReportMissing(material, param);
  engine::Vector4 v = material.GetVector(param);
  return {v.x, v.y, v.z};
}

engine::Color Utils::GetMParamColor(engine::SceneObject& object, std::string_view param) {
  engine::Material& material = GetMaterial(object);
  ReportMissing(material, param);
  return material.GetColor(param);
}

void Utils::AddChild(engine::SceneObject& child, engine::SceneObject& parent) {
  child.GetTransform().SetParent(&parent.GetTransform());
}

// The result holds plain pointers that own nothing, so use it before any of the children can be
// destroyed.
std::vector<engine::Transform*> Utils::GetChildrenInObject(const engine::SceneObject& object, bool includeInactive) {
  std::vector<engine::Transform*> children;
  for (engine::Transform* child : object.GetTransform().Children())
    if (includeInactive || child->Owner().ActiveInHierarchy()) children.push_back(child);
  return children;
}

namespace {
// Appends each child before that child's own descendants and leaves out the starting transform. If
// A has children B and C, and B has a child D, the order is B, D, C.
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
  // The references are tested one by one because a hook run by an earlier SetActive may have
  // destroyed a later target. Objects added by such a hook are not in the list and keep their own
  // flag.
  for (const auto& target : targets)
    if (target) target->SetActive(active);
}

// Looping straight over the child list relies on Destroy being deferred to the end of the frame,
// which leaves the list unchanged meanwhile.
void Utils::DestroyAllChildren(engine::Transform& parent) {
  for (engine::Transform* child : parent.Children()) engine::Destroy(&child->Owner());
}

void Utils::DestroyAllChildrenImmediate(engine::Transform& parent) {
  // Goes by index from the end, since children leave the list during the loop. If destroying index
  // 4 leaves only 2 children, i is cut to 2 and the decrement moves on to index 1, the last one
  // left.
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    engine::DestroyImmediate(&parent.GetChild(i)->Owner());
    // A destroy hook may have taken further children with it.
    if (i > parent.ChildCount()) i = parent.ChildCount();
  }
}

// The angle is that of the vector from the target back to the transform, plus a quarter turn. A
// target straight above gives -90 + 90 = 0 degrees, no turn; one to the right gives 180 + 90 =
// 270, which points up along +x. The z of both points is ignored.
engine::Quaternion Utils::LookAt2D(const engine::Transform& transform, engine::Vector3 position) {
  engine::Vector3 from = transform.Position();
  float radians = std::atan2(from.y - position.y, from.x - position.x) + engine::kPi / 2;
  return engine::Quaternion::Euler(0, 0, radians * 57.295776f);
}

}  // namespace plumwick
