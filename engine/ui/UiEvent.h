// UiEvent: an interface event (a click, a value change) with the calls a scene file bound to it
// and the callbacks code added.
//
//   button->onClick.AddListener([] { ... });
//   toggle->onValueChanged.AddListener([](bool on) { ... });
//
// Scene-file form: an array of bound calls (see UiMethods.h)
//   [{"object": "Path/In/File", "component": "TypeName", "method": "OnBack", "argument": 2}]
// Every call is checked while the file is read: the object, the component on it, the operation
// and the kind of its argument; a fault names the file and the place.
//
// Notes
// - Invoke runs the bound calls first, then the listeners, each in the order it was added. A call
//   whose component has been destroyed is skipped.
// - Cloning copies the bound calls (redirected into the clone); listeners stay with the original.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/ui/UiMethods.h"

namespace engine {

struct UiCall {
  Ref<Component> target;
  const UiMethod* method = nullptr;
  UiArgument argument;          // the scene file's argument, when fixedArgument
  bool fixedArgument = false;

  // Calls the operation with the fixed argument or, without one, with the event's value.
  void Invoke(const UiArgument& eventValue) const {
    if (!target || !method) return;
    method->call(*target.Get(), fixedArgument ? argument : eventValue);
  }
};

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  size_t ListenerCount() const { return _listeners.size(); }

  std::vector<UiCall>& Calls() { return _calls; }
  const std::vector<UiCall>& Calls() const { return _calls; }

  void Invoke(Args... args) const {
    UiArgument value = ToArgument(args...);
    // Copies: a call may add listeners or destroy the owner of this event.
    std::vector<UiCall> calls = _calls;
    std::vector<Listener> listeners = _listeners;
    for (const UiCall& c : calls) c.Invoke(value);
    for (const Listener& l : listeners) l(args...);
  }

 private:
  static UiArgument ToArgument() { return {}; }
  template <class A>
  static UiArgument ToArgument(const A& a) {
    if constexpr (UiArgumentKindOfValue<A>() == UiArgumentKind::Other) {
      return {};
    } else {
      return UiArgument(a);
    }
  }

  std::vector<UiCall> _calls;
  std::vector<Listener> _listeners;
};

// Reading one bound call; `eventKind` is what the event hands over.
void ReadUiCall(const nlohmann::json& j, UiCall& out, UiArgumentKind eventKind, ReadContext& ctx);

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static void Read(const nlohmann::json& j, UiEvent<Args...>& out, ReadContext& ctx) {
    const size_t n =
        json_field::ReadArraySize(j, ctx, R"(expected an array of {"object", "component", "method"} calls)");
    std::vector<UiCall> calls(n);
    std::string base = ctx.path;
    for (size_t i = 0; i < n; ++i) {
      ctx.path = base + "/" + std::to_string(i);
      ReadUiCall(json_field::Element(j, i), calls[i], UiArgumentKindOf<Args...>(), ctx);
    }
    ctx.path = base;
    out.Calls() = std::move(calls);
  }
  static void Copy(const UiEvent<Args...>& from, UiEvent<Args...>& to, CloneContext& ctx) {
    to.Calls() = from.Calls();
    for (UiCall& c : to.Calls()) c.target = ctx.Map(c.target.Get());
  }
};

}  // namespace engine
