#include "game/devtools/AutoplayStrategy.h"

#include <algorithm>

#include "game/interactions/ActionControllerBase.h"

namespace plumwick {

Gesture Gesture::Tap(engine::Vector2 screen, int holdFrames) {
  Gesture g;
  g.steps.push_back({engine::FingerAction::Down, screen, std::max(1, holdFrames)});
  g.steps.push_back({engine::FingerAction::Up, screen, 1});
  return g;
}

// The finger goes down at `from`, so the moves start at i = 1: from x 0 to x 100 in 20 moves they
// land on 5, 10 and so on, and the last has f = 1 and ends on `to`.
Gesture Gesture::Drag(engine::Vector2 from, engine::Vector2 to, int moves) {
  Gesture g;
  moves = std::max(1, moves);
  g.steps.push_back({engine::FingerAction::Down, from, 2});
  for (int i = 1; i <= moves; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(moves);
    g.steps.push_back({engine::FingerAction::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, 1});
  }
  // A short hold on the place, as a child's finger rests before it lets go.
  g.steps.back().framesAfter = 3;
  g.steps.push_back({engine::FingerAction::Up, to, 1});
  return g;
}

Gesture Gesture::Rub(const std::vector<engine::Vector2>& points, int rounds, int movesPerLeg) {
  Gesture g;
  // With no points there is no place to put the finger down, and front() below needs one.
  if (points.empty()) return Wait();
  g.steps.push_back({engine::FingerAction::Down, points.front(), 2});
  engine::Vector2 at = points.front();
  movesPerLeg = std::max(1, movesPerLeg);
  // Even rounds run forward and odd ones backward: points A, B, C over two rounds give A, B, C, C,
  // B, A. Each round starts where the finger already is, so its first leg is spent resting there.
  for (int r = 0; r < std::max(1, rounds); ++r) {
    for (size_t p = 0; p < points.size(); ++p) {
      // Forth through the points, then back, so that every leg is rubbed twice a round.
      const engine::Vector2 to = points[r % 2 == 0 ? p : points.size() - 1 - p];
      for (int i = 1; i <= movesPerLeg; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(movesPerLeg);
        g.steps.push_back({engine::FingerAction::Move, {at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f}, 1});
      }
      at = to;
    }
  }
  g.steps.push_back({engine::FingerAction::Up, at, 1});
  return g;
}

// Has no steps, so Empty() is true and only the settling time passes.
Gesture Gesture::Wait(int frames) {
  Gesture g;
  g.settleFrames = std::max(1, frames);
  return g;
}

bool AutoplayStrategy::CanPlay(engine::Component& controller, const AutoplayView& view) {
  return view.OnScreen(view.ScreenCentreOf(controller.Owner()));
}

namespace {

engine::Vector3 TouchPointOf(engine::Component& controller, const AutoplayView& view) {
  if (auto* c = dynamic_cast<plumwick::ActionControllerBase*>(&controller)) return c->TouchCenter();
  return view.WorldCentreOf(controller.Owner());
}

}  // namespace

Gesture TapStrategy::NextGesture(engine::Component& controller, const AutoplayView& view) {
  return Gesture::Tap(view.ScreenOf(TouchPointOf(controller, view)));
}

AutoplayStrategies& AutoplayStrategies::Instance() {
  // Made on first use, because registrations run from static initialisers of several files in no
  // fixed order.
  static AutoplayStrategies instance;
  return instance;
}

bool AutoplayStrategies::Register(std::string typeName, std::shared_ptr<AutoplayStrategy> strategy) {
  for (auto& [name, existing] : _strategies)
    if (name == typeName) {
      existing = std::move(strategy);
      return true;
    }
  _strategies.emplace_back(std::move(typeName), std::move(strategy));
  return true;
}

AutoplayStrategy* AutoplayStrategies::Find(std::string_view typeName) const {
  for (const auto& [name, strategy] : _strategies)
    if (name == typeName) return strategy.get();
  return nullptr;
}

AutoplayStrategy& AutoplayStrategies::For(std::string_view typeName) const {
  static TapStrategy tap;
  AutoplayStrategy* found = Find(typeName);
  return found ? *found : tap;
}

namespace {

// Controllers that wait for something else (another controller, a contact): nothing to touch.
class NoTouchStrategy : public AutoplayStrategy {
 public:
  bool CanPlay(engine::Component&, const AutoplayView&) override { return false; }
  Gesture NextGesture(engine::Component&, const AutoplayView&) override { return Gesture::Wait(); }
};

}  // namespace

// The macro names its constant after the source line, so each registration needs a line of its
// own.
AUTOPLAY_REGISTER_STRATEGY("WaitOtherActionController", NoTouchStrategy)
AUTOPLAY_REGISTER_STRATEGY("CollideActionController", NoTouchStrategy)
AUTOPLAY_REGISTER_STRATEGY("TriggerEnterActionController", NoTouchStrategy)

}  // namespace plumwick
