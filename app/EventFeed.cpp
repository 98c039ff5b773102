#include "EventFeed.h"

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"

namespace app {

using engine::FingerAction;
using engine::FingerEvent;
using engine::Input;
using engine::Vector2;

bool EventFeed::PushTouch(const FingerEvent& event, engine::IntSize drawable) {
  // The platform's ids of the game's fingers now down.
  static std::map<int, SDL_FingerID> down;
  static SDL_FingerID nextId = 1001;
  SDL_FingerID id = 0;
  if (event.action == FingerAction::Down) {
    id = nextId++;
    down[event.fingerId] = id;
  } else {
    auto it = down.find(event.fingerId);
    if (it == down.end()) return false;
    id = it->second;
    if (event.action != FingerAction::Move) down.erase(it);
  }
#ifdef __EMSCRIPTEN__
  // In a browser a real touch is a DOM touch event on the canvas, which SDL turns into its
  // finger events: the pushed touch is one too, at the canvas's CSS pixels.
  const char* type = event.action == FingerAction::Down   ? "touchstart"
                     : event.action == FingerAction::Move ? "touchmove"
                     : event.action == FingerAction::Up   ? "touchend"
                                                          : "touchcancel";
  const float fx = std::clamp(event.position.x / std::max(drawable.width, 1), 0.0f, 1.0f);
  const float fy = std::clamp(1 - event.position.y / std::max(drawable.height, 1), 0.0f, 1.0f);
  return EM_ASM_INT({
    const canvas = Module.canvas;
    if (!canvas || typeof Touch === "undefined") return 0;
    const box = canvas.getBoundingClientRect();
    const x = box.left + $1 * box.width;
    const y = box.top + $2 * box.height;
    const touch = new Touch({identifier: $0, target: canvas, clientX: x, clientY: y, pageX: x + window.scrollX,
                             pageY: y + window.scrollY, screenX: x, screenY: y, force: 1});
    const type = UTF8ToString($3);
    const ending = type === "touchend" || type === "touchcancel";
    canvas.dispatchEvent(new TouchEvent(type, {touches: ending ? [] : [touch], targetTouches: ending ? [] : [touch],
                                               changedTouches: [touch], bubbles: true, cancelable: true}));
    return 1;
  }, static_cast<int>(id), fx, fy, type) != 0;
#else
  constexpr SDL_TouchID kDevice = 0x70757368;  // a made-up touch device
  SDL_Event e{};
  switch (event.action) {
    case FingerAction::Down: e.type = SDL_FINGERDOWN; break;
    case FingerAction::Move: e.type = SDL_FINGERMOTION; break;
    case FingerAction::Up:
    case FingerAction::Cancel: e.type = SDL_FINGERUP; break;
  }
  e.tfinger.timestamp = SDL_GetTicks();
  e.tfinger.touchId = kDevice;
  e.tfinger.fingerId = id;
  const float w = static_cast<float>(std::max(drawable.width, 1)), h = static_cast<float>(std::max(drawable.height, 1));
  e.tfinger.x = std::clamp(event.position.x / w, 0.0f, 1.0f);
  e.tfinger.y = std::clamp(1 - event.position.y / h, 0.0f, 1.0f);
  e.tfinger.pressure = event.action == FingerAction::Up || event.action == FingerAction::Cancel ? 0.0f : 1.0f;
  return SDL_PushEvent(&e) == 1;
#endif
}

void EventFeed::Pump() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  FlushKey();
}

Vector2 EventFeed::MouseToScreen(int x, int y) const {
  const engine::IntSize size = _window ? _window->Size() : _size, drawable = DrawableSize();
  const float sx = size.width > 0 ? static_cast<float>(drawable.width) / size.width : 1;
  const float sy = size.height > 0 ? static_cast<float>(drawable.height) / size.height : 1;
  // Row y from the top is row (height - 1 - y) from the bottom.
  return {x * sx, (size.height - 1 - y) * sy};
}

Vector2 EventFeed::TouchToScreen(float x, float y) const {
  const engine::IntSize drawable = DrawableSize();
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
      if (_window && _window->HandleEvent(event)) {
        const engine::IntSize d = _window->DrawableSize();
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
      if (_window && !event.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
        _window->SetFullscreen(!_window->IsFullscreen());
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
