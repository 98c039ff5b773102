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
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // The colour it is drawn with.
  Color DrawColor() const { return color_ * tint_; }

  Material* GetMaterial() const { return material_.Get(); }
  void SetMaterial(Material* material) { material_ = material; }

  // Its rect transform, or nullptr before it has one.
  RectTransform* GetRectTransform() const { return RectTransform::Of(Owner()); }

  // Queues its quads.
  virtual void Draw(UiDrawContext& context) = 0;
  // Whether the point of its canvas's world (screen pixels under a screen-space canvas; see
  // Canvas::ScreenToWorldPoint) lies on it (a raycast target that is active and enabled).
  virtual bool Raycast(Vector2 worldPoint) const;

  static void Describe(TypeDescription<Graphic>& t) {
    t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    t.Field("material", &Graphic::material_);
  }

 protected:
  void OnCreate() override { RectTransform::Ensure(Owner()); }
  // The material to draw with: its own, else `shared`.
  const Material* DrawingMaterial(const Material& shared) const { return material_ ? material_.Get() : &shared; }

  Color color_ = Color::White();
  bool raycastTarget_ = true;
  Ref<Material> material_;
  Color tint_ = Color::White();
};

}  // namespace engine
