// Pipe: one pipe piece of a water-and-pipes puzzle. It stands in a grid cell, is open on some of
// its four sides, and is turned by quarter turns counter-clockwise; a press on it asks its puzzle
// (the first WaterAndPipesController on its parent object or below) for a turn. When the water
// reaches it, it plays the animation state named after the side the water comes in by, counted
// in its unturned pose ("Left", "Top", "Right" or "Bottom").
//
// Notes
// - Sides are numbered clockwise: Left 0, Top 1, Right 2, Bottom 3. Turned r times, the pipe is
//   open on side k when its unturned pose is open on side (r + k) mod 4.
// - Before its first frame it takes its place: the cell's centre in its puzzle's grid and the
//   angle of its turns, so that a scene file names only the cell and the turns.
// - Its object needs a 2D collider the input manager can hit.
// - Scene-file fields: "_cellPos" ({"x", "y"}), "_initDirections" ([left, top, right, bottom] as
//   1 for open and 0 for closed), "_rotation".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "game/interactions/IntVector2.h"

namespace plumwick {

class WaterAndPipesController;

class Pipe : public engine::Component {
 public:
  enum class Direction : int32_t { Left = 0, Top = 1, Right = 2, Bottom = 3 };
  static const char* DirectionName(Direction direction);

  Pipe();

  void SetInstigatorDirection(Direction direction) { _instigatorDirection = direction; }
  Direction InstigatorDirection() const { return _instigatorDirection; }
  // Its puzzle: searched on the parent's active subtree; nullptr without a parent.
  WaterAndPipesController* Controller() const;
  // The openings of the unturned pose, indexed by Direction (always four).
  std::vector<bool>& InitDirections();

  int32_t Rotation() const { return _rotation; }
  // Stores value mod 4 and turns the pipe to that many quarter turns (world angle about z).
  void SetRotation(int32_t value);

  // Open on that side of the current pose.
  bool Left() { return GetCurDirection(0); }
  bool Top() { return GetCurDirection(1); }
  bool Right() { return GetCurDirection(2); }
  bool Bottom() { return GetCurDirection(3); }

  IntVector2 CellPos() const { return _cellPos; }
  // Stores the cell and, when the pipe has a puzzle, moves it to the cell's centre.
  void SetCellPos(IntVector2 cell);

  void SetInitDirection(int32_t index, bool value);
  bool GetInitDirection(int32_t index);
  // Open on side `index` of the current pose.
  bool GetCurDirection(int32_t index) { return GetInitDirection(index + _rotation); }
  // The same without mending a malformed openings list (which counts as closed all round).
  bool IsOpen(Direction side) const;

  // The water arrives: plays the state of the side it enters by, in the unturned pose.
  void Flow();
  // The state Flow plays.
  std::string FlowStateName() const;

  static void Describe(engine::TypeDescription<Pipe>& t) {
    t.Field("_cellPos", &Pipe::_cellPos)
        .Property("_initDirections", &Pipe::InitDirectionsField, &Pipe::SetInitDirectionsField)
        .Field("_rotation", &Pipe::_rotation);
  }

 protected:
  void OnStart() override;

 private:
  std::vector<int> InitDirectionsField() const;
  void SetInitDirectionsField(std::vector<int> openings);
  static int32_t Mod4(int32_t value) { return ((value % 4) + 4) % 4; }

  IntVector2 _cellPos;
  std::vector<bool> _initDirections = std::vector<bool>(4, false);
  int32_t _rotation = 0;
  Direction _instigatorDirection = Direction::Left;
};

}  // namespace plumwick
