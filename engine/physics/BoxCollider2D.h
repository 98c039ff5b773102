// BoxCollider2D: a rectangle of `size` centred on `offset` in its object's space.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size);

  void Geometry(ColliderGeometry& out) const override;

  static void Describe(TypeDescription<BoxCollider2D>& t) {
    t.Base<Collider2D>();
    t.Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
  }

 private:
  Vector2 _size{1, 1};
};

}  // namespace engine
