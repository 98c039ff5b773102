#include "game/audio/MusicManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/frame/Game.h"

namespace plumwick {

void MusicManager::OnCreate() {
  Owner().MarkPersistent();
  _audioSource = GetComponent<engine::AudioSource>();
  // The parents' music switch reaches this source alone; the effects switch leaves it alone.
  if (_audioSource) _audioSource->SetGroup(engine::AudioSource::Group::Music);
  if (!Game::Music()) Game::Set::Music(this);
}

void MusicManager::PlayMusic() {
  if (tracks.empty()) return;
  int index = engine::Random::Range(0, static_cast<int>(tracks.size()));
  if (_audioSource) {
    _audioSource->SetClip(tracks[index]);
    _audioSource->SetLoop(true);
    // FadeSound starts from the source's current volume, so silence must be set before it runs.
    _audioSource->SetVolume(0);
  }
  // Two fades running together would overwrite each other's volume.
  StopAllRoutines();
  StartRoutine(FadeSound(0.8f, 2.5f));
}

void MusicManager::StopMusic() {
  StopAllRoutines();
  StartRoutine(FadeSound(0.2f, 1.5f));
}

engine::Routine MusicManager::FadeSound(float targetVolume, float seconds) {
  if (!_audioSource) co_return;
  const float startVolume = _audioSource->Volume();
  const float startTime = engine::Time::GameTime();
  const float endTime = startTime + seconds;
  if (!_audioSource->IsPlaying()) _audioSource->Play();
  // Tested again after each wait, as the source may be gone by the next frame.
  while (_audioSource) {
    float t = endTime > startTime ? std::clamp((engine::Time::GameTime() - startTime) / (endTime - startTime), 0.0f, 1.0f)
                                  : 1.0f;
    // Linear: from 0 to 0.8 over 2.5 s, the volume is 0.4 after 1.25 s.
    _audioSource->SetVolume(startVolume + (targetVolume - startVolume) * t);
    // Only an exact landing ends the fade; one that misses keeps setting the same volume.
    if (_audioSource->Volume() == targetVolume) {
      if (targetVolume == 0) _audioSource->Stop();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::MusicManager, "MusicManager")
