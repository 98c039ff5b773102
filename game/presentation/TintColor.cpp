#include "game/presentation/TintColor.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ShaderPropertyId.h"

namespace plumwick {

void TintColor::OnUpdate() {
  if (!_renderer) {
    _blackColorId = engine::PropertyToID("_Black");
    _renderer = GetComponent<engine::Renderer>();
    if (!_renderer) return;
  }
  engine::Material* material = _renderer->GetMaterial();
  material->SetMainColor(_tint);
  material->SetColor(engine::PropertyName(_blackColorId), _black);
}

ENGINE_REGISTER_COMPONENT(TintColor, "TintColor")

}  // namespace plumwick
