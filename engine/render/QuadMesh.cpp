#include "engine/render/QuadMesh.h"

#include "engine/core/Transform.h"

namespace engine {

Quad QuadMesh::MakeQuad() const {
  Quad q = Quad::FromMatrix(GetTransform().LocalToWorldMatrix(), _size, _pivot);
  q.color = _color;
  q.material = DrawingMaterial();
  return q;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::QuadMesh, "QuadMesh")
