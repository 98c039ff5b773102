/*
 * Keeps a pipe's cell, turns and openings, and applies the first two to its transform. Openings
 * stay stored for the unturned pose; turning changes only _rotation, which is added to a side's
 * index at lookup. Presses go to the puzzle controller, which is looked up anew at each use.
 */
#include "game/interactions/Pipe.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/input/InputHit.h"
#include "game/interactions/WaterAndPipesController.h"
#include "game/tween/Utils.h"

namespace plumwick {

const char* Pipe::DirectionName(Direction direction) {
  switch (direction) {
    case Direction::Left: return "Left";
    case Direction::Top: return "Top";
    case Direction::Right: return "Right";
    case Direction::Bottom: return "Bottom";
  }
  // Reached only by a value outside the four directions.
  return "Left";
}

Pipe::Pipe() {
  ListenMessage(kOnInputDown, [this](const std::any&) {
    if (WaterAndPipesController* controller = Controller()) controller->OnPipeClick(this);
  });
}

void Pipe::OnStart() {
  // Loading fills the fields without touching the transform, so the setters are run again to place
  // and turn the pipe.
  SetCellPos(_cellPos);
  SetRotation(_rotation);
}

WaterAndPipesController* Pipe::Controller() const {
  engine::Transform* parent = GetTransform().Parent();
  return parent ? parent->Owner().GetComponentInChildren<WaterAndPipesController>(false) : nullptr;
}

std::vector<bool>& Pipe::InitDirections() {
  // A list of the wrong length is replaced as a whole by four closed sides, not padded.
  if (_initDirections.size() != 4) _initDirections = std::vector<bool>(4, false);
  return _initDirections;
}

void Pipe::SetRotation(int32_t value) {
  // Negative turns wrap too: -1 becomes 3, which is 270 degrees.
  _rotation = Mod4(value);
  Utils::SetEulerZ(GetTransform(), static_cast<float>(_rotation * 90));
}

void Pipe::SetCellPos(IntVector2 cell) {
  _cellPos = cell;
  if (WaterAndPipesController* controller = Controller()) GetTransform().SetPosition(controller->PipePosition(cell));
}

void Pipe::SetInitDirection(int32_t index, bool value) { InitDirections()[Mod4(index)] = value; }

bool Pipe::GetInitDirection(int32_t index) { return InitDirections()[Mod4(index)]; }

bool Pipe::IsOpen(Direction side) const {
  // Turned once, the left side reads index 1, the unturned top.
  return _initDirections.size() == 4 && _initDirections[Mod4(_rotation + static_cast<int32_t>(side))];
}

std::string Pipe::FlowStateName() const {
  // Water entering from Bottom (3) after two turns gives 5 mod 4 = 1, so "Top".
  return DirectionName(static_cast<Direction>(Mod4(_rotation + static_cast<int32_t>(_instigatorDirection))));
}

void Pipe::Flow() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play(FlowStateName(), -1, 0);
}

std::vector<int> Pipe::InitDirectionsField() const {
  std::vector<int> out;
  for (bool open : _initDirections) out.push_back(open ? 1 : 0);
  return out;
}

void Pipe::SetInitDirectionsField(std::vector<int> openings) {
  // Keeps the given length even if it isn't four; IsOpen then reports closed, and InitDirections
  // replaces the list.
  _initDirections.assign(openings.size(), false);
  for (size_t i = 0; i < openings.size(); ++i) _initDirections[i] = openings[i] != 0;
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::Pipe, "Pipe")
