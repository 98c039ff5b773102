// QuadMesh: a renderer that draws one rectangle with its material alone — no sprite. The
// material's "_MainTex" (with its offset and scale) is the picture, as for a quad that shows part
// of a frozen screen through a mask.
//
// Scene-file fields: "size" (world units at scale 1; [1, 1]), "pivot" (fractions from the
// bottom-left; [0.5, 0.5]), "color" (vertex colour; white), and the renderer's fields.
// Animatable: "color.r" "color.g" "color.b" "color.a" on an object without a SpriteRenderer.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {

class QuadMesh : public Renderer {
 public:
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size) { _size = size; }
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot) { _pivot = pivot; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

  Quad MakeQuad() const;
  void Draw(QuadRenderer& out) override { out.Submit(MakeQuad()); }

  static void Describe(TypeDescription<QuadMesh>& t) {
    t.Base<Renderer>();
    t.Field("size", &QuadMesh::_size);
    t.Field("pivot", &QuadMesh::_pivot);
    t.Field("color", &QuadMesh::_color);
  }

 private:
  Vector2 _size{1, 1};
  Vector2 _pivot{0.5f, 0.5f};
  Color _color = Color::White();
};

}  // namespace engine
