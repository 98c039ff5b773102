// AutoplayStrategy: how the autoplayer plays one kind of interaction controller. The autoplayer
// asks the strategy registered for a controller's component type (its registered type name, e.g.
// "ClickActionController") for the next gesture again and again, each time the previous gesture
// has been played out, until the controller is gone or its stage has advanced. A gesture is a
// list of finger steps in screen pixels (origin bottom-left); they go into the same touch queue a
// touch screen fills. A strategy may read the scene to decide where to touch, never act on it.
//
// A strategy lives in its own file and registers itself at start-up:
//
//   class DragStrategy : public AutoplayStrategy {
//     Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override {
//       auto& drag = static_cast<DragActionController&>(controller);
//       return Gesture::Drag(view.ScreenCentreOf(controller.Owner()), view.ScreenOf(target), 20);
//     }
//   };
//   AUTOPLAY_REGISTER_STRATEGY("DragActionController", DragStrategy)
//
// Controllers whose type has no strategy are tapped at the centre of their object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace plumwick {

// One finger step: what the finger does, where, and how many frames pass before the next step.
struct TouchStep {
  engine::FingerAction action = engine::FingerAction::Down;
  engine::Vector2 screen;
  int framesAfter = 1;
};

struct Gesture {
  std::vector<TouchStep> steps;
  // Frames to watch for an effect after the last step before the next gesture is asked for.
  int settleFrames = 30;

  bool Empty() const { return steps.empty(); }
  // Down and up on one point, held for `holdFrames`.
  static Gesture Tap(engine::Vector2 screen, int holdFrames = 2);
  // Down at `from`, `moves` even moves to `to` (one a frame), a short hold, up at `to`.
  static Gesture Drag(engine::Vector2 from, engine::Vector2 to, int moves = 20);
  // Back and forth over the points in turn (rubbing), `rounds` times, then up.
  static Gesture Rub(const std::vector<engine::Vector2>& points, int rounds = 3, int movesPerLeg = 6);
  // Nothing to do this time; look again after `frames`.
  static Gesture Wait(int frames = 30);
};

// What a strategy may read: where things are on the screen, through the level's cameras.
class AutoplayView {
 public:
  virtual ~AutoplayView() = default;
  // The active camera of the level (the one that takes the input), or nullptr.
  virtual engine::Camera* ActiveCamera() const = 0;
  // A world point through the active camera, in screen pixels.
  virtual engine::Vector2 ScreenOf(engine::Vector3 world) const = 0;
  // The centre of what the object shows (its renderer's or collider's bounds, else its position),
  // in world units and in screen pixels.
  virtual engine::Vector3 WorldCentreOf(const engine::SceneObject& object) const = 0;
  virtual engine::Vector2 ScreenCentreOf(const engine::SceneObject& object) const = 0;
  // The point lies on the screen.
  virtual bool OnScreen(engine::Vector2 screen) const = 0;
  virtual engine::Vector2 ScreenSize() const = 0;
};

class AutoplayStrategy {
 public:
  virtual ~AutoplayStrategy() = default;
  // False when this controller is nothing to touch now (the autoplayer tries another one).
  virtual bool CanPlay(engine::Component& controller, const AutoplayView& view);
  virtual Gesture NextGesture(engine::Component& controller, const AutoplayView& view) = 0;
};

// The taps at the centre of the controller's object, used for types without a strategy.
class TapStrategy : public AutoplayStrategy {
 public:
  Gesture NextGesture(engine::Component& controller, const AutoplayView& view) override;
};

class AutoplayStrategies {
 public:
  static AutoplayStrategies& Instance();
  // Registers the strategy for a controller type name; a second registration replaces the first.
  bool Register(std::string typeName, std::shared_ptr<AutoplayStrategy> strategy);
  // The strategy for the type, or nullptr.
  AutoplayStrategy* Find(std::string_view typeName) const;
  // The strategy for the type, or the tap.
  AutoplayStrategy& For(std::string_view typeName) const;

 private:
  std::vector<std::pair<std::string, std::shared_ptr<AutoplayStrategy>>> _strategies;
};

#define AUTOPLAY_CONCAT_INNER(a, b) a##b
#define AUTOPLAY_CONCAT(a, b) AUTOPLAY_CONCAT_INNER(a, b)
// Registers a strategy class for a controller type name at start-up.
#define AUTOPLAY_REGISTER_STRATEGY(TypeName, StrategyClass)                                   \
  namespace {                                                                                  \
  [[maybe_unused]] const bool AUTOPLAY_CONCAT(registered_strategy_, __LINE__) =                \
      plumwick::AutoplayStrategies::Instance().Register(TypeName, std::make_shared<StrategyClass>()); \
  }

}  // namespace plumwick
