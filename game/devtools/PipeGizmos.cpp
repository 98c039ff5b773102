// The pipe puzzles' gizmos: the grid's cells, each pipe's open sides as bars from its cell's
// centre to the side (green where the neighbour is open towards it or the side is the inlet or
// the outlet, red where it leads nowhere), and a square on the inlet's and the outlet's side. Pipes are drawn at the cell they belong to, the
// same cell the water search uses, even while a pipe is turning.
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/LevelGizmoColors.h"
#include "game/interactions/WaterAndPipesController.h"

namespace plumwick {
namespace {

constexpr Pipe::Direction kSides[] = {Pipe::Direction::Left, Pipe::Direction::Top, Pipe::Direction::Right,
                                      Pipe::Direction::Bottom};

// Row 0 is the top row: the cell above has the smaller row number.
IntVector2 Neighbour(IntVector2 cell, Pipe::Direction side) {
  switch (side) {
    case Pipe::Direction::Left: return {cell.x - 1, cell.y};
    case Pipe::Direction::Top: return {cell.x, cell.y - 1};
    case Pipe::Direction::Right: return {cell.x + 1, cell.y};
    case Pipe::Direction::Bottom: return {cell.x, cell.y + 1};
  }
  return cell;
}

Pipe::Direction Opposite(Pipe::Direction side) {
  return static_cast<Pipe::Direction>((static_cast<int32_t>(side) + 2) % 4);
}

// The middle of a cell's side, in the world.
engine::Vector3 SideMiddle(engine::Vector3 centre, float cellSize, Pipe::Direction side) {
  const float h = cellSize / 2;
  switch (side) {
    case Pipe::Direction::Left: return {centre.x - h, centre.y, centre.z};
    case Pipe::Direction::Top: return {centre.x, centre.y + h, centre.z};
    case Pipe::Direction::Right: return {centre.x + h, centre.y, centre.z};
    case Pipe::Direction::Bottom: return {centre.x, centre.y - h, centre.z};
  }
  return centre;
}

// A bar from the cell's centre to the middle of one side, thick enough to see over the pipe's art.
void DrawSpoke(engine::Vector3 centre, float cellSize, Pipe::Direction side, engine::Color color,
               engine::GizmoCanvas& canvas) {
  const engine::Vector3 end = SideMiddle(centre, cellSize, side);
  const engine::Vector3 middle{(centre.x + end.x) / 2, (centre.y + end.y) / 2, centre.z};
  const float length = cellSize / 2, width = cellSize / 12;
  const bool across = side == Pipe::Direction::Left || side == Pipe::Direction::Right;
  canvas.FilledBox(middle, across ? engine::Vector2{length, width} : engine::Vector2{width, length}, color);
}

bool IsEnd(const WaterAndPipesController::CellStartEnd& end, IntVector2 cell, Pipe::Direction side) {
  return end.cellPos == cell && ((end.rotation % 4) + 4) % 4 == static_cast<int32_t>(side);
}

void DrawEnd(const WaterAndPipesController& pipes, const WaterAndPipesController::CellStartEnd& end,
             engine::Color color, engine::GizmoCanvas& canvas) {
  const float s = pipes.CellSize();
  const auto side = static_cast<Pipe::Direction>(((end.rotation % 4) + 4) % 4);
  canvas.FilledBox(SideMiddle(pipes.PipePosition(end.cellPos), s, side), {s / 4, s / 4}, color);
}

void DrawPipeGrid(const WaterAndPipesController& pipes, engine::GizmoCanvas& canvas) {
  const float s = pipes.CellSize();
  const IntVector2 grid = pipes.GridSize();
  for (int32_t y = 0; y < grid.y; ++y)
    for (int32_t x = 0; x < grid.x; ++x) canvas.WireBox(pipes.PipePosition({x, y}), {s, s}, gizmo_colors::kPipeCell);
  for (const Pipe* pipe : pipes.Pipes()) {
    const engine::Vector3 centre = pipes.PipePosition(pipe->CellPos());
    for (Pipe::Direction side : kSides) {
      if (!pipe->IsOpen(side)) continue;
      const Pipe* next = pipes.GetPipe(Neighbour(pipe->CellPos(), side));
      const bool joined = (next && next->IsOpen(Opposite(side))) || IsEnd(pipes.CellStart(), pipe->CellPos(), side) ||
                          IsEnd(pipes.CellEnd(), pipe->CellPos(), side);
      DrawSpoke(centre, s, side, joined ? gizmo_colors::kPipeJoined : gizmo_colors::kPipeDeadEnd, canvas);
    }
  }
  DrawEnd(pipes, pipes.CellStart(), gizmo_colors::kPipeInlet, canvas);
  DrawEnd(pipes, pipes.CellEnd(), gizmo_colors::kPipeOutlet, canvas);
}

}  // namespace
}  // namespace plumwick

ENGINE_REGISTER_GIZMO(plumwick::WaterAndPipesController, plumwick::DrawPipeGrid)
