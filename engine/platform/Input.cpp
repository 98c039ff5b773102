#include "engine/platform/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

struct InputState {
  std::vector<Touch> touches;
  std::deque<FingerEvent> queue;
  std::vector<KeyEvent> keysQueued;
  std::vector<KeyEvent> keys;
  Vector2 mouse;
  std::function<void()> source;
  bool blocked = false;
  std::vector<Touch> none;
};

// The running engine's touch list: a fresh engine starts with no fingers down.
InputState& S() { return EngineContext::Current().Module<InputState>(); }

Touch* FindTouch(int fingerId) {
  for (Touch& t : S().touches)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

}  // namespace

int Input::TouchCount() { return S().blocked ? 0 : static_cast<int>(S().touches.size()); }

const Touch& Input::GetTouch(int index) {
  // TouchCount is 0 while blocked, so every index throws then.
  if (index < 0 || index >= TouchCount()) throw std::out_of_range("No touch " + std::to_string(index));
  return S().touches[index];
}

const Touch* Input::PrimaryTouch() {
  const Touch* found = nullptr;
  for (const Touch& t : Touches())
    if (t.primary && (!found || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) found = &t;
  return found;
}

const std::vector<Touch>& Input::Touches() { return S().blocked ? S().none : S().touches; }
void Input::SetBlocked(bool blocked) { S().blocked = blocked; }
bool Input::Blocked() { return S().blocked; }
const std::vector<Touch>& Input::UnblockedTouches() { return S().touches; }
Vector2 Input::MousePosition() { return S().mouse; }

void Input::Queue(const FingerEvent& event) { S().queue.push_back(event); }
void Input::QueueKey(const KeyEvent& event) { S().keysQueued.push_back(event); }
const std::vector<KeyEvent>& Input::Keys() { return S().keys; }

void Input::SetSource(std::function<void()> source) { S().source = std::move(source); }

void Input::BeginFrame() {
  InputState& s = S();
  if (s.source) s.source();
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // A finger that lifts in the same frame it went down keeps its Began for this frame; its
  // lift waits for the next.
  std::deque<FingerEvent> later;
  std::vector<int> begunNow;
  while (!s.queue.empty()) {
    FingerEvent e = s.queue.front();
    s.queue.pop_front();
    bool begun = std::find(begunNow.begin(), begunNow.end(), e.fingerId) != begunNow.end();
    if (begun && (e.action == FingerAction::Up || e.action == FingerAction::Cancel)) {
      later.push_back(e);
      continue;
    }
    if (!later.empty() && std::any_of(later.begin(), later.end(), [&](const FingerEvent& l) { return l.fingerId == e.fingerId; })) {
      later.push_back(e);
      continue;
    }
    if (e.fingerId == 0) s.mouse = e.position;
    Touch* t = FindTouch(e.fingerId);
    switch (e.action) {
      case FingerAction::Down:
        if (!t) {
          const bool primaryDown = std::any_of(s.touches.begin(), s.touches.end(), [](const Touch& o) {
            return o.primary && o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled;
          });
          s.touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began, !primaryDown});
          begunNow.push_back(e.fingerId);
        }
        break;
      case FingerAction::Move:
        if (t) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case FingerAction::Up:
      case FingerAction::Cancel:
        if (t) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = e.action == FingerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        break;
    }
  }
  s.queue = std::move(later);
  s.keys = std::move(s.keysQueued);
  s.keysQueued.clear();
}

// Drops the source and the blocked flag along with the touches and queues.
void Input::Reset() { S() = InputState(); }

void InputSystem::Install() {
  Engine& engine = Engine::Current();
  // Calling this again for the same engine adds no second system.
  if (!engine.HasSystem<InputSystem>()) engine.AdoptSystem(std::make_unique<InputSystem>());
}

}  // namespace engine
