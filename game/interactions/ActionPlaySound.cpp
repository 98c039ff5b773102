#include "game/interactions/ActionPlaySound.h"

#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"

namespace plumwick {

void ActionPlaySound::DoAction() {
  if (audioToPlay) {
    if (audioSource) {
      audioSource->SetClip(audioToPlay);
      audioSource->SetLoop(loop);
      audioSource->SetVolume(volume);
      audioSource->Play();
    } else if (plumwick::SoundManager* sound = plumwick::Game::Sound()) {
      // The loop flag has no effect on this path.
      sound->Play(audioToPlay, volume);
    }
  }
  Finish(0);
}

ENGINE_REGISTER_COMPONENT(ActionPlaySound, "ActionPlaySound")

}  // namespace plumwick
