#include "game/devtools/Autoplayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateManager.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/DragPuzzleItem.h"
#include "game/level/IngameUI.h"
#include "game/level/PauseUI.h"
#include "game/level/Logic.h"
#include "game/level/Puzzle.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {
namespace {

// Set by the constructor; the destructor clears it only if it still points to itself, so a newer
// autoplayer stays current when an older one goes.
Autoplayer* g_current = nullptr;

// How long the autoplayer looks at a new puzzle, and at the revealed animal, before it acts.
constexpr double kLookSeconds = 1.0;
constexpr double kAnimalSeconds = 2.0;
// Frames without any game time passing before a run counts as stuck.
constexpr int kFrozenFrames = 3000;

double Now() { return engine::Engine::Current().GameTime(); }

std::string PointText(engine::Vector2 p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", p.x, p.y);
  return buffer;
}

void Say(const std::string& text) { engine::Log::Info("[Autoplayer] " + text); }

// No scene is being loaded and no advert covers the game. (The puzzle's fade screen stays the
// preloader controller's active screen until the next scene change, so only the loading
// screen's own phase waits for the controller to have none.)
bool SceneSettled() {
  GameManager* manager = Game::Manager();
  if (!manager || manager->IsSceneLoading()) return false;
  return !engine::Input::Blocked();
}

// A manager without a preloader counts as gone, but a missing manager does not, since the game is
// then not up yet.
bool LoadingScreenGone() {
  GameManager* manager = Game::Manager();
  return manager && (!manager->Preloader() || !manager->Preloader()->ActivePreloader());
}

engine::SceneObject* FindChild(engine::Transform* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Transform* found = parent->Find(name);
  return found ? &found->Owner() : nullptr;
}

}  // namespace

Autoplayer* Autoplayer::Install(Settings settings) {
  auto owned = std::make_unique<Autoplayer>(settings);
  // Taken before the move, which leaves `owned` empty. The engine owns the object, so the returned
  // pointer lasts only as long as the engine keeps it.
  Autoplayer* raw = owned.get();
  engine::Engine::Current().AdoptSystem(std::move(owned));
  return raw;
}

Autoplayer* Autoplayer::Current() { return g_current; }

Autoplayer::Autoplayer(Settings settings) : _settings(settings), _chaosUnused(std::max(0, settings.chaosFrames)) {
  g_current = this;
  Say(std::string("on: plays the level through ") +
      (_settings.touch ? "the platform's own touch events" : "the touch queue") +
      (_settings.chaosFrames > 0 ? ", after " + std::to_string(_settings.chaosFrames) +
                                       " frames of the monkey's chaos of seed " + std::to_string(_settings.chaosSeed)
                                 : std::string()));
}

Autoplayer::~Autoplayer() {
  if (g_current == this) g_current = nullptr;
}

std::string Autoplayer::LevelText() const { return "level " + std::to_string(_level); }

// Restarts both clocks, so time spent in the last phase does not count against the new one. The
// gesture is left alone and plays on across the change.
void Autoplayer::EnterPhase(Phase phase) {
  _phase = phase;
  _phaseStart = Now();
  _stageStart = _phaseStart;
}

void Autoplayer::Fail(const std::string& where) {
  _failure = "[Autoplayer] FAILED: " + LevelText() + " cannot be finished: " + where;
  if (_settings.chaosFrames > 0)
    _failure += " (after the monkey's chaos of seed " + std::to_string(_settings.chaosSeed) + ", " +
                std::to_string(_settings.chaosFrames) + " frames; replay: --level " + std::to_string(_level) +
                " --monkey " + std::to_string(_settings.chaosSeed) + " --monkey-frames " +
                std::to_string(_settings.chaosFrames) + " --autoplay" + (_settings.touch ? "=platform" : "") + ")";
  engine::Log::Error(_failure);
  _phase = Phase::Failed;
  if (_settings.quitWhenDone) engine::Application::Quit();
}

void Autoplayer::Finish() {
  Say(LevelText() + " finished: " + std::to_string(_piecesDragged) + " pieces dragged, " +
      std::to_string(_controllersTouched) + " touches on controllers, back in the menu");
  _phase = Phase::Done;
  if (_settings.quitWhenDone) engine::Application::Quit();
}

