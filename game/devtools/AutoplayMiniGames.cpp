#include "game/devtools/AutoplayMiniGames.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interactions/Baloon.h"
#include "game/interactions/Circle.h"
#include "game/interactions/DirtActionController.h"
#include "game/interactions/DragActionController.h"
#include "game/interactions/Pipe.h"
#include "game/interactions/RotateCirclesController.h"
#include "game/interactions/WaterAndPipesController.h"

namespace plumwick {

namespace {

int32_t Mod4(int32_t v) { return ((v % 4) + 4) % 4; }

// Frames to let a quarter turn (0.3 s) end before the next tap.
constexpr int kTurnSettleFrames = 24;
// The largest pipe puzzle searched exhaustively (4^10 poses).
constexpr size_t kMaxSearchedPipes = 10;

}  // namespace

bool PipePlan::Connected(const std::vector<int32_t>& rotations) const {
  if (startPiece < 0 || endPiece < 0) return false;
  auto open = [&](int32_t piece, int32_t side) {
    return pieces[piece].open[Mod4(side + rotations[piece])];
  };
  auto at = [&](int32_t x, int32_t y) -> int32_t {
    // The first piece of a cell takes part, as in the puzzle itself.
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].x == x && pieces[i].y == y) return static_cast<int32_t>(i);
    return -1;
  };
  if (!open(startPiece, startSide)) return false;
  // Which pipes the water reaches does not depend on the order of the walk.
  std::vector<bool> reached(pieces.size(), false);
  std::deque<int32_t> next{startPiece};
  reached[startPiece] = true;
  const int32_t dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  while (!next.empty()) {
    const int32_t p = next.front();
    next.pop_front();
    for (int32_t side = 0; side < 4; ++side) {
      if (!open(p, side)) continue;
      const int32_t n = at(pieces[p].x + dx[side], pieces[p].y + dy[side]);
      if (n < 0 || reached[n] || !open(n, side + 2)) continue;
      reached[n] = true;
      next.push_back(n);
    }
  }
  return reached[endPiece] && open(endPiece, endSide);
}

std::vector<int32_t> PipePlan::SolvingTurns() const {
  if (pieces.empty() || pieces.size() > kMaxSearchedPipes) return {};
  std::vector<int32_t> turns(pieces.size(), 0), best;
  int bestCost = std::numeric_limits<int>::max();
  std::vector<int32_t> rotations(pieces.size());
  // Every combination of turns, counted like an odometer.
  while (true) {
    int cost = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      rotations[i] = Mod4(pieces[i].rotation + turns[i]);
      cost += turns[i];
    }
    // The check runs only after a turn: a solved grid still needs one.
    if (cost > 0 && cost < bestCost && Connected(rotations)) {
      bestCost = cost;
      best = turns;
    }
    size_t i = 0;
    while (i < turns.size() && ++turns[i] == 4) turns[i++] = 0;
    if (i == turns.size()) break;
  }
  return best;
}

int32_t TurnsToUpright(float degrees) {
  const int32_t quarters = static_cast<int32_t>(std::lround(degrees / 90));
  return Mod4(quarters);
}

namespace {

class DragStrategy : public AutoplayStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
    auto& drag = static_cast<DragActionController&>(controller);
    if (drag.DragState() != DragActionController::ItemState::Stay || !drag.Target()) return Gesture::Wait(10);
    // Pick the object up where the controller can be touched, and carry it onto the target.
    Gesture g = Gesture::Drag(view.ScreenOf(drag.TouchCenter()), view.ScreenOf(drag.Target()->Position()), 30);
    g.settleFrames = 40;
    return g;
  }
};

class DirtStrategy : public AutoplayStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
    auto& dirt = static_cast<DirtActionController&>(controller);
    engine::SpriteRenderer* picture = dirt.DirtRenderer();
    if (dirt.CurrentState() != DirtActionController::State::Stay || !picture || !picture->GetSprite())
      return Gesture::Wait(20);
    // Rows a little closer than the rag is wide, shifted by half a row on every other stroke.
    const engine::Rect box = picture->WorldBounds();
    const float spacing = std::max(0.15f, 0.35f * std::min(box.width, box.height) / 3);
    const float shift = (_strokes++ % 2) * spacing / 2;
    const float margin = 0.04f * std::min(box.width, box.height);
    std::vector<engine::Vector2> points;
    bool right = false;
    for (float y = box.yMin() + margin + shift; y <= box.yMax() - margin; y += spacing, right = !right) {
      const float x0 = box.xMin() + margin, x1 = box.xMax() - margin;
      points.push_back(view.ScreenOf({right ? x1 : x0, y, 0}));
      points.push_back(view.ScreenOf({right ? x0 : x1, y, 0}));
    }
    // Moves of about 0.1 world units, so that every move stamps the rag.
    const float leg = box.width - 2 * margin;
    Gesture g = Gesture::Rub(points, 1, std::max(2, static_cast<int>(leg / 0.1f)));
    g.settleFrames = 10;
    return g;
  }

 private:
  int _strokes = 0;
};

