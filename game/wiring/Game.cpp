#include "game/frame/Game.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Localization.h"
#include "game/frame/LogoRoot.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/devtools/ConsoleController.h"
#include "game/devtools/OverlayControllerComponent.h"
#include "game/level/GiftManager.h"
#include "game/level/SpaceRoot.h"
#include "game/menus/MenuRoot.h"
#include "game/presentation/SelfDestroy.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"

namespace plumwick {
namespace {

struct Services {
  std::string lastError;
  engine::Ref<GameManager> gameManager;
  engine::Ref<plumwick::LogoRoot> logoRoot;
  engine::Ref<plumwick::MenuRoot> menuRoot;
  engine::Ref<plumwick::SpaceRoot> spaceRoot;
  engine::Ref<MusicManager> music;
  engine::Ref<SoundManager> sound;
  engine::Ref<plumwick::ConsoleController> console;
  plumwick::States currentState = plumwick::States::Initializing;
  std::unique_ptr<EventSystem::EventManager> events;
  std::unique_ptr<StateManager> states;
  std::unique_ptr<plumwick::UserPref> userPref;
  std::unique_ptr<plumwick::Config> config;
  engine::Ref<plumwick::Analytics> analytics;
  std::unique_ptr<plumwick::Advertising> advertising;
  std::unique_ptr<plumwick::Localization> localization;
};

Services& S() {
  static Services services;
  return services;
}

}  // namespace

bool Game::Initialized() { return S().states != nullptr; }
const std::string& Game::LastError() { return S().lastError; }
void Game::SetLastError(std::string error) { S().lastError = std::move(error); }

GameManager* Game::Manager() { return S().gameManager.Get(); }
EventSystem::EventManager* Game::Events() { return S().events.get(); }
StateManager* Game::States() { return S().states.get(); }
plumwick::MenuState* Game::MenuState() { return S().states ? S().states->MenuState() : nullptr; }
plumwick::GameState* Game::GameState() { return S().states ? S().states->GameState() : nullptr; }
plumwick::States Game::CurrentState() { return S().currentState; }
void Game::SetCurrentState(plumwick::States state) { S().currentState = state; }
plumwick::UserPref* Game::UserPref() { return S().userPref.get(); }
plumwick::Config* Game::Config() { return S().config.get(); }
plumwick::Analytics* Game::Analytics() { return S().analytics.Get(); }
void Game::SetAnalytics(plumwick::Analytics* analytics) { S().analytics = analytics; }
plumwick::Advertising* Game::Advertising() { return S().advertising.get(); }
plumwick::Localization* Game::Localization() { return S().localization.get(); }
plumwick::LogoRoot* Game::LogoRoot() { return S().logoRoot.Get(); }
plumwick::MenuRoot* Game::MenuRoot() { return S().menuRoot.Get(); }
plumwick::SpaceRoot* Game::SpaceRoot() { return S().spaceRoot.Get(); }
MusicManager* Game::Music() { return S().music.Get(); }
SoundManager* Game::Sound() { return S().sound.Get(); }
plumwick::ConsoleController* Game::Console() { return S().console.Get(); }

void Game::Set::Manager(GameManager* manager) { S().gameManager = manager; }
void Game::Set::LogoRoot(plumwick::LogoRoot* root) { S().logoRoot = root; }
void Game::Set::MenuRoot(plumwick::MenuRoot* root) { S().menuRoot = root; }
void Game::Set::SpaceRoot(plumwick::SpaceRoot* root) { S().spaceRoot = root; }
void Game::Set::Music(MusicManager* music) { S().music = music; }
void Game::Set::Sound(SoundManager* sound) { S().sound = sound; }

void Game::Init() {
  Services& s = S();
  if (Initialized()) throw std::logic_error("Game repository already initialized!");
  if (auto* overlay = engine::FindObjectOfType<OverlayControllerComponent>()) {
    s.console = overlay->GetConsoleController();
    if (s.console) s.console->InitConsole();
  }
  s.analytics = engine::FindObjectOfType<plumwick::Analytics>();
  GiftManager* gifts = Singleton<GiftManager>::Instance();
  if (gifts) gifts->Init();
  s.events = std::make_unique<EventSystem::EventManager>();
  s.states = std::make_unique<StateManager>();
  s.states->Init();
  s.userPref = std::make_unique<plumwick::UserPref>();
  s.userPref->Init();
  s.config = std::make_unique<plumwick::Config>();
  s.config->Init();
  s.advertising = std::make_unique<plumwick::Advertising>();
  s.advertising->SetAnalytics(s.analytics.Get());
  s.advertising->Init();
  s.localization = std::make_unique<plumwick::Localization>();
  s.localization->Init();
  // Counted up to the largest value the save file holds, and no further.
  int32_t& playCount = s.userPref->Data().playCount;
  if (playCount < std::numeric_limits<int32_t>::max()) ++playCount;
}

void Game::Update(float /*deltaTime*/) {
  if (S().states) S().states->Update();
}

void Game::Destroy() {}

engine::SceneObject* Game::Play2dSound(const engine::Ref<engine::AudioClip>& clip, float volume) {
  if (!clip) return nullptr;
  engine::SceneObject* object = engine::SceneObject::Create("Sound");
  auto* source = object->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
  object->AddComponent<SelfDestroy>()->timeToDestroy = clip->Length();
  return object;
}

plumwick::UserPref* Game::UserPrefForTests() {
  if (!S().userPref) S().userPref = std::make_unique<plumwick::UserPref>();
  return S().userPref.get();
}

void Game::ResetForTests() {
  S() = Services();
  Singleton<GiftManager>::ResetForTests();
}

}  // namespace plumwick
