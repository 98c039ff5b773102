#include "game/interactions/PlayStopParticleEvent.h"

#include "engine/ui/UiMethods.h"

namespace plumwick {

void PlayStopParticleEvent::Play() {
  for (const auto& system : _systems)
    if (system) system->Play();
}

void PlayStopParticleEvent::Stop() {
  for (const auto& system : _systems)
    if (system) system->Stop();
}

ENGINE_REGISTER_COMPONENT(PlayStopParticleEvent, "PlayStopParticleEvent")
ENGINE_REGISTER_UI_METHOD(PlayStopParticleEvent, "Play", &PlayStopParticleEvent::Play)
ENGINE_REGISTER_UI_METHOD(PlayStopParticleEvent, "Stop", &PlayStopParticleEvent::Stop)

}  // namespace plumwick
