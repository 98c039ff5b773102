#include "game/interactions/WaterAndPipesController.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/audio/SoundManager.h"
#include "game/frame/Game.h"
#include "game/interactions/HintHand.h"
#include "game/interactions/SineInTrack.h"

namespace plumwick {
namespace {

void PlaySound(const engine::Ref<engine::AudioClip>& clip) {
  if (SoundManager* sound = Game::Sound()) sound->Play(clip, 1);
}

}  // namespace

std::vector<Pipe*> WaterAndPipesController::Pipes() const {
  if (!_holder) return {};
  return _holder->Owner().GetComponentsInChildren<Pipe>(false);
}

// Gathers the pipes anew on each call, so the answer follows the current hierarchy and cell
// positions.
Pipe* WaterAndPipesController::GetPipe(IntVector2 cellPos) const {
  for (Pipe* pipe : Pipes())
    if (pipe->CellPos() == cellPos) return pipe;
  return nullptr;
}

engine::Vector3 WaterAndPipesController::PipePosition(IntVector2 cellPos) const {
  const engine::Vector3 c = GetTransform().Position();
  const float s = _cellSize;
  // With a 4 by 3 grid, cell size 2 and the centre at (0, 0), cell (0, 0) lies at x = -4 + 0 + 1 =
  // -3 and y = 3 - 0 - 1 = 2; cell (3, 2) lies at (3, -2).
  return {c.x - s * static_cast<float>(_gridSize.x) / 2 + s * static_cast<float>(cellPos.x) + s / 2,
          c.y + s * static_cast<float>(_gridSize.y) / 2 - s * static_cast<float>(cellPos.y) - s / 2, c.z};
}

void WaterAndPipesController::OnPipeClick(Pipe* pipe) {
  if (_started || !Enabled() || _state != State::Stay || !pipe) return;
  StartRoutine(RotatePipe(pipe));
}

void WaterAndPipesController::OnUpdate() { _tween.update(engine::Time::DeltaTime()); }

engine::Routine WaterAndPipesController::RotatePipe(engine::Ref<Pipe> pipe) {
  _state = State::Rotation;
  // From r = 3 the end angle is 360 rather than 0, so the tween goes on from 270 instead of
  // spinning back.
  const int32_t r = pipe->Rotation();
  // A counter-clockwise quarter turn.
  const float angle = static_cast<float>((r + 1) * 90);
  _tween.addObjectTween(engine::Ref<engine::SceneObject>(&pipe->Owner()),
                        {SineInTrack(TweenType::ZEULER, angle, 0, kTurnTime)}, false, 0);
  PlaySound(_audioRotate);
  co_await engine::WaitSeconds(kTurnTime);
  _tween.clear();
  _state = State::Stay;
  // The pipe may have gone during the wait. _state is already Stay by then, so the other pipes can
  // still be tapped.
  if (!pipe) co_return;
  // Stored mod 4: the angle snaps to the exact multiple of 90 degrees, 360 back to 0.
  pipe->SetRotation(pipe->Rotation() + 1);
  Route& route = MakeRoute();
  if (CheckForMatch(route)) {
    _state = State::WaitForFinish;
    StartRoutine(WaterFlow(route));
  }
}

WaterAndPipesController::Route& WaterAndPipesController::MakeRoute() {
  _tempRoute.clear();
  Pipe* start = GetPipe(_cellStart.cellPos);
  // The start pipe must be open on the inlet side, else the route stays empty. The side is brought
  // into 0 to 3 for the walk: -1 becomes (-1 + 4) % 4 = 3.
  if (start && start->GetCurDirection(_cellStart.rotation))
    FindPipeNeighbors(_tempRoute, 0, start, static_cast<Pipe::Direction>(((_cellStart.rotation % 4) + 4) % 4));
  return _tempRoute;
}

void WaterAndPipesController::FindPipeNeighbors(Route& route, int depthLevel, Pipe* pipe,
                                                Pipe::Direction instigatorDir) {
  // The pipe is recorded before its neighbours are visited, which is what ends the recursion on a
  // loop.
  if (!AddPipeToRoute(route, depthLevel, pipe)) return;
  pipe->SetInstigatorDirection(instigatorDir);
  const IntVector2 cell = pipe->CellPos();
  // All four neighbours are looked up before the walk goes deeper.
  Pipe* left = GetPipe({cell.x - 1, cell.y});
  Pipe* top = GetPipe({cell.x, cell.y - 1});
  Pipe* right = GetPipe({cell.x + 1, cell.y});
  Pipe* bottom = GetPipe({cell.x, cell.y + 1});
  const int d = depthLevel + 1;
  // The direction passed on is the neighbour's side where the water enters: a step to the left
  // comes in through its right side.
  if (left && pipe->Left() && left->Right()) FindPipeNeighbors(route, d, left, Pipe::Direction::Right);
  if (right && pipe->Right() && right->Left()) FindPipeNeighbors(route, d, right, Pipe::Direction::Left);
  if (top && pipe->Top() && top->Bottom()) FindPipeNeighbors(route, d, top, Pipe::Direction::Bottom);
  if (bottom && pipe->Bottom() && bottom->Top()) FindPipeNeighbors(route, d, bottom, Pipe::Direction::Top);
}

void WaterAndPipesController::ShowNotify(engine::Animator* notifyObject) {
  const Route& route = MakeRoute();
  // The water does not even enter the inlet's pipe: that one. Else the first dry pipe next to the
  // water, and when every pipe it could reach is wet, the outlet's pipe (it must turn).
  Pipe* hinted = route.empty() ? GetPipe(_cellStart.cellPos) : nullptr;
  for (Pipe* pipe : Pipes()) {
    if (hinted) break;
    if (FindPipeInRoute(route, pipe, -1)) continue;
    for (const auto& depth : route)
      for (const engine::Ref<Pipe>& wet : depth)
        if (wet && std::abs(wet->CellPos().x - pipe->CellPos().x) + std::abs(wet->CellPos().y - pipe->CellPos().y) == 1)
          hinted = pipe;
  }
  if (!hinted) hinted = GetPipe(_cellEnd.cellPos);
  HintHand::Tap(notifyObject, hinted ? hinted->GetTransform().Position() : TouchCenter());
}

bool WaterAndPipesController::AddPipeToRoute(Route& route, int depthLevel, Pipe* pipeToAdd) {
  if (FindPipeInRoute(route, pipeToAdd, -1)) return false;
  // The walk goes one level deeper per call, so adding a single level is enough here; a depth
  // further beyond the end would make at() throw.
  if (depthLevel == static_cast<int>(route.size())) route.emplace_back();
  route.at(static_cast<size_t>(depthLevel)).emplace_back(pipeToAdd);
  return true;
}

bool WaterAndPipesController::FindPipeInRoute(const Route& route, const Pipe* pipe, int depthLevel) {
  auto inLevel = [pipe](const std::vector<engine::Ref<Pipe>>& level) {
    return std::any_of(level.begin(), level.end(), [pipe](const engine::Ref<Pipe>& p) { return p.Get() == pipe; });
  };
  if (depthLevel == -1) return std::any_of(route.begin(), route.end(), inLevel);
  return depthLevel >= 0 && depthLevel < static_cast<int>(route.size()) && inLevel(route[depthLevel]);
}

bool WaterAndPipesController::CheckForMatch(const Route& route) const {
  Pipe* end = GetPipe(_cellEnd.cellPos);
  if (!end || !FindPipeInRoute(route, end, -1)) return false;
  return end->GetCurDirection(_cellEnd.rotation);
}

// Takes its own copy of the route, because the routine runs on after its caller and _tempRoute is
// cleared by the next MakeRoute.
engine::Routine WaterAndPipesController::WaterFlow(Route route) {
  co_await engine::WaitSeconds(kFlowStep);
  PlaySound(_audioFillWater);
  for (size_t d = 0;; ++d) {
    // Tested after the wait that follows the last level: with three levels the pipes flow at 0.5,
    // 1.0 and 1.5 s and the actions start at 2.0 s.
    if (d >= route.size()) {
      StartActions();
      co_return;
    }
    for (const engine::Ref<Pipe>& pipe : route[d])
      if (pipe) pipe->Flow();
    co_await engine::WaitSeconds(kFlowStep);
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::WaterAndPipesController, "WaterAndPipesController")