// Queues nothing itself. The callers call PlayGesture straight after, so that the first step goes
// out in the same frame.
void Autoplayer::StartGesture(Gesture gesture) {
  _gesture = std::move(gesture);
  _nextStep = 0;
  _waitFrames = 0;
  _settling = false;
}

bool Autoplayer::PlayGesture() {
  if (_waitFrames > 0) {
    --_waitFrames;
    return true;
  }
  if (_nextStep < _gesture.steps.size()) {
    const TouchStep& step = _gesture.steps[_nextStep++];
    Touch({0, step.screen, step.action});
    _waitFrames = std::max(0, step.framesAfter - 1);
    return true;
  }
  if (!_settling) {
    // Every step is queued: watch for the effect for a while.
    _settling = true;
    _waitFrames = _gesture.settleFrames;
    return _waitFrames > 0;
  }
  return false;
}

void Autoplayer::EndFrame() {
  if (_phase == Phase::Done || _phase == Phase::Failed) return;
  if (Now() > _settings.levelTimeLimit) {
    Fail("no way back to the menu within " + std::to_string(static_cast<int>(_settings.levelTimeLimit)) + " s");
    return;
  }
  // The limits count game time: a game left paused would wait for good without this.
  _frozenFrames = Now() == _lastNow ? _frozenFrames + 1 : 0;
  _lastNow = Now();
  if (_frozenFrames > kFrozenFrames) {
    const std::string stage = _phase == Phase::Stages ? "stage " + std::to_string(_stage) : std::string("stage puzzle");
    Fail(stage + ", the game time stood still for " + std::to_string(kFrozenFrames) + " frames (left paused?)");
    return;
  }
  switch (_phase) {
    case Phase::WaitForLevel: StepWaitForLevel(); break;
    case Phase::Chaos: StepChaos(); break;
    case Phase::Puzzle: StepPuzzle(); break;
    case Phase::Stages: StepStages(); break;
    case Phase::Final: StepFinal(); break;
    case Phase::Leaving: StepLeaving(); break;
    default: break;
  }
}

void Autoplayer::Touch(const engine::FingerEvent& event) const {
  if (_settings.touch) _settings.touch(event);
  else engine::Input::Queue(event);
}

void Autoplayer::StepWaitForLevel() {
  if (PlayGesture()) return;
  SpaceRoot* root = Game::SpaceRoot();
  if (!root || !root->Level() || !SceneSettled() || !LoadingScreenGone()) return;
  _level = root->CurrentLevel();
  if (_settings.chaosFrames > 0 && !_monkey && _chaosUnused == _settings.chaosFrames) {
    // Half the chaos in the puzzle, the rest in the living picture.
    plumwick::Puzzle* dealt = root->Puzzle();
    const bool puzzle = dealt && dealt->ItemToPlace() > 0;
    StartChaos(puzzle ? _settings.chaosFrames / 2 : _settings.chaosFrames, puzzle ? "puzzle" : "picture");
    return;
  }
  if (ResumeIfPaused()) return;
  plumwick::Puzzle* puzzle = root->Puzzle();
  if (puzzle && puzzle->ItemToPlace() > 0) {
    Say(LevelText() + ": the puzzle is dealt, " + std::to_string(puzzle->ItemToPlace()) + " pieces");
    EnterPhase(Phase::Puzzle);
  } else {
    Say(LevelText() + ": no puzzle, the living picture starts");
    EnterPhase(Phase::Stages);
  }
}

bool Autoplayer::ChaosMayPress(engine::Vector2 screen) {
  engine::SceneObject* hit = engine::PointerEventSystem::RaycastAll(screen);
  for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    const std::string& name = t->Owner().Name();
    // Pauses are the chaos's own; the final panel's buttons leave the level.
    if (name == "PauseButton" || name == "Final" || name == "PauseCanvas") return false;
    if (name == "BackButton") {
      // Once, never twice within the window in which a second press leaves.
      if (Now() - _lastBackPress < IngameUI::kBackWindow + 1) return false;
      _lastBackPress = Now();
      return true;
    }
  }
  return true;
}

