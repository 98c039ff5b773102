// EventFeed: turns the window's SDL events into the game's input — the mouse as finger 0, real
// touches as fingers 1 and up, key presses with their typed text — and reports resizes and quit.
//
// Notes
// - Positions become screen pixels of the drawable area with the origin at the bottom-left (the
//   mouse's window coordinates are scaled on high-density screens; touch coordinates come
//   normalized and are multiplied out).
// - The mouse is a finger only while its left button is down. Mouse events that SDL makes up
//   from touches are ignored, so one touch never counts twice.
// - Touch fingers get small ids from 1 upwards, reused after they lift; 0 is the mouse's.
// - F11 and Alt+Enter switch fullscreen; they still reach the game as keys.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"

union SDL_Event;

namespace app {

class EventFeed {
 public:
  explicit EventFeed(engine::Window& window) : _window(window) {}

  // Handles every pending event; resizes go to Screen, a quit to Application::Quit.
  void Pump();
  // Handles one event (Pump calls it for each).
  void Handle(const SDL_Event& event);
  // True when a window event since the last call means the frame must be drawn again.
  bool TakeRedrawAsked() {
    const bool asked = _redrawAsked;
    _redrawAsked = false;
    return asked;
  }

 private:
  engine::Vector2 MouseToScreen(int x, int y) const;
  engine::Vector2 TouchToScreen(float x, float y) const;
  int FingerIdFor(int64_t sdlFinger, bool allocate);
  void FlushKey();

  engine::Window& _window;
  bool _mouseDown = false;
  std::map<int64_t, int> _fingers;  // SDL finger id -> the game's finger id
  std::optional<engine::KeyEvent> _pendingKey;  // waits for the text its press may type
  bool _redrawAsked = false;
};

}  // namespace app
