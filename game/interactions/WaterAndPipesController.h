// WaterAndPipesController: a pipe puzzle of a living picture. Pipes lie on a grid below the
// holder; each tap on a pipe turns it a quarter turn counter-clockwise (0.3 s, with a sound).
// After every turn the controller follows the water from the inlet through every pipe connected
// to it; when the outlet pipe is reached and open towards the outlet, the water flows through the
// route level by level (0.5 s before the first, 0.5 s per level) and then the actions run.
//
// Notes
// - Two pipes connect only when both are open towards each other. The walk is depth first in
//   the order Left, Right, Top, Bottom, so a pipe's depth is the length of the first path that
//   reached it, not its shortest distance from the inlet; a loop is walked once.
// - The route is searched only after a turn: a grid already solved when the stage starts waits
//   for a turn that leaves it solved.
// - Taps are ignored while a pipe turns, while the water flows, while asleep and while running.
// - Grid geometry: the grid is centred on the controller's position, column 0 on the left, row 0
//   at the top; only the placement uses the grid and cell size, pipes outside it still connect.
// - Its per-frame update replaces the base's: the turning tween advances in every state.
// - Scene-file fields: "_stageOrder", "_holder", "_gridSize", "_cellSize", "_cellStart",
//   "_cellEnd" ({"cellPos": {"x", "y"}, "rotation": side}), "_audioRotate", "_audioFillWater".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/interactions/IntVector2.h"
#include "game/interactions/Pipe.h"
#include "game/tween/Tween.h"

namespace plumwick {

class WaterAndPipesController : public ActionControllerBase {
 public:
  enum class State : int32_t { Stay = 0, Rotation = 1, WaitForFinish = 2 };

  // The inlet or the outlet: a cell and the side of its pipe where the water enters or leaves.
  struct CellStartEnd {
    IntVector2 cellPos;
    int32_t rotation = 0;  // a Pipe::Direction

    static void DescribeRecord(engine::RecordDescription<CellStartEnd>& r) {
      r.Field("cellPos", &CellStartEnd::cellPos).Field("rotation", &CellStartEnd::rotation);
    }
  };

  // Element d holds the pipes reached at depth d, in the order they were reached.
  using Route = std::vector<std::vector<engine::Ref<Pipe>>>;

  static constexpr float kTurnTime = 0.3f;
  static constexpr float kFlowStep = 0.5f;

  IntVector2 GridSize() const { return _gridSize; }
  float CellSize() const { return _cellSize; }
  float GridWidth() const { return _cellSize * static_cast<float>(_gridSize.x); }
  float GridHeight() const { return _cellSize * static_cast<float>(_gridSize.y); }
  // Every pipe on the holder and its active descendants, in hierarchy order.
  std::vector<Pipe*> Pipes() const;
  // The first pipe in that cell, or nullptr.
  Pipe* GetPipe(IntVector2 cellPos) const;
  bool IsEmptyCell(IntVector2 cellPos) const { return GetPipe(cellPos) == nullptr; }
  // The world position of the centre of a cell.
  engine::Vector3 PipePosition(IntVector2 cellPos) const;

  // A tap on a pipe: a quarter turn, if the controller is idle, awake and waiting for taps.
  void OnPipeClick(Pipe* pipe);

  // Follows the water from the inlet (the route of the last search).
  Route& MakeRoute();
  // The outlet pipe is on the route and open towards the outlet.
  bool CheckForMatch(const Route& route) const;
  void FindPipeNeighbors(Route& route, int depthLevel, Pipe* pipe, Pipe::Direction instigatorDir);
  // False when the pipe is on the route already; else adds it at that depth.
  static bool AddPipeToRoute(Route& route, int depthLevel, Pipe* pipeToAdd);
  // Whether the pipe is at that depth, or with -1 at any depth.
  static bool FindPipeInRoute(const Route& route, const Pipe* pipe, int depthLevel);

  State CurrentState() const { return _state; }
  // The hint: a hand tapping the first pipe out of place — the inlet's pipe when the water does
  // not enter it, else the first dry pipe (in hierarchy order) next to the water, else the
  // outlet's pipe.
  bool HasNotify() override { return _state == State::Stay; }
  void ShowNotify(engine::Animator* notifyObject) override;
  const CellStartEnd& CellStart() const { return _cellStart; }
  const CellStartEnd& CellEnd() const { return _cellEnd; }

  static void Describe(engine::TypeDescription<WaterAndPipesController>& t) {
    t.Base<ActionControllerBase>();
    t.Field("_holder", &WaterAndPipesController::_holder)
        .Field("_gridSize", &WaterAndPipesController::_gridSize)
        .Field("_cellSize", &WaterAndPipesController::_cellSize)
        .Field("_cellStart", &WaterAndPipesController::_cellStart)
        .Field("_cellEnd", &WaterAndPipesController::_cellEnd)
        .Field("_audioRotate", &WaterAndPipesController::_audioRotate)
        .Field("_audioFillWater", &WaterAndPipesController::_audioFillWater);
  }

 protected:
  void OnUpdate() override;

 private:
  engine::Routine RotatePipe(engine::Ref<Pipe> pipe);
  engine::Routine WaterFlow(Route route);

  engine::Ref<engine::Transform> _holder;
  IntVector2 _gridSize;
  float _cellSize = 0;
  CellStartEnd _cellStart;
  CellStartEnd _cellEnd;
  engine::Ref<engine::AudioClip> _audioRotate;
  engine::Ref<engine::AudioClip> _audioFillWater;
  Route _tempRoute;
  State _state = State::Stay;
  Tween _tween;
};

}  // namespace plumwick
