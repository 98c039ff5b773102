/*
 * Turns an exception caught by CallHook into a HookFailure, logs it, and then either tells the
 * observer or, if none is set, ends the process when the environment asks for it. SetObserver and
 * Report share one observer, which starts out empty.
 */
#include "engine/core/HookCall.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

HookExceptions::Observer& CurrentObserver() {
  static HookExceptions::Observer observer;
  return observer;
}

// The registered name, or the C++ name of a type that was never registered.
std::string TypeNameOf(const Component& component) {
  if (std::string_view name = component.TypeName(); !name.empty()) return std::string(name);
  return ReadableTypeName(typeid(component));
}

// Rethrowing is the only way to look inside an exception_ptr; error must not be null.
std::string WhatOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
}

bool AbortRequested() {
  const char* mode = std::getenv("PLUMWICK_HOOK_EXCEPTIONS");
  return mode && std::string_view(mode) == "abort";
}

}  // namespace

std::string HookFailure::Describe() const {
  return "Exception in " + componentType + "." + hook + " on \"" + objectPath + "\": " + what;
}

HookExceptions::Observer HookExceptions::SetObserver(Observer observer) {
  // The old observer is handed back so that a caller can restore it later.
  Observer previous = std::move(CurrentObserver());
  CurrentObserver() = std::move(observer);
  return previous;
}

void HookExceptions::Report(const Component* component, std::string_view hook, std::exception_ptr error) {
  HookFailure failure;
  failure.hook = std::string(hook);
  failure.what = WhatOf(error);
  // Without a component, the type and path stay empty in the log line.
  if (component) {
    failure.componentType = TypeNameOf(*component);
    failure.objectPath = ObjectPath(component->Owner());
  }
  Log::Error(failure.Describe());
  // Calls a copy, so an observer may replace itself through SetObserver while it runs. What it
  // throws leaves Report and CallHook too.
  if (Observer observer = CurrentObserver()) observer(failure);
  else if (AbortRequested()) std::abort();
}

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && demangled ? demangled.get() : type.name();
}

std::string ObjectPath(const SceneObject& object) {
  std::string path = object.Name();
  // Prepends one ancestor per step: "Leaf", "Child/Leaf", "Root/Child/Leaf".
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
  return path;
}

}  // namespace engine
