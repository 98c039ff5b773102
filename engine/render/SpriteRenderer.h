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
  Sprite* GetSprite() const { return _sprite.Get(); }
  void SetSprite(Sprite* sprite) { _sprite = sprite; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }

  // The quad it draws (world corners, texture rectangle, colour, material, texture).
  Quad MakeQuad() const;
  // The world-space box around what it draws; empty without a sprite.
  Rect WorldBounds() const;

  void Draw(QuadRenderer& out) override;

  static void Describe(TypeDescription<SpriteRenderer>& t) {
    t.Base<Renderer>();
    t.Field("sprite", &SpriteRenderer::_sprite);
    t.Field("color", &SpriteRenderer::_color);
    t.Field("flipX", &SpriteRenderer::_flipX);
    t.Field("flipY", &SpriteRenderer::_flipY);
  }

 private:
  Ref<Sprite> _sprite;
  Color _color = Color::White();
  bool _flipX = false;
  bool _flipY = false;
};

}  // namespace engine
