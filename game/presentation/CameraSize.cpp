#include "game/presentation/CameraSize.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace plumwick {

void CameraSize::Apply() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetOrthographicSize(size / camera->Aspect());
}

ENGINE_REGISTER_COMPONENT(CameraSize, "CameraSize")

}  // namespace plumwick