bool Autoplayer::ResumeIfPaused() {
  SpaceRoot* root = Game::SpaceRoot();
  PauseUI* pause = root ? root->PauseMenu() : nullptr;
  if (!pause || !pause->Owner().ActiveInHierarchy()) return false;
  // Left paused (a resume after the chaos did not take): resume first, as a child would.
  if (engine::SceneObject* resume = FindChild(&pause->GetTransform(), "ResumeButton")) {
    Say("resume the paused game");
    Gesture tap = Gesture::Tap(InterfaceScreenCentre(*resume));
    tap.settleFrames = 10;
    StartGesture(std::move(tap));
    PlayGesture();
  }
  return true;
}

void Autoplayer::StartChaos(int frames, const char* where) {
  Say(LevelText() + ": the monkey's chaos of seed " + std::to_string(_settings.chaosSeed) + " in the " + where +
      " for " + std::to_string(frames) + " frames");
  if (!_monkey)
    _monkey = std::make_unique<engine::MonkeyTouches>(
        _settings.chaosSeed, [this](const engine::FingerEvent& e) { Touch(e); },
        [this](engine::Vector2 p) { return ChaosMayPress(p); });
  if (_chaosRandom == 0) _chaosRandom = _settings.chaosSeed * 2654435761u + 1;
  _chaosFramesLeft = frames;
  _chaosUnused -= frames;
  EnterPhase(Phase::Chaos);
}

void Autoplayer::StepChaos() {
  SpaceRoot* root = Game::SpaceRoot();
  if (!root || !root->Level()) return Fail("the game scene went away during the monkey's chaos");
  IngameUI* ui = root->IngameMenu();
  const bool finalUp = ui && ui->Final() && ui->Final()->Owner().ActiveInHierarchy();
  if (--_chaosFramesLeft <= 0 || finalUp) return EndChaos();
  if (PlayGesture()) return;  // a pause or a resume tap under way
  auto chance = [this](uint32_t oneIn) {
    _chaosRandom = _chaosRandom * 1664525u + 1013904223u;
    return (_chaosRandom >> 8) % oneIn == 0;
  };
  PauseUI* pause = root->PauseMenu();
  if (_pausedFrames >= 0) {
    if (_pausedFrames-- > 0) return;
    _pausedFrames = -1;
    if (engine::SceneObject* resume = pause ? FindChild(&pause->GetTransform(), "ResumeButton") : nullptr;
        resume && pause->Owner().ActiveInHierarchy()) {
      Say("chaos: resume");
      StartGesture(Gesture::Tap(InterfaceScreenCentre(*resume)));
      PlayGesture();
    }
    return;
  }
  // Quick hands on the puzzle: a piece flicked from its slot in a few frames, onto its place or
  // anywhere, often just after another one (what random touches alone almost never do).
  if (plumwick::Puzzle* puzzle = root->Puzzle(); puzzle && puzzle->ItemToPlace() > 0 && _monkey->FingersDown() == 0 &&
                                                  chance(6)) {
    std::vector<DragPuzzleItem*> slots;
    for (const engine::Ref<DragPuzzleItem>& slot : puzzle->ActivePuzzleButtons())
      if (slot && slot->GetDragged() && slot->Owner().ActiveInHierarchy()) slots.push_back(slot.Get());
    if (!slots.empty()) {
      DragPuzzleItem* slot = slots[(_chaosRandom >> 4) % slots.size()];
      const engine::Vector2 size = ScreenSize();
      const engine::Vector2 to = chance(2) ? ScreenOf(slot->DragTarget())
                                           : engine::Vector2{static_cast<float>((_chaosRandom >> 6) % 1000) / 1000 * size.x,
                                                             static_cast<float>((_chaosRandom >> 16) % 1000) / 1000 * size.y};
      Gesture flick = Gesture::Drag(InterfaceScreenCentre(slot->Owner()), to, 2 + static_cast<int>((_chaosRandom >> 3) % 5));
      flick.settleFrames = 0;
      StartGesture(std::move(flick));
      PlayGesture();
      return;
    }
  }
  if (_monkey->FingersDown() == 0 && ui && chance(300))
    if (engine::SceneObject* button = FindChild(&ui->GetTransform(), "PauseButton");
        button && button->ActiveInHierarchy()) {
      Say("chaos: pause");
      StartGesture(Gesture::Tap(InterfaceScreenCentre(*button)));
      PlayGesture();
      _pausedFrames = 20 + static_cast<int>((_chaosRandom >> 4) % 60);
      return;
    }
  _monkey->Step(engine::Screen::Width(), engine::Screen::Height());
}

