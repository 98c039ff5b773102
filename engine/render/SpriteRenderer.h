// SpriteRenderer: draws a sprite at its object's transform — tinted, optionally mirrored, in its
// sorting layer and order (see Renderer).
//
// Scene-file fields: "sprite" (resource path), "color" ([r, g, b, a] or "#rrggbbaa"), "flipX",
// "flipY", and the renderer's "sortingLayerName", "sortingOrder", "material".
// Animatable properties (RendererBindings.cpp): "color.r" "color.g" "color.b" "color.a" and
// "sprite" (a resource path).
//
// Notes
// - The sprite's pivot sits at the object's origin; the picture is the sprite's size in world
//   units times the object's scale. Flipping mirrors the picture about the pivot.
// - The sprite's texture stands in for the material's "_MainTex"; the colour is the vertex colour,
//   multiplied with the material's "_Color".
// - Without a sprite nothing is drawn.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Sprite* GetSprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // The quad it draws (world corners, texture rectangle, colour, material, texture).
  Quad MakeQuad() const;
  // The world-space box around what it draws; empty without a sprite.
  Rect WorldBounds() const;

  void Draw(QuadRenderer& out) override;

  static void Describe(TypeDescription<SpriteRenderer>& t) {
    t.Base<Renderer>();
    t.Field("sprite", &SpriteRenderer::sprite_);
    t.Field("color", &SpriteRenderer::color_);
    t.Field("flipX", &SpriteRenderer::flipX_);
    t.Field("flipY", &SpriteRenderer::flipY_);
  }

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
