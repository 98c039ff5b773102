#include "game/presentation/PixelCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace plumwick {

void PixelCamera::Apply() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  if (w <= 0 || h <= 0) return;
  // Orthographic size is half the visible height: 1920 x 1080 gives 540 and a centre of (960,
  // 540), which puts the lower left corner at (0, 0).
  camera->SetOrthographicSize(h * 0.5f);
  camera->SetAspect(w / h);
  engine::Transform& t = GetTransform();
  t.SetPosition({w * 0.5f, h * 0.5f, t.Position().z});
}

ENGINE_REGISTER_COMPONENT(PixelCamera, "PixelCamera")

}  // namespace plumwick