void Autoplayer::EndChaos() {
  if (_monkey) {
    _monkey->LiftAll();
    Say("chaos over after " + std::to_string(_monkey->EventsQueued()) + " finger events; the autoplayer takes over");
  }
  _pausedFrames = -1;
  // A pause or resume tap cut short still lifts its finger.
  if (_nextStep > 0 && _nextStep < _gesture.steps.size() && _gesture.steps.back().action == engine::FingerAction::Up)
    Touch({0, _gesture.steps.back().screen, engine::FingerAction::Up});
  _gesture = Gesture{};
  // A frame for the lifts to land before anything else touches.
  Gesture wait = Gesture::Wait(2);
  StartGesture(std::move(wait));
  SpaceRoot* root = Game::SpaceRoot();
  plumwick::Puzzle* puzzle = root ? root->Puzzle() : nullptr;
  if (puzzle && puzzle->ItemToPlace() > 0) EnterPhase(Phase::WaitForLevel);
  // The chaos laid the last piece itself: the puzzle phase waits for the picture, which gets the
  // rest of the chaos.
  else if (_chaosUnused > 0) EnterPhase(Phase::Puzzle);
  else EnterPhase(Phase::Stages);
}

void Autoplayer::StepPuzzle() {
  SpaceRoot* root = Game::SpaceRoot();
  if (!root) return Fail("the game scene went away during the puzzle");
  plumwick::Puzzle* puzzle = root->Puzzle();
  if (PlayGesture()) {
    // A piece that has landed ends the watching early (the others then move up the panel).
    if (_settling && puzzle && puzzle->ItemToPlace() < _piecesBefore) _waitFrames = 0;
    return;
  }
  // Left paused by the chaos, the puzzle's finish would wait for good.
  if (_settings.chaosFrames > 0 && ResumeIfPaused()) return;
  if (!puzzle || puzzle->ItemToPlace() <= 0) {
    // The last piece is in: the board hands over to the living picture after its finish.
    if (root->Logic() && (!root->PuzzleCamera() || !root->PuzzleCamera()->Owner().ActiveSelf())) {
      Say(LevelText() + ": the picture is assembled");
      if (_chaosUnused > 0) return StartChaos(_chaosUnused, "picture");
      EnterPhase(Phase::Stages);
    }
    return;
  }
  if (Now() - _stageStart > _settings.stageTimeLimit) {
    const std::string slot = _slot ? "slot " + std::to_string(_slot->Id()) : "no slot";
    return Fail("stage puzzle, " + std::to_string(puzzle->ItemToPlace()) + " pieces left, last tried " + slot);
  }
  // A child looks at the dealt puzzle for a moment before the first piece.
  if (!SceneSettled() || Now() - _phaseStart < kLookSeconds) return;
  for (const engine::Ref<DragPuzzleItem>& slot : puzzle->ActivePuzzleButtons()) {
    if (!slot || !slot->GetDragged() || slot->State() != DragPuzzleItem::ItemState::Stay) continue;
    const engine::Vector2 from = InterfaceScreenCentre(slot->Owner());
    const engine::Vector2 to = ScreenOf(slot->DragTarget());
    _slot = slot;
    _piecesBefore = puzzle->ItemToPlace();
    ++_piecesDragged;
    Say("drag the piece of slot " + std::to_string(slot->Id()) + " from " + PointText(from) + " to " + PointText(to));
    Gesture drag = Gesture::Drag(from, to, 24);
    drag.settleFrames = 60;
    StartGesture(std::move(drag));
    PlayGesture();
    return;
  }
  // Every piece left is flying: wait for it.
}