class CirclesStrategy : public AutoplayStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
    auto& puzzle = static_cast<RotateCirclesController&>(controller);
    if (puzzle.CurrentState() != RotateCirclesController::State::Stay) return Gesture::Wait(5);
    std::vector<Circle*> circles;
    for (const auto& c : puzzle.Circles())
      if (c) circles.push_back(c.Get());
    if (circles.empty())
      for (Circle* c : puzzle.Owner().GetComponentsInChildren<Circle>(false))
        if (c->Controller() == &puzzle) circles.push_back(c);
    if (circles.empty()) return Gesture::Tap(view.ScreenOf(puzzle.TouchCenter()));
    // The first circle that is not upright; if all are (the check waits for a turn), the first
    // one goes round once.
    Circle* next = circles.front();
    for (Circle* c : circles)
      if (TurnsToUpright(c->GetTransform().EulerAngles().z) > 0) {
        next = c;
        break;
      }
    Gesture g = Gesture::Tap(view.ScreenOf(next->GetTransform().Position()));
    g.settleFrames = kTurnSettleFrames;
    return g;
  }
};

class PipesStrategy : public AutoplayStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
    auto& puzzle = static_cast<WaterAndPipesController&>(controller);
    if (puzzle.CurrentState() != WaterAndPipesController::State::Stay) return Gesture::Wait(10);
    std::vector<Pipe*> pipes = puzzle.Pipes();
    PipePlan plan;
    for (Pipe* pipe : pipes) {
      PipePlan::Piece piece;
      piece.x = pipe->CellPos().x;
      piece.y = pipe->CellPos().y;
      for (int32_t side = 0; side < 4; ++side) piece.open[side] = pipe->GetInitDirection(side);
      piece.rotation = pipe->Rotation();
      plan.pieces.push_back(piece);
    }
    auto index = [&](Pipe* p) {
      auto it = std::find(pipes.begin(), pipes.end(), p);
      return it == pipes.end() ? -1 : static_cast<int32_t>(it - pipes.begin());
    };
    plan.startPiece = index(puzzle.GetPipe(puzzle.CellStart().cellPos));
    plan.endPiece = index(puzzle.GetPipe(puzzle.CellEnd().cellPos));
    plan.startSide = puzzle.CellStart().rotation;
    plan.endSide = puzzle.CellEnd().rotation;
    std::vector<int32_t> turns = plan.SolvingTurns();
    for (size_t i = 0; i < turns.size(); ++i)
      if (turns[i] > 0) {
        Gesture g = Gesture::Tap(view.ScreenOf(pipes[i]->GetTransform().Position()));
        g.settleFrames = kTurnSettleFrames;
        return g;
      }
    // No turns connect it: nothing sensible to tap.
    return Gesture::Wait(30);
  }
};

class ClickStrategy : public TapStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
    auto* balloon = controller.GetComponent<Baloon>();
    if (!balloon || balloon->clicked) return TapStrategy::NextGesture(controller, view);
    // A rising balloon: aim where it will be when the finger lands (the press reaches the game
    // in the next frame).
    auto& c = static_cast<ActionControllerBase&>(controller);
    engine::Vector3 at = c.TouchCenter();
    at.y += balloon->speed * 2.0f / 60.0f;
    return Gesture::Tap(view.ScreenOf(at), 1);
  }
};

}  // namespace

}  // namespace plumwick

AUTOPLAY_REGISTER_STRATEGY("DragActionController", plumwick::DragStrategy)
AUTOPLAY_REGISTER_STRATEGY("DirtActionController", plumwick::DirtStrategy)
AUTOPLAY_REGISTER_STRATEGY("RotateCirclesController", plumwick::CirclesStrategy)
AUTOPLAY_REGISTER_STRATEGY("WaterAndPipesController", plumwick::PipesStrategy)
AUTOPLAY_REGISTER_STRATEGY("ClickActionController", plumwick::ClickStrategy)
