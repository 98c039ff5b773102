/*
 * Derives the camera's orthographic size from its aspect, looking the camera up on each call and
 * doing nothing without one.
 */
#include "game/presentation/CameraSize.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

void CameraSize::Apply() {
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetOrthographicSize(size / camera->Aspect());
}

ENGINE_REGISTER_COMPONENT(CameraSize, "CameraSize")