// Lists what can be touched right now: controllers of the current stage that are awake, not yet
// started, not permanent and active, and that their strategy agrees to play. The list is empty
// while the level has no logic.
std::vector<ActionControllerBase*> Autoplayer::AwakeControllers() const {
  std::vector<ActionControllerBase*> out;
  SpaceRoot* root = Game::SpaceRoot();
  plumwick::Logic* logic = root ? root->Logic() : nullptr;
  if (!logic) return out;
  for (ActionControllerBase* c : logic->Owner().GetComponentsInChildren<ActionControllerBase>(false)) {
    if (c->IsPermanent() || !c->IsAwake() || c->Started() || c->StageOrder() != logic->CurStageOrder()) continue;
    if (!c->Owner().ActiveInHierarchy()) continue;
    if (!AutoplayStrategies::Instance().For(c->TypeName()).CanPlay(*c, *this)) continue;
    out.push_back(c);
  }
  return out;
}

void Autoplayer::StepStages() {
  SpaceRoot* root = Game::SpaceRoot();
  if (!root) return Fail("the game scene went away during the living picture");
  plumwick::Logic* logic = root->Logic();
  IngameUI* ui = root->IngameMenu();
  if (ui && ui->Final() && ui->Final()->Owner().ActiveInHierarchy()) {
    Say(LevelText() + ": the final panel shows \"" + (ui->FinalText() ? ui->FinalText()->Text() : std::string()) + "\"");
    // A gesture cut short here still lifts its finger: a finger left down would swallow the next tap.
    if (_nextStep > 0 && _nextStep < _gesture.steps.size() && _gesture.steps.back().action == engine::FingerAction::Up)
      Touch({0, _gesture.steps.back().screen, engine::FingerAction::Up});
    _gesture = Gesture{};
    EnterPhase(Phase::Final);
    return;
  }
  if (!logic) return;
  if (logic->CurStageOrder() != _stage) {
    _stage = logic->CurStageOrder();
    _stageStart = Now();
    _tryIndex = 0;
    Say(LevelText() + ": stage " + std::to_string(_stage));
  }
  if (PlayGesture()) {
    // The touch took: the controller runs its actions (or is gone already).
    if (_settling && (!_controller || _controller->Started())) _waitFrames = 0;
    return;
  }
  if (_settings.chaosFrames > 0 && ResumeIfPaused()) return;
  if (Now() - _stageStart > _settings.stageTimeLimit) {
    return Fail("stage " + std::to_string(_stage) + ", controller " +
                (_controllerText.empty() ? std::string("(no awake controller to touch)") : _controllerText) +
                " did not advance within " + std::to_string(static_cast<int>(_settings.stageTimeLimit)) + " s");
  }
  if (!SceneSettled()) return;
  // A controller that runs its actions is left to finish them.
  if (_controller && _controller->Started()) return;
  std::vector<ActionControllerBase*> awake = AwakeControllers();
  if (awake.empty()) return;
  ActionControllerBase* target = awake[_tryIndex++ % awake.size()];
  _controller = target;
  _controllerText = "\"" + target->Owner().Name() + "\" (" + std::string(target->TypeName()) + ")";
  Gesture gesture = AutoplayStrategies::Instance().For(target->TypeName()).NextGesture(*target, *this);
  if (!gesture.Empty()) {
    ++_controllersTouched;
    Say("stage " + std::to_string(_stage) + ": play " + _controllerText + " at " + PointText(gesture.steps.front().screen));
  }
  StartGesture(std::move(gesture));
  PlayGesture();
}

