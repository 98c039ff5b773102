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
// - Without a window (a headless run) it reads SDL's event queue all the same, for a frame of a
//   fixed size: touches pushed into that queue (PushTouch) come through it exactly as a touch
//   screen's would.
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
  explicit EventFeed(engine::Window& window) : _window(&window) {}
  // A feed with no window, for a frame of `size` pixels.
  explicit EventFeed(engine::IntSize size) : _size(size) {}

  // Pushes a finger event of the game (screen pixels from the bottom-left of a drawable area of
  // `drawable` pixels) into SDL's event queue as the platform's own touch: a finger event of a
  // made-up touch device with normalised coordinates, and a finger id of its own for every
  // finger that goes down (never the game's id). False when SDL refused it. In a browser it is
  // a DOM touch event dispatched on the canvas instead, which SDL reads as a real touch.
  static bool PushTouch(const engine::FingerEvent& event, engine::IntSize drawable);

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

  engine::IntSize DrawableSize() const { return _window ? _window->DrawableSize() : _size; }

  engine::Window* _window = nullptr;
  engine::IntSize _size;
  bool _mouseDown = false;
  std::map<int64_t, int> _fingers;  // SDL finger id -> the game's finger id
  std::optional<engine::KeyEvent> _pendingKey;  // waits for the text its press may type
  bool _redrawAsked = false;
};

}  // namespace app
