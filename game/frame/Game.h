// Game: the process-wide locator through which every part of the game reaches the shared
// services. Init creates the plain services in a fixed order (a service may use, while it is set
// up, only those created before it); scene components register themselves through Game::Set.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/frame/States.h"

namespace engine {
class SceneObject;
}
namespace plumwick {
class ConsoleController;
}  // namespace plumwick

namespace plumwick {

namespace EventSystem {
class EventManager;
}
class GameManager;
class StateManager;
class MenuState;
class UserPref;
class Config;
class Analytics;
class Advertising;
class Localization;
class LogoRoot;
class MenuRoot;
class SpaceRoot;
class GameState;
class MusicManager;
class SoundManager;

class Game {
 public:
  // True once the state machine exists.
  static bool Initialized();
  static const std::string& LastError();
  static void SetLastError(std::string error);

  static plumwick::GameManager* Manager();
  static EventSystem::EventManager* Events();
  static StateManager* States();
  static plumwick::MenuState* MenuState();
  static plumwick::GameState* GameState();
  static plumwick::States CurrentState();
  static void SetCurrentState(plumwick::States state);
  static plumwick::UserPref* UserPref();
  static plumwick::Config* Config();
  static plumwick::Analytics* Analytics();
  static void SetAnalytics(plumwick::Analytics* analytics);
  static plumwick::Advertising* Advertising();
  static plumwick::Localization* Localization();
  static plumwick::LogoRoot* LogoRoot();
  static plumwick::MenuRoot* MenuRoot();
  // The level host; nullptr while no game scene exists.
  static plumwick::SpaceRoot* SpaceRoot();
  static MusicManager* Music();
  static SoundManager* Sound();
  // The developer console, when the start scene has the debug overlay.
  static plumwick::ConsoleController* Console();

  // The only write path for the scene-bound slots.
  struct Set {
    static void Manager(GameManager* manager);
    static void LogoRoot(plumwick::LogoRoot* root);
    static void MenuRoot(plumwick::MenuRoot* root);
    static void SpaceRoot(plumwick::SpaceRoot* root);
    static void Music(MusicManager* music);
    static void Sound(SoundManager* sound);
  };

  // Creates the services; a second call throws "Game repository already initialized!".
  static void Init();
  static void Update(float deltaTime);
  static void Destroy();
  // Plays a clip once, unpositioned, on a new object "Sound" that removes itself when the clip has
  // played; nullptr for a missing clip.
  static engine::SceneObject* Play2dSound(const engine::Ref<engine::AudioClip>& clip, float volume = 1.0f);

  // Forgets every service, as a new process would start (tests only).
  static void ResetForTests();
  // Makes the save-data owner alone, for tests of the services that stand on it.
  static plumwick::UserPref* UserPrefForTests();
};

}  // namespace plumwick
