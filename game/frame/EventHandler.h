// EventHandler: a callback of the event bus, taking (sender, args), identified by what it calls.
//
// Notes
// - A handler is the pair (target object, operation). Two handlers made separately for the same
//   object and the same member function compare equal, so a subscriber can unregister with a
//   handler it makes anew: `EventHandler::Of(this, &InputMode::OnInputDown)`.
// - The target is kept as a pointer to the class that declares the method, so a handler made
//   through a derived pointer equals one made through a base pointer to the same object (also
//   under multiple inheritance, where the two addresses differ): unregistering through either
//   removes it.
// - The member-function pointer is kept as its bytes: C++ cannot order or hash such pointers,
//   but it can compare their representations, and the invoker (one per method type, and so per
//   declaring class) tells apart classes whose objects could share an address.
// - A free function is a handler without target; two handlers of the same function are equal.
// - The handler does not own its target: whoever registers a member function unregisters it
//   before the object goes away.
#pragma once

#include <array>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "game/frame/EventArgs.h"

namespace engine {
class Object;
}

namespace plumwick::EventSystem {

class EventHandler {
 public:
  using Function = void (*)(engine::Object* sender, EventArgs* args);

  // A handler calling target->method(sender, args). Method is a member function of T (const or
  // not) taking (engine::Object*, EventArgs*) and returning nothing.
  template <class T, class Method>
  static EventHandler Of(T* target, Method method) {
    static_assert(std::is_member_function_pointer_v<Method>, "Method must be a member function of T");
    static_assert(std::is_invocable_r_v<void, Method, T*, engine::Object*, EventArgs*>,
                  "Method must take (engine::Object* sender, EventArgs* args)");
    static_assert(sizeof(Method) <= kOperationSize, "member-function pointer larger than expected");
    if (target == nullptr) throw std::invalid_argument("EventHandler: a member-function handler needs a target");
    using Declaring = std::remove_pointer_t<decltype(DeclaringClass(method))>;
    const Declaring* declaring = target;  // the base subobject that declares the method
    EventHandler handler;
    handler._target = const_cast<void*>(static_cast<const void*>(declaring));
    std::memcpy(handler._operation.data(), &method, sizeof(Method));
    handler._invoke = &InvokeMember<Declaring, Method>;
    return handler;
  }

  // A handler calling a free function (or a lambda without captures).
  static EventHandler Of(Function function) {
    if (function == nullptr) throw std::invalid_argument("EventHandler: no function given");
    EventHandler handler;
    std::memcpy(handler._operation.data(), &function, sizeof(Function));
    handler._invoke = &InvokeFunction;
    return handler;
  }

  void operator()(engine::Object* sender, EventArgs* args) const { _invoke(*this, sender, args); }

  // The object a member-function handler calls (as the class that declares the method); null for
  // a free function.
  const void* Target() const { return _target; }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a._target == b._target && a._invoke == b._invoke && a._operation == b._operation;
  }

 private:
  using Invoker = void (*)(const EventHandler& self, engine::Object* sender, EventArgs* args);
  static constexpr size_t kOperationSize = 4 * sizeof(void*);

  EventHandler() = default;

  template <class M, class C>
  static C* DeclaringClass(M C::*);

  template <class T, class Method>
  static void InvokeMember(const EventHandler& self, engine::Object* sender, EventArgs* args) {
    Method method;
    std::memcpy(&method, self._operation.data(), sizeof(Method));
    (static_cast<T*>(self._target)->*method)(sender, args);
  }

  static void InvokeFunction(const EventHandler& self, engine::Object* sender, EventArgs* args) {
    Function function;
    std::memcpy(&function, self._operation.data(), sizeof(Function));
    function(sender, args);
  }

  void* _target = nullptr;
  std::array<unsigned char, kOperationSize> _operation{};  // unused bytes stay zero
  Invoker _invoke = nullptr;
};

}  // namespace plumwick::EventSystem
