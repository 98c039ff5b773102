#include "engine/core/Routine.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = other._handle;
    other._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = _handle.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  return _handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A started routine has no continuation, so it finishes here; so does a nested one after an
  // exception, and its parent is not resumed.
  if (p.continuation && p.root && !p.root->stopRequested) return p.continuation;
  if (p.root) p.root->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
  // The whole routine ends, not only the nested one that threw.
  if (root) root->stopRequested = true;
}

bool WaitForOperation::await_ready() const { return !operation || operation->IsDone(); }

void WaitForOperation::await_suspend(Routine::Handle h) const {
  // The predicate holds its own share of the operation, which keeps it alive through the wait.
  detail::SetWait(h, WaitKind::Until, 0, [op = operation] { return op->IsDone(); });
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
  RoutineState* root = h.promise().root;
  if (!root) throw std::logic_error("A routine waited without being started on a component");
  Engine& engine = Engine::Current();
  root->current = h;
  root->wait = kind;
  root->resumeAt = engine.GameTime() + seconds;
  root->waitFrame = engine.FrameCount();
  root->until = std::move(until);
  root->waitInEndPass = engine.InEndOfFramePass();
}
}  // namespace detail

}  // namespace engine
