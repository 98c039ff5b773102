#include "game/interactions/PlaySoundEvent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"

namespace plumwick {

void PlaySoundEvent::OnStart() { audioSource = GetComponent<engine::AudioSource>(); }

void PlaySoundEvent::PlaySound() {
  if (!audioSource) return;
  audioSource->SetClip(audioToPlay);
  audioSource->Play();
}

ENGINE_REGISTER_COMPONENT(PlaySoundEvent, "PlaySoundEvent")
ENGINE_REGISTER_UI_METHOD(PlaySoundEvent, "PlaySound", &PlaySoundEvent::PlaySound)

}  // namespace plumwick
