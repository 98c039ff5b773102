// Graphic: the base of everything a canvas draws — images and text labels. It has a colour, an
// optional material of its own, and decides whether it catches the pointer (raycastTarget).
//
// Notes
// - A graphic lives on a rect transform (it gives its object one when created) and fills the
//   rectangle of it.
// - The pointer hits a raycast target anywhere inside its rectangle, transparent or not: an
//   invisible touch area is an image with a clear colour.
// - Selectables tint their target graphic (pressed, disabled); the tint multiplies the colour.
// - Fields: "color" (white), "raycastTarget" (true), "material" (the shared interface material).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  // The colour it is drawn with.
  Color DrawColor() const { return _color * _tint; }

  Material* GetMaterial() const { return _material.Get(); }
  void SetMaterial(Material* material) { _material = material; }

  // Its rect transform, or nullptr before it has one.
  RectTransform* GetRectTransform() const { return RectTransform::Of(Owner()); }

  // Queues its quads.
  virtual void Draw(UiDrawContext& context) = 0;
  // Whether the point of its canvas's world (screen pixels under a screen-space canvas; see
  // Canvas::ScreenToWorldPoint) lies on it (a raycast target that is active and enabled).
  virtual bool Raycast(Vector2 worldPoint) const;

  static void Describe(TypeDescription<Graphic>& t) {
    t.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
    t.Field("material", &Graphic::_material);
  }

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
  // A clone shows the same tint (a selectable on it sets its own again when enabled).
  void CopyRuntimeStateFrom(const Component& original, CloneContext&) override {
    _tint = static_cast<const Graphic&>(original)._tint;
  }
  // The material to draw with: its own, else `shared`.
  const Material* DrawingMaterial(const Material& shared) const { return _material ? _material.Get() : &shared; }

  Color _color = Color::White();
  bool _raycastTarget = true;
  Ref<Material> _material;
  Color _tint = Color::White();
};

}  // namespace engine
