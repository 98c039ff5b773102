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
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  Quad MakeQuad() const;
  void Draw(QuadRenderer& out) override { out.Submit(MakeQuad()); }

  static void Describe(TypeDescription<QuadMesh>& t) {
    t.Base<Renderer>();
    t.Field("size", &QuadMesh::size_);
    t.Field("pivot", &QuadMesh::pivot_);
    t.Field("color", &QuadMesh::color_);
  }

 private:
  Vector2 size_{1, 1};
  Vector2 pivot_{0.5f, 0.5f};
  Color color_ = Color::White();
};

}  // namespace engine
