#include "game/interactions/ActionStopSound.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace plumwick {

void ActionStopSound::DoAction() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  StartRoutine("FadeOutSound", FadeOutSound(fadeTime));
}

engine::Routine ActionStopSound::FadeOutSound(float time) {
  if (!audioSource) {
    Finish(0);
    co_return;
  }
  // The fade scales the source's own volume: starting at 0.8 with a time of 0.5, it is at 0.8 * (1
  // - 0.5) = 0.4 after 0.25 seconds.
  const float startVolume = audioSource->Volume();
  const float start = engine::Time::GameTime();
  const float end = start + time;
  while (true) {
    if (!audioSource) {  // destroyed during the fade
      Finish(0);
      co_return;
    }
    // A fade of no length ends at once rather than dividing by zero.
    float f = end > start ? std::clamp((engine::Time::GameTime() - start) / (end - start), 0.0f, 1.0f) : 1.0f;
    audioSource->SetVolume(startVolume * (1 - f));
    // The clamp makes f exactly 1 at the end, so the volume set is exactly 0.
    if (audioSource->Volume() == 0) {
      audioSource->Stop();
      Finish(0);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

ENGINE_REGISTER_COMPONENT(ActionStopSound, "ActionStopSound")

}  // namespace plumwick
