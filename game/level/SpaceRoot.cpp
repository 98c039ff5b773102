#include "game/level/SpaceRoot.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiMethods.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/input/InputManager.h"
#include "game/level/IngameUI.h"
#include "game/level/Logic.h"
#include "game/level/PauseUI.h"
#include "game/level/Puzzle.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"

namespace plumwick {
namespace {

std::string LevelSceneName(int32_t level) { return "Level" + std::to_string(level); }

// The root object "Level" of the loaded scenes that is not yet part of the game scene.
engine::SceneObject* FindLevelRoot(const std::string& preferredScene) {
  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  if (engine::Scene* scene = scenes.GetSceneByName(preferredScene))
    for (engine::SceneObject* root : scene->GetRootObjects())
      if (root->Name() == "Level") return root;
  // Used when the named scene isn't loaded or has no such root. A level that was already taken
  // over isn't found again, because under its new parent it is no longer a root.
  for (int i = 0; i < scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : scenes.GetSceneAt(i)->GetRootObjects())
      if (root->Name() == "Level") return root;
  return nullptr;
}

// A missing camera, or one without an InputManager, is passed over, so callers needn't check
// first.
void SetInputManagerEnabled(engine::Camera* camera, bool enabled) {
  if (!camera) return;
  if (auto* input = camera->Owner().GetComponent<InputManager>()) input->SetEnabled(enabled);
}

}  // namespace

void SpaceRoot::Describe(engine::TypeDescription<SpaceRoot>& t) {
  t.Field("_mainCamera", &SpaceRoot::_mainCamera);
  t.Field("_puzzleCamera", &SpaceRoot::_puzzleCamera);
  t.Field("_puzzleBackCamera", &SpaceRoot::_puzzleBackCamera);
  t.Field("_uiCamera", &SpaceRoot::_uiCamera);
  t.Field("_levels", &SpaceRoot::_levels);
  t.Field("_ingameMenu", &SpaceRoot::_ingameMenu);
  t.Field("_pauseMenu", &SpaceRoot::_pauseMenu);
  t.Field("_logic", &SpaceRoot::_logic);
  t.Field("_puzzle", &SpaceRoot::_puzzle);
  t.Field("_finalAnimalPosition", &SpaceRoot::_finalAnimalPosition);
  t.Field("_finalBackground", &SpaceRoot::_finalBackground);
}

void SpaceRoot::OnCreate() {
  Game::Set::SpaceRoot(this);
  // Gives the first camera change a previous view to switch off.
  _activeCamera = _mainCamera;
}

// Starting and unpausing share one path: it shows the in-game interface, hides the pause menu,
// installs the common interaction and sets the time scale to 1.
void SpaceRoot::OnEnable() { UnPause(); }

void SpaceRoot::OnStart() { Game::SetCurrentState(States::Game); }

void SpaceRoot::OnUpdate() {
  if (_interaction) _interaction->Update();
}

void SpaceRoot::OnDestroy() {
  // The entry is cleared only while it still points here, so a successor that has already
  // registered itself stays in place.
  if (Game::SpaceRoot() == this) Game::Set::SpaceRoot(nullptr);
  if (_interaction) _interaction->Deactive();
  _interaction.reset();
}

void SpaceRoot::SetInteraction(std::unique_ptr<InputInteraction> interaction) {
  // The old interaction is told to stop while it still exists, since the assignment below destroys
  // it. The new one must not be null, because it is activated without a check.
  if (_interaction) _interaction->Deactive();
  _interaction = std::move(interaction);
  _interaction->Active();
}

engine::Routine SpaceRoot::SetLevel(int32_t level) {
  _currentLevel = level;
  if (Analytics* analytics = Game::Analytics())
    analytics->LogEvent("Game", "Start Level + " + std::to_string(level), "", 0);
  co_await Game::Manager()->AddScene(LevelSceneName(level), [this](const std::string& scene) { TakeOverLevel(scene); });
  if (_curLevel) {
    // Behind the loading screen, frames go on while the pictures decode: the puzzle freezes the
    // picture into a texture (every pixel of it), or the picture is played at once.
    _pictureFrames = 0;
    std::vector<engine::Camera*> levelCamera{Camera()};
    co_await PicturesDecoded(std::move(levelCamera), !Game::UserPref()->Data().skipPuzzle);
    StartLevel();
    // Then the puzzle's pieces and backdrop, before the screen lifts.
    co_await PicturesDecoded(engine::RenderSystem::PassesInDrawingOrder(), false);
  }
  if (!_curLevel) {
    // Nothing to play: the child goes back to the chooser rather than facing an empty screen.
    engine::Log::Error("[SpaceRoot] Level " + std::to_string(level) + " cannot be played: the scene \"" +
                       LevelSceneName(level) + "\" did not load or holds nothing; back to the menu");
    Game::States()->SetActiveState(std::make_shared<MenuState>(false));
    co_return;
  }
  if (plumwick::Advertising* ads = Game::Advertising()) ads->ShowAds();
}

engine::Routine SpaceRoot::PicturesDecoded(std::vector<engine::Camera*> cameras, bool intoRenderTexture) {
  engine::RenderSystem* render = engine::RenderSystem::Current();
  if (!render) co_return;
  std::shared_ptr<engine::BackgroundDecode> decode = render->DecodeInBackground(cameras, intoRenderTexture);
  engine::GpuDevice& device = render->Device();
  const auto upload = [&device](engine::Texture& t) { t.GpuTextureFor(device); };
  if (!render->BackgroundDecoding()) {
    decode->HandOverAll(upload);
    co_return;
  }
  while (!decode->HandOver(upload)) {
    ++_pictureFrames;
    co_await engine::NextFrame();
  }
}

void SpaceRoot::OnSceneLoad(const std::string& scene) {
  TakeOverLevel(scene);
  if (_curLevel) StartLevel();
}

void SpaceRoot::TakeOverLevel(const std::string& scene) {
  engine::SceneObject* root = FindLevelRoot(scene);
  if (!root) {
    // A level scene without its root "Level": its own roots are gathered under one, so that the
    // picture can still be played.
    engine::Scene* loaded = engine::Engine::Current().Scenes().GetSceneByName(scene);
    std::vector<engine::SceneObject*> roots = loaded ? loaded->GetRootObjects() : std::vector<engine::SceneObject*>{};
    if (roots.empty()) return;
    engine::Log::Error("[SpaceRoot] Level " + std::to_string(_currentLevel) + ": the scene \"" + scene +
                       "\" has no root object \"Level\"; its " + std::to_string(roots.size()) +
                       " root objects are played as the level");
    root = engine::SceneObject::Create("Level");
    for (engine::SceneObject* other : roots) other->GetTransform().SetParent(&root->GetTransform(), true);
  }
  _curLevel = &root->GetTransform();
  _curLevel->SetParent(_levels.Get(), false);
  _curLevel->SetLocalPosition({0, 0, 0});
  Game::Manager()->UnloadScene(scene);
}

void SpaceRoot::StartLevel() {
  if (Game::UserPref()->Data().skipPuzzle) {
    HidePuzzleElements(true);
    _logic->Init();
  } else {
    _puzzle->Init();
  }
}

void SpaceRoot::FinishPuzzle() {
  // The level was hidden for the puzzle; it is shown again and its first stage applied before the
  // puzzle's cameras are switched off.
  _puzzle->UnFreezeScreen();
  _logic->Init();
  HidePuzzleElements(false);
}

void SpaceRoot::HidePuzzleElements(bool immediate) {
  if (_puzzleCamera) _puzzleCamera->Owner().SetActive(false);
  if (_puzzleBackCamera) _puzzleBackCamera->Owner().SetActive(false);
  if (_ingameMenu) _ingameMenu->HidePanel(immediate);
}

void SpaceRoot::ShowFinal(const std::string& animalName, const engine::Ref<engine::AudioClip>& animalSound) {
  // Progress is saved before the final panel opens, so it is kept however the child leaves that
  // panel.
  Game::UserPref()->Data().SetLevelPassed(_currentLevel);
  Game::UserPref()->Save();
  if (_finalBackground) _finalBackground->Owner().SetActive(true);
  _ingameMenu->ShowFinal(animalName, animalSound);
}

void SpaceRoot::ChangeActiveCamera(engine::Camera* camera, bool disablePrev) {
  // Null stands for the main camera.
  if (!camera) camera = _mainCamera.Get();
  if (engine::Camera* previous = _activeCamera.Get()) {
    SetInputManagerEnabled(previous, false);
    // With disablePrev false the old camera keeps drawing but no longer takes input.
    previous->Owner().SetActive(!disablePrev);
  }
  _activeCamera = camera;
  SetInputManagerEnabled(camera, true);
  // The new camera is switched on after the old one is switched off, so choosing the camera that
  // is already active still ends with it on and taking input.
  if (camera) camera->Owner().SetActive(true);
}

void SpaceRoot::Pause() {
  if (GameState* state = Game::GameState()) state->SetPaused(true);
  if (_ingameMenu) _ingameMenu->Owner().SetActive(false);
  if (_pauseMenu) _pauseMenu->Owner().SetActive(true);
  // The empty interaction replaces the common one for the length of the pause; UnPause installs a
  // fresh common one.
  SetInteraction(std::make_unique<EmptyInteraction>());
  // Holds whatever counts game time, such as the hint timer, until UnPause or one of the pause
  // screen's buttons sets the scale back to 1.
  engine::Time::SetTimeScale(0);
}

void SpaceRoot::UnPause() {
  if (GameState* state = Game::GameState()) state->SetPaused(false);
  if (_ingameMenu) _ingameMenu->Owner().SetActive(true);
  if (_pauseMenu) _pauseMenu->Owner().SetActive(false);
  SetInteraction(std::make_unique<CommonInteraction>());
  engine::Time::SetTimeScale(1);
}

void SpaceRoot::FinishLevel() {
  Game::States()->SetActiveState(std::make_shared<MenuState>(false));
  if (_finishLogged) return;  // a second tap on the way out is the same finish
  _finishLogged = true;
  if (Analytics* analytics = Game::Analytics())
    analytics->LogEvent("Game", "Finish Level + " + std::to_string(_currentLevel), "", 0);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::SpaceRoot, "SpaceRoot")
ENGINE_REGISTER_UI_METHOD(plumwick::SpaceRoot, "Pause", &plumwick::SpaceRoot::Pause)
ENGINE_REGISTER_UI_METHOD(plumwick::SpaceRoot, "FinishLevel", &plumwick::SpaceRoot::FinishLevel)
