// Input: the touch list the game reads each frame, filled by the window (mouse as touch 0, real
// touch screens), by a touch script, or by tests — all through the same queue of finger events.
// The running engine owns the list (EngineContext.h): a fresh engine starts with no fingers.
//
// Notes
// - Positions are screen pixels with the origin at the bottom-left.
// - Events queued between frames are applied at the start of the next frame: a finger that went
//   down reads Began in that frame, then Stationary or Moved, and Ended in the frame it lifted;
//   an ended finger is gone from the list the frame after.
// - A down and an up within one frame both count: the touch reads Began, then Ended next frame.
// - The primary finger is the one that went down while no other primary finger was down (lifted
//   fingers do not count); it stays primary until it lifts. A finger that goes down beside it is
//   not primary for its whole life, even after the primary one lifts. Which platform id a finger
//   has (the mouse is 0, touch screens count from 1) plays no part.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  bool primary = false;  // the first finger down of its gesture
};

enum class FingerAction { Down, Move, Up, Cancel };

struct FingerEvent {
  int fingerId = 0;
  Vector2 position;
  FingerAction action = FingerAction::Down;
};

// A key press for the GUI pass (the developer console types with it).
struct KeyEvent {
  int key = 0;          // SDL key code
  std::string text;     // typed text, when the press produced some
};

class Input {
 public:
  static int TouchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();
  // The primary finger's touch (see the notes), or nullptr when none is in the list. In the frame
  // one primary finger lifts and the next goes down, the lifting one is given.
  static const Touch* PrimaryTouch();
  // The last position of finger 0 (or the mouse), kept after it lifts.
  static Vector2 MousePosition();

  // Queued now, applied at the start of the next frame.
  static void Queue(const FingerEvent& event);
  static void QueueKey(const KeyEvent& event);
  // The keys pressed since the last frame started.
  static const std::vector<KeyEvent>& Keys();

  // While blocked (a full-screen advert is up) the game sees no touches; the one who blocked
  // reads them with UnblockedTouches.
  static void SetBlocked(bool blocked);
  static bool Blocked();
  static const std::vector<Touch>& UnblockedTouches();

  // Called at the start of every frame, before the queue is applied: a replayed script.
  static void SetSource(std::function<void()> source);

  // Applies the queue (the input system calls it at the start of every frame).
  static void BeginFrame();
  // Forgets every finger and queued event.
  static void Reset();
};

// The system that applies the queue at the start of every frame.
class InputSystem : public EngineSystem {
 public:
  // Adds the input system to the current engine once.
  static void Install();
  void ReadInput() override { Input::BeginFrame(); }
};

}  // namespace engine
