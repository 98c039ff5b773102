// HookCall: every hook, message handler and pointer or contact callback of a component is called
// through CallHook, so that one that throws is logged with its component's type and its object's
// path, and the frame carries on with the next component. A stale handle met by one action of a
// child's game must not end the game.
//
// Notes
// - The log line reads: Exception in Recorder.OnUpdate on "Root/Child": <what>.
// - Programming errors stay loud where they should: an observer, when set, hears every failure
//   after it was logged (the test runner sets one that fails the running test), and without an
//   observer the environment variable PLUMWICK_HOOK_EXCEPTIONS=abort ends the process after the
//   log line (the tests set it for the whole-game runs of the executable).
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;
class SceneObject;

struct HookFailure {
  std::string componentType;
  std::string objectPath;
  std::string hook;
  std::string what;
  std::string Describe() const;
};

class HookExceptions {
 public:
  using Observer = std::function<void(const HookFailure&)>;
  // Replaces the observer (an empty one: none) and returns the previous one.
  static Observer SetObserver(Observer observer);
  // Logs the exception in flight (`error`) of `hook` on `component`, then tells the observer.
  static void Report(const Component* component, std::string_view hook, std::exception_ptr error);
};

// The C++ name of a type, readable ("engine::IPointerClickHandler").
std::string ReadableTypeName(const std::type_info& type);

// "Root/Child/Leaf": the names from the root down to the object.
std::string ObjectPath(const SceneObject& object);

template <class F>
void CallHook(const Component* component, std::string_view hook, F&& call) {
  try {
    call();
  } catch (...) {
    HookExceptions::Report(component, hook, std::current_exception());
  }
}

}  // namespace engine
