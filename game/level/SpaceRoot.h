// SpaceRoot: the root of the game scene, the host of one level. It owns the scene's cameras,
// brings the level's own scene ("Level" + number) into the levels container, starts the level with
// the puzzle or straight with the living picture, hands over from the finished puzzle to the stage
// logic, switches the active camera, pauses and resumes, records the level as passed when the
// animal is shown, and leads back to the menu. It owns the current interaction mode and drives it
// every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/input/InputInteraction.h"

namespace plumwick {

class IngameUI;
class PauseUI;
class Logic;
class Puzzle;

class SpaceRoot : public engine::Component {
 public:
  plumwick::Logic* Logic() const { return _logic.Get(); }
  plumwick::Puzzle* Puzzle() const { return _puzzle.Get(); }
  IngameUI* IngameMenu() const { return _ingameMenu.Get(); }
  PauseUI* PauseMenu() const { return _pauseMenu.Get(); }
  engine::Camera* MainCamera() const { return _mainCamera.Get(); }
  // The active camera.
  engine::Camera* Camera() const { return _activeCamera.Get(); }
  engine::Camera* PuzzleCamera() const { return _puzzleCamera.Get(); }
  engine::Camera* PuzzleBackCamera() const { return _puzzleBackCamera.Get(); }
  engine::Camera* UICamera() const { return _uiCamera.Get(); }
  // The root of the loaded level; nullptr until its scene has been taken over.
  engine::Transform* Level() const { return _curLevel.Get(); }
  engine::Transform* AnimalPosition() const { return _finalAnimalPosition.Get(); }
  int32_t CurrentLevel() const { return _currentLevel; }

  InputInteraction* Interaction() const { return _interaction.get(); }
  // Deactivates the current mode, if any, and activates `interaction` (which must not be empty).
  void SetInteraction(std::unique_ptr<InputInteraction> interaction);

  // Loads and starts level `level`; the game state runs it behind the loading screen.
  engine::Routine SetLevel(int32_t level);
  // The level's scene has loaded: takes its root "Level" over and starts the puzzle or the picture.
  void OnSceneLoad(const std::string& scene);
  // The frames SetLevel waits behind the loading screen while the pictures decode; set when they start.
  int PictureFrames() const { return _pictureFrames; }
  // The last piece is in place: the picture comes alive.
  void FinishPuzzle();
  void HidePuzzleElements(bool immediate);
  // The animal is revealed: the level is recorded as passed and the final panel names it.
  void ShowFinal(const std::string& animalName, const engine::Ref<engine::AudioClip>& animalSound);
  // Makes `camera` (or the main camera for nullptr) the active one; the previous one stops taking
  // input and, with disablePrev, stops rendering.
  void ChangeActiveCamera(engine::Camera* camera, bool disablePrev);
  void Pause();
  void UnPause();
  // Leaves the level for the menu.
  void FinishLevel();

  static void Describe(engine::TypeDescription<SpaceRoot>& t);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // OnSceneLoad's two halves: SetLevel decodes the level's pictures between them.
  void TakeOverLevel(const std::string& scene);
  void StartLevel();
  // Waits frame by frame while the pictures `cameras` are about to show decode on worker threads,
  // sending a few to the GPU each frame.
  engine::Routine PicturesDecoded(std::vector<engine::Camera*> cameras, bool intoRenderTexture);
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::Camera> _puzzleCamera;
  engine::Ref<engine::Camera> _puzzleBackCamera;
  engine::Ref<engine::Camera> _uiCamera;
  engine::Ref<engine::Transform> _levels;
  engine::Ref<IngameUI> _ingameMenu;
  engine::Ref<PauseUI> _pauseMenu;
  engine::Ref<plumwick::Logic> _logic;
  engine::Ref<plumwick::Puzzle> _puzzle;
  engine::Ref<engine::Transform> _finalAnimalPosition;
  engine::Ref<engine::Transform> _finalBackground;
  std::unique_ptr<InputInteraction> _interaction;
  int32_t _currentLevel = 0;
  bool _finishLogged = false;  // FinishLevel logged this level's finish
  int _pictureFrames = 0;
  engine::Ref<engine::Transform> _curLevel;
  engine::Ref<engine::Camera> _activeCamera;
};

}  // namespace plumwick