void Autoplayer::StepFinal() {
  if (PlayGesture()) return;
  SpaceRoot* root = Game::SpaceRoot();
  IngameUI* ui = root ? root->IngameMenu() : nullptr;
  if (!ui || !ui->Final()) return Fail("the final panel went away");
  // Let the animal arrive and the child look at it first.
  if (Now() - _phaseStart < kAnimalSeconds) return;
  if (!SceneSettled()) return;
  if (!_animalTapped) {
    // Set before the button is looked up, so a panel without one goes straight on to the continue
    // button.
    _animalTapped = true;
    if (engine::SceneObject* animal = FindChild(ui->Final(), "AnimalButton")) {
      const engine::Vector2 at = InterfaceScreenCentre(*animal);
      Say("tap the animal at " + PointText(at));
      // A child listens to the call and the name before going on (a little more for the tap).
      _listenUntil = Now() + ui->AnimalVoiceSeconds() + 0.25;
      Gesture tap = Gesture::Tap(at);
      tap.settleFrames = 40;
      StartGesture(std::move(tap));
      PlayGesture();
      return;
    }
  }
  // Stays 0 when no animal was tapped, which lets continue follow at once. A tap at 100 s with a
  // voice of 2 s holds it back until 102.25 s.
  if (Now() < _listenUntil) return;
  engine::SceneObject* next = FindChild(ui->Final(), "ContinueButton");
  if (!next) return Fail("the final panel has no ContinueButton");
  const engine::Vector2 at = InterfaceScreenCentre(*next);
  Say("press continue at " + PointText(at));
  // Only the Down goes out in this frame; StepLeaving plays the rest of the tap.
  StartGesture(Gesture::Tap(at));
  PlayGesture();
  EnterPhase(Phase::Leaving);
}

void Autoplayer::StepLeaving() {
  if (PlayGesture()) return;
  StateManager* states = Game::States();
  // Tested before the time limit, so a menu reached in the very frame the limit passes still
  // counts as finished.
  if (states && states->IsMenuState() && Game::MenuRoot() && SceneSettled()) return Finish();
  if (Now() - _phaseStart > _settings.stageTimeLimit) Fail("stage final, continue did not lead back to the menu");
}

engine::Camera* Autoplayer::ActiveCamera() const {
  SpaceRoot* root = Game::SpaceRoot();
  return root ? root->Camera() : nullptr;
}

// Without a camera the world's x and y are passed on unchanged as pixels.
engine::Vector2 Autoplayer::ScreenOf(engine::Vector3 world) const {
  engine::Camera* camera = ActiveCamera();
  if (!camera) return {world.x, world.y};
  const engine::Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

engine::Vector3 Autoplayer::WorldCentreOf(const engine::SceneObject& object) const {
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
    const engine::Rect bounds = sprite->WorldBounds();
    // Bounds with neither width nor height show nothing to aim at, so the object's position is
    // used instead. One of the two is enough to be accepted.
    if (bounds.width > 0 || bounds.height > 0) return {bounds.center().x, bounds.center().y, 0};
  }
  const engine::Vector3 p = object.GetTransform().Position();
  return {p.x, p.y, 0};
}

engine::Vector2 Autoplayer::ScreenCentreOf(const engine::SceneObject& object) const {
  // The controller's own touch point goes first, so the default CanPlay tests the kind of point
  // that TapStrategy will tap.
  if (auto* c = object.GetComponent<ActionControllerBase>()) return ScreenOf(c->TouchCenter());
  return ScreenOf(WorldCentreOf(object));
}

bool Autoplayer::OnScreen(engine::Vector2 screen) const {
  const engine::Vector2 size = ScreenSize();
  // The far edges are outside: on a screen 1920 wide, x = 1919 is on it and x = 1920 is not.
  return screen.x >= 0 && screen.y >= 0 && screen.x < size.x && screen.y < size.y;
}

engine::Vector2 Autoplayer::ScreenSize() const {
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

engine::Vector2 Autoplayer::InterfaceScreenCentre(const engine::SceneObject& element) const {
  engine::Vector3 centre = element.GetTransform().Position();
  if (const engine::RectTransform* rect = engine::RectTransform::Of(element)) {
    // Opposite corners are averaged, since an element's position is its pivot and need not be its
    // middle: corners at x 100 and 300 give 200.
    const auto corners = rect->GetWorldCorners();
    centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0};
  }
  // Interface space is screen pixels today; through the interface camera once it has one.
  SpaceRoot* root = Game::SpaceRoot();
  if (root && root->UICamera()) {
    const engine::Vector3 s = root->UICamera()->WorldToScreenPoint(centre);
    return {s.x, s.y};
  }
  return {centre.x, centre.y};
}

}  // namespace plumwick
