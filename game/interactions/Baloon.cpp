#include "game/interactions/Baloon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/input/InputHit.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/Logic.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

void Baloon::OnCreate() {
  ListenMessage(plumwick::kOnInputClick, [this](const std::any&) { Pop(); });
}

void Baloon::OnStart() { rise = engine::Random::Range(kMinRise, kMaxRise); }

float Baloon::PictureHeight(const engine::Camera& camera) {
  const float height = 2 * camera.OrthographicSize();
  return std::min(height, height * camera.Aspect() * 9 / 16);
}

engine::Camera* Baloon::ViewCamera() const {
  if (plumwick::SpaceRoot* space = plumwick::Game::SpaceRoot())
    if (engine::Camera* camera = space->Camera()) return camera;
  return engine::Camera::Main();
}

void Baloon::OnUpdate() {
  if (clicked || left) return;
  engine::Camera* camera = ViewCamera();
  if (!camera) return;
  speed = rise * PictureHeight(*camera);
  engine::Transform& t = GetTransform();
  engine::Vector3 p = t.Position();
  p.y += speed * engine::Time::DeltaTime();
  t.SetPosition(p);
  const float top = camera->GetTransform().Position().y + camera->OrthographicSize();
  if (p.y - kHangBelow > top) Leave();
}

void Baloon::Leave() {
  left = true;
  auto* controller = GetComponent<plumwick::ActionControllerBase>();
  plumwick::Logic* logic = nullptr;
  if (plumwick::SpaceRoot* space = plumwick::Game::SpaceRoot()) logic = space->Logic();
  if (!logic) logic = Owner().GetComponentInParent<plumwick::Logic>();
  if (logic && controller && !controller->Started() && !controller->IsPermanent()) {
    logic->OnActionFinished(controller);  // removes the object with the controller
    return;
  }
  if (!controller) engine::Destroy(&Owner());
}

void Baloon::Pop() {
  if (clicked || left) return;
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play(animPlay, -1, 0);
  engine::Destroy(&Owner(), kPopLifetime);
  if (destroyParticle) {
    engine::SceneObject* effect = engine::Instantiate(*destroyParticle);
    effect->GetTransform().SetPosition(GetTransform().Position());
    effect->GetTransform().SetRotation(engine::Quaternion::Identity());
  }
  if (plumwick::SoundManager* sound = plumwick::Game::Sound()) sound->Play(destroySound, 1);
  clicked = true;
}

ENGINE_REGISTER_COMPONENT(Baloon, "Baloon")

}  // namespace plumwick
