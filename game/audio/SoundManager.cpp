/*
 * Plays each effect on a fresh copy of the template source, so sounds can overlap without changing
 * each other's clip or volume.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "game/frame/Game.h"

namespace plumwick {

void SoundManager::OnCreate() {
  Owner().MarkPersistent();
  if (!Game::Sound()) Game::Set::Sound(this);
}

engine::AudioSource* SoundManager::Play(const engine::Ref<engine::AudioClip>& clip, float volume) {
  if (!clip || !_audioSource) return nullptr;
  engine::AudioSource* source = engine::Instantiate(*_audioSource, _audioSource->GetTransform().Parent());
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
  // The clone's whole object goes after the clip's length, so callers must not keep the returned
  // pointer longer.
  engine::Destroy(&source->Owner(), clip->Length());
  return source;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::SoundManager, "SoundManager")
