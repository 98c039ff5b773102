// Autoplayer: plays the current level the way a child would, only through the touch queue a
// touch screen fills. It drags every puzzle piece from its slot to its place, then at each stage
// touches an awake controller (the strategy registered for its type says how, AutoplayStrategy.h)
// until the stage advances, and ends on the final panel by pressing continue. Back in the menu it
// asks the application to quit. It reads the scene only to decide where to touch.
//
// Notes
// - It is an engine system: after every frame it looks at the scene and queues the finger events
//   of its current gesture, which the touch list applies at the start of the next frame.
// - A level that does not finish in time fails loudly: an error line naming the level, the stage
//   and the controller (or the puzzle slot), Failed() true, and a quit request. The app turns
//   that into a non-zero exit status.
// - Limits count game time (a fixed frame time makes a run repeatable).
// - Its touches go into the touch queue, or to the settings' `touch` sink (the app pushes them
//   into the platform's own event queue, so that they cross every layer a real touch crosses).
// - Chaos first (`chaosFrames` > 0): once the level is there, a monkey of `chaosSeed` plays that
//   many frames of it — several fingers, fast taps, drags dropped anywhere — and now and then the
//   autoplayer pauses and resumes the game. The monkey never presses the pause button itself, nor
//   back twice within its window, nor anything of the final panel, so it never leaves the level.
//   Then every finger lifts and the autoplayer must finish the level; a failure then names the
//   seed, the frames and the command that replays it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/Input.h"
#include "engine/platform/MonkeyTouches.h"
#include "game/devtools/AutoplayStrategy.h"

namespace plumwick {

class ActionControllerBase;
class DragPuzzleItem;

class Autoplayer : public engine::EngineSystem, public AutoplayView {
 public:
  struct Settings {
    float stageTimeLimit = 90.0f;   // seconds of game time for one stage (or the whole puzzle)
    float levelTimeLimit = 600.0f;  // seconds of game time from the first frame to the menu
    bool quitWhenDone = true;       // ask the application to quit when done or failed
    std::function<void(const engine::FingerEvent&)> touch;  // where touches go; the touch queue when empty
    uint32_t chaosSeed = 0;
    int chaosFrames = 0;            // frames of the monkey's chaos before the autoplayer plays
  };

  enum class Phase { WaitForLevel, Chaos, Puzzle, Stages, Final, Leaving, Done, Failed };

  // Adds an autoplayer to the current engine (which owns it) and returns it.
  static Autoplayer* Install(Settings settings);
  static Autoplayer* Install() { return Install(Settings{}); }
  // The installed autoplayer of the current engine, or nullptr.
  static Autoplayer* Current();

  explicit Autoplayer(Settings settings);
  ~Autoplayer() override;

  Phase CurrentPhase() const { return _phase; }
  bool Finished() const { return _phase == Phase::Done; }
  bool Failed() const { return _phase == Phase::Failed; }
  const std::string& FailureText() const { return _failure; }
  int PiecesDragged() const { return _piecesDragged; }
  int ControllersTouched() const { return _controllersTouched; }

  void EndFrame() override;

  // AutoplayView.
  engine::Camera* ActiveCamera() const override;
  engine::Vector2 ScreenOf(engine::Vector3 world) const override;
  engine::Vector3 WorldCentreOf(const engine::SceneObject& object) const override;
  engine::Vector2 ScreenCentreOf(const engine::SceneObject& object) const override;
  bool OnScreen(engine::Vector2 screen) const override;
  engine::Vector2 ScreenSize() const override;

 private:
  // Queues the next steps of the gesture that is being played; true while it still runs.
  bool PlayGesture();
  void StartGesture(Gesture gesture);
  void StepWaitForLevel();
  void StartChaos(int frames, const char* where);
  // Taps resume when the game is paused; true then.
  bool ResumeIfPaused();
  void StepChaos();
  void EndChaos();
  // Whether the monkey may put a finger down at a screen point.
  bool ChaosMayPress(engine::Vector2 screen);
  // Hands one finger event on, to the touch queue or to the sink.
  void Touch(const engine::FingerEvent& event) const;
  void StepPuzzle();
  void StepStages();
  void StepFinal();
  void StepLeaving();
  void EnterPhase(Phase phase);
  void Fail(const std::string& where);
  void Finish();
  // The centre of an interface element, in screen pixels.
  engine::Vector2 InterfaceScreenCentre(const engine::SceneObject& element) const;
  std::vector<ActionControllerBase*> AwakeControllers() const;
  std::string LevelText() const;

  Settings _settings;
  Phase _phase = Phase::WaitForLevel;
  std::string _failure;
  double _phaseStart = 0;
  double _stageStart = 0;
  int32_t _stage = -1;
  int32_t _level = 0;

  // The gesture being played.
  Gesture _gesture;
  size_t _nextStep = 0;
  int _waitFrames = 0;
  bool _settling = false;

  // What the current gesture is aimed at.
  engine::Ref<DragPuzzleItem> _slot;
  engine::Ref<ActionControllerBase> _controller;
  std::string _controllerText;
  size_t _tryIndex = 0;
  int _piecesBefore = 0;
  int _piecesDragged = 0;
  int _controllersTouched = 0;
  int _finalFrames = 0;
  bool _animalTapped = false;
  double _listenUntil = 0;  // game time when the tapped animal's call and name are over

  // The chaos.
  std::unique_ptr<engine::MonkeyTouches> _monkey;
  int _chaosFramesLeft = 0;
  int _chaosUnused = 0;        // chaos frames not yet played
  int _pausedFrames = -1;      // frames left in a chaos pause; -1 while not paused by the chaos
  double _lastBackPress = -1e9;
  uint32_t _chaosRandom = 0;
  double _lastNow = -1;
  int _frozenFrames = 0;
};

}  // namespace plumwick
