#include "EventFeed.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"

namespace app {

using engine::FingerAction;
using engine::FingerEvent;
using engine::Input;
using engine::Vector2;

void EventFeed::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // A key that types nothing, such as an arrow, gets no text event; it is sent at the end of the
  // batch instead of waiting for the next key.
  FlushKey();
}

Vector2 EventFeed::MouseToScreen(int x, int y) const {
  const engine::IntSize size = _window.Size(), drawable = _window.DrawableSize();
  const float sx = size.width > 0 ? static_cast<float>(drawable.width) / size.width : 1;
  const float sy = size.height > 0 ? static_cast<float>(drawable.height) / size.height : 1;
  // Row y from the top is row (height - 1 - y) from the bottom.
  return {x * sx, (size.height - 1 - y) * sy};
}

Vector2 EventFeed::TouchToScreen(float x, float y) const {
  const engine::IntSize drawable = _window.DrawableSize();
  return {x * drawable.width, (1 - y) * drawable.height};
}

int EventFeed::FingerIdFor(int64_t sdlFinger, bool allocate) {
  auto it = _fingers.find(sdlFinger);
  if (it != _fingers.end()) return it->second;
  if (!allocate) return -1;
  // The smallest id from 1 that no finger down holds.
  int id = 1;
  while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second == id; })) ++id;
  _fingers[sdlFinger] = id;
  return id;
}

void EventFeed::FlushKey() {
  if (_pendingKey) Input::QueueKey(*_pendingKey);
  _pendingKey.reset();
}

void EventFeed::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      engine::Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      // Uncovered, resized, shown again: what the window shows may be gone.
      _redrawAsked = true;
      if (_window.HandleEvent(event)) {
        const engine::IntSize d = _window.DrawableSize();
        engine::Screen::SetSize(d.width, d.height);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      _mouseDown = true;
      Input::Queue(FingerEvent{0, MouseToScreen(event.button.x, event.button.y), FingerAction::Down});
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      Input::Queue(FingerEvent{0, MouseToScreen(event.motion.x, event.motion.y), FingerAction::Move});
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
      _mouseDown = false;
      Input::Queue(FingerEvent{0, MouseToScreen(event.button.x, event.button.y), FingerAction::Up});
      break;
    case SDL_FINGERDOWN:
      Input::Queue(FingerEvent{FingerIdFor(event.tfinger.fingerId, true), TouchToScreen(event.tfinger.x, event.tfinger.y),
                               FingerAction::Down});
      break;
    case SDL_FINGERMOTION: {
      const int id = FingerIdFor(event.tfinger.fingerId, false);
      if (id >= 0) Input::Queue(FingerEvent{id, TouchToScreen(event.tfinger.x, event.tfinger.y), FingerAction::Move});
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerIdFor(event.tfinger.fingerId, false);
      if (id < 0) break;
      _fingers.erase(event.tfinger.fingerId);
      Input::Queue(FingerEvent{id, TouchToScreen(event.tfinger.x, event.tfinger.y), FingerAction::Up});
      break;
    }
    case SDL_KEYDOWN: {
      FlushKey();
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      if (!event.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
        _window.SetFullscreen(!_window.IsFullscreen());
      }
      _pendingKey = engine::KeyEvent{static_cast<int>(key), {}};
      break;
    }
    case SDL_TEXTINPUT:
      if (_pendingKey && _pendingKey->text.empty()) {
        _pendingKey->text = event.text.text;
        FlushKey();
      } else {
        FlushKey();
        Input::QueueKey(engine::KeyEvent{0, event.text.text});
      }
      break;
    default:
      break;
  }
}

}  // namespace app
