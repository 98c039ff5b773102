#include "HiddenPause.h"

#include <SDL2/SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/level/IngameUI.h"
#include "game/level/SpaceRoot.h"

namespace app {
namespace {

// The level in play, when its pause button could be pressed now.
plumwick::SpaceRoot* PausableLevel() {
  plumwick::SpaceRoot* root = plumwick::Game::SpaceRoot();
  plumwick::GameState* state = plumwick::Game::GameState();
  if (!root || !state || state->Paused()) return nullptr;
  plumwick::IngameUI* ingame = root->IngameMenu();
  if (!ingame || !ingame->Owner().ActiveInHierarchy()) return nullptr;
  return root;
}

}  // namespace

HiddenPause::~HiddenPause() {
  engine::Mixer& mixer = engine::Mixer::Instance();
  if (_soundStopped && mixer.IsOpen()) SDL_PauseAudioDevice(mixer.Device(), 0);
}

void HiddenPause::SetHidden(bool hidden) {
  if (hidden == _hidden) return;
  _hidden = hidden;
  engine::Mixer& mixer = engine::Mixer::Instance();
  if (hidden) {
    engine::Log::Info("The game is hidden: paused and silent");
    if (plumwick::SpaceRoot* level = PausableLevel()) {
      engine::Log::Info("[HiddenPause] the level pauses");
      level->Pause();
    }
    if (mixer.IsOpen() && !engine::AudioDevice::Instance().IsCapturing()) {
      SDL_PauseAudioDevice(mixer.Device(), 1);
      _soundStopped = true;
    }
  } else {
    engine::Log::Info("The game is seen again");
    if (_soundStopped && mixer.IsOpen()) SDL_PauseAudioDevice(mixer.Device(), 0);
    _soundStopped = false;
  }
}

}  // namespace app
