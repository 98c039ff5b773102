#include "game/interactions/Baloon.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/input/InputHit.h"

namespace plumwick {

void Baloon::OnCreate() {
  ListenMessage(plumwick::kOnInputClick, [this](const std::any&) { Pop(); });
}

void Baloon::OnStart() { speed = engine::Random::Range(kMinSpeed, kMaxSpeed); }

void Baloon::OnUpdate() {
  if (clicked) return;
  engine::Transform& t = GetTransform();
  engine::Vector3 p = t.Position();
  p.y += speed * engine::Time::DeltaTime();
  t.SetPosition(p);
}

void Baloon::Pop() {
  if (clicked) return;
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
