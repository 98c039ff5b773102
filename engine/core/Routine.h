// Routine: timed routines as C++20 coroutines, started on a component.
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds(0.5f);   // scaled game time
//     co_await engine::NextFrame();         // one frame
//     co_await engine::EndOfFrame();        // after this frame's cameras rendered
//     co_await OtherRoutine();              // another routine, run to its end
//     co_await engine::WaitForOperation(op);  // a scene load, until it is done
//     co_await engine::WaitFor(this, &Self::Ready);  // until a member predicate holds
//     engine::WaitUntil opened([this] { return door->Open(); });
//     co_await opened;                      // until any predicate holds (awaited by name)
//   }
//   StartRoutine(Blink());          or      StartRoutine("Blink", Blink());
//
// Notes
// - A routine runs at once, inside the call that starts it, up to its first wait.
// - A routine stops when it is stopped by name or all, when its component is destroyed and when
//   its scene object is deactivated. Stopping destroys the coroutine frame, and with it every
//   nested routine it was awaiting.
// - An exception escaping a routine is logged and ends that routine only.
// - g++ 12 destroys a closure (a lambda) written inside a co_await expression twice when the
//   routine is stopped at that wait. WaitForOperation and WaitFor need no closure in the routine;
//   a WaitUntil is awaited only by name (awaiting one made in place does not compile), so the
//   lambda lives in a declaration of its own:
//     engine::WaitUntil loaded([op] { return op->IsDone(); });
//     co_await loaded;
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class Component;
class AsyncOperation;
struct RoutineState;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(_handle); }
  Handle Release() {
    Handle h = _handle;
    _handle = {};
    return h;
  }

  // Awaiting a routine runs it to its end, then resumes the awaiting one.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

// What a suspended routine waits for, and the bookkeeping of one started routine.
struct RoutineState {
  Routine::Handle top;                 // the routine that was started (owned)
  std::coroutine_handle<> current;     // the innermost routine, suspended at a wait
  Component* owner = nullptr;
  std::string name;
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;                 // game time, for Seconds
  uint64_t waitFrame = 0;              // frame in which the wait began
  std::function<bool()> until;
  bool waitInEndPass = false;        // the wait began during the end-of-frame pass
  uint64_t id = 0;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
};

// Handle to a started routine, for StopRoutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
// Records the wait of the routine suspended at `h`.
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::NextFrame, 0, {}); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::EndOfFrame, 0, {}); }
  void await_resume() const noexcept {}
};

// Waits a number of seconds of scaled game time; a time scale of 0 holds it.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Seconds, seconds, {}); }
  void await_resume() const noexcept {}
};

// Waits until the predicate holds; checked once a frame with the frame's routines. Awaited by
// name only (see the notes above): `co_await WaitUntil(...)` does not compile.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) { detail::SetWait(h, WaitKind::Until, 0, std::move(predicate)); }
  void await_resume() const noexcept {}

  WaitUntil& operator co_await() & { return *this; }
  // Made in place, its closure would be destroyed twice when the routine is stopped at the wait.
  // Give the WaitUntil a name, or use WaitForOperation or WaitFor.
  WaitUntil& operator co_await() && = delete;
};

// Waits until a scene load or unload is done (at once when it already is). Holds the operation.
struct WaitForOperation {
  std::shared_ptr<const AsyncOperation> operation;
  explicit WaitForOperation(std::shared_ptr<const AsyncOperation> op) : operation(std::move(op)) {}
  bool await_ready() const;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until `(object->*predicate)()` is true, checked once a frame. The object must outlive
// the wait (the routine's own component does: the routine stops with it); an engine object that
// is destroyed meanwhile is not asked again, and the routine waits until it is stopped.
template <class T, class Predicate>
struct WaitFor {
  static_assert(std::is_member_function_pointer_v<Predicate>, "WaitFor takes a member function");
  T* object;
  Predicate predicate;
  WaitFor(T* o, Predicate p) : object(o), predicate(p) {}
  bool await_ready() const { return Check(object, predicate, Token(object)); }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Until, 0,
                    [o = object, p = predicate, token = Token(object)] { return Check(o, p, token); });
  }
  void await_resume() const noexcept {}

 private:
  static std::shared_ptr<const bool> Token(T* o) {
    if constexpr (std::is_base_of_v<Object, T>) return o ? o->LifeToken() : nullptr;
    else return nullptr;
  }
  static bool Check(T* o, Predicate p, const std::shared_ptr<const bool>& token) {
    if constexpr (std::is_base_of_v<Object, T>)
      if (!token || !*token) return false;
    return o && static_cast<bool>((o->*p)());
  }
};

}  // namespace engine
