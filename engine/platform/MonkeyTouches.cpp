#include "engine/platform/MonkeyTouches.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

void MonkeyTouches::Queue(int finger, Vector2 position, int action) {
  Input::Queue(FingerEvent{finger, position, static_cast<FingerAction>(action)});
  ++_queued;
}

Vector2 MonkeyTouches::Anywhere(int width, int height) {
  const float right = static_cast<float>(std::max(width - 1, 0)), top = static_cast<float>(std::max(height - 1, 0));
  // Now and then exactly on an edge or a corner, where layouts are least tried.
  auto coordinate = [&](float last) {
    if (Chance(0.05)) return Chance(0.5) ? 0.0f : last;
    return std::uniform_real_distribution<float>(0, last)(_random);
  };
  return {coordinate(right), coordinate(top)};
}

void MonkeyTouches::Press(int width, int height) {
  int id = 0;
  while (std::any_of(_down.begin(), _down.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  Finger f{id, Gesture::Tap, 0, Anywhere(width, height), {}};
  const int kind = Between(0, 99);
  if (kind < 55) {
    f.gesture = Gesture::Tap;
    f.framesLeft = Between(0, 6);
  } else if (kind < 85) {
    f.gesture = Gesture::Drag;
    f.framesLeft = Between(5, 90);
    const float speed = std::uniform_real_distribution<float>(1, 30)(_random);
    const float angle = std::uniform_real_distribution<float>(0, 6.2831853f)(_random);
    f.velocity = {speed * std::cos(angle), speed * std::sin(angle)};
  } else {
    f.gesture = Gesture::Hold;
    f.framesLeft = Between(40, 200);
  }
  Queue(f.id, f.position, static_cast<int>(FingerAction::Down));
  _down.push_back(f);
}

void MonkeyTouches::Step(int width, int height) {
  const float right = static_cast<float>(std::max(width - 1, 0)), top = static_cast<float>(std::max(height - 1, 0));
  for (auto it = _down.begin(); it != _down.end();) {
    Finger& f = *it;
    if (f.framesLeft-- <= 0) {
      // Mostly lifted; rarely the system takes the touch away.
      Queue(f.id, f.position, static_cast<int>(Chance(0.03) ? FingerAction::Cancel : FingerAction::Up));
      it = _down.erase(it);
      continue;
    }
    if (f.gesture == Gesture::Drag) {
      if (Chance(0.1)) f.velocity = {f.velocity.x + Between(-5, 5), f.velocity.y + Between(-5, 5)};
      f.position = {std::clamp(f.position.x + f.velocity.x, 0.0f, right), std::clamp(f.position.y + f.velocity.y, 0.0f, top)};
      Queue(f.id, f.position, static_cast<int>(FingerAction::Move));
    } else if (f.gesture == Gesture::Hold && Chance(0.2)) {
      // A held finger is never quite still.
      f.position = {std::clamp(f.position.x + Between(-1, 1), 0.0f, right), std::clamp(f.position.y + Between(-1, 1), 0.0f, top)};
      Queue(f.id, f.position, static_cast<int>(FingerAction::Move));
    }
    ++it;
  }
  if (_down.empty()) {
    if (_pause > 0) {
      --_pause;
      return;
    }
    // One finger mostly, sometimes a whole hand at once.
    const int fingers = Chance(0.15) ? Between(2, kMaxFingers) : 1;
    for (int i = 0; i < fingers; ++i) Press(width, height);
    _pause = Between(0, 40);
  } else if (static_cast<int>(_down.size()) < kMaxFingers && Chance(0.02)) {
    Press(width, height);  // another finger joins the one still down
  }
}

void PlayMonkey(uint32_t seed) {
  struct Run {
    MonkeyTouches monkey;
    std::string scene;
  };
  // The source is a copyable std::function, so the state sits behind a shared pointer: every copy
  // advances the same monkey, which lives as long as one of them.
  auto run = std::make_shared<Run>(Run{MonkeyTouches(seed), {}});
  Log::Info("Monkey: random touches of seed " + std::to_string(seed));
  Input::SetSource([run] {
    Scene* active = Engine::Current().Scenes().GetActiveScene();
    if (active && active->Name() != run->scene) {
      run->scene = active->Name();
      Log::Info("Monkey: in scene \"" + run->scene + "\" after " + std::to_string(run->monkey.EventsQueued()) +
                " finger events");
    }
    // The size is read each frame, so new touches follow a resized window.
    run->monkey.Step(Screen::Width(), Screen::Height());
  });
}

}  // namespace engine
