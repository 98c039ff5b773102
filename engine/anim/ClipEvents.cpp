#include "engine/anim/ClipEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/HookCall.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool Passed(double time, double from, bool fromIncluded, double to) {
  return (fromIncluded ? time >= from : time > from) && time <= to;
}

// The argument the operation takes, or false when the event's cannot be handed to it.
bool Convert(const UiArgument& given, UiArgumentKind wanted, UiArgument& out) {
  if (wanted == UiArgumentKind::None) {
    out = std::monostate{};
    return true;
  }
  // The one conversion made: a whole 2 becomes 2.0f, while a float for an Int operation is refused
  // below.
  if (wanted == UiArgumentKind::Float && std::holds_alternative<int>(given)) {
    out = static_cast<float>(std::get<int>(given));
    return true;
  }
  out = given;
  switch (wanted) {
    case UiArgumentKind::Bool: return std::holds_alternative<bool>(given);
    case UiArgumentKind::Int: return std::holds_alternative<int>(given);
    case UiArgumentKind::Float: return std::holds_alternative<float>(given);
    case UiArgumentKind::Text: return std::holds_alternative<std::string>(given);
    default: return false;
  }
}

}  // namespace

void CollectClipEvents(const AnimationClip& clip, double from, bool fromIncluded, double to,
                       std::vector<const ClipEvent*>& out) {
  if (clip.events.empty() || to < from) return;
  const double length = clip.length;
  if (!clip.loop) {
    for (const ClipEvent& e : clip.events)
      if (Passed(e.time, from, fromIncluded, to)) out.push_back(&e);
    return;
  }
  if (!(length > 0) || !std::isfinite(to)) return;
  const double lastPass = std::floor(to / length);
  // Only as many of the latest passes as can give the most events a step may pass.
  const double passes = std::ceil(static_cast<double>(kMaxClipEventsPerStep) / clip.events.size());
  const double firstPass = std::max(std::floor(from / length), lastPass - passes);
  const size_t most = out.size() + kMaxClipEventsPerStep;
  for (double pass = firstPass; pass <= lastPass && out.size() < most; ++pass)
    for (const ClipEvent& e : clip.events)
      if (Passed(pass * length + e.time, from, fromIncluded, to) && out.size() < most) out.push_back(&e);
}

void SendClipEvent(SceneObject& object, const ClipEvent& event, const std::function<void(const std::string&)>& warn) {
  struct Call {
    Ref<Component> target;
    const UiMethod* method;
  };
  // The targets are gathered before the first call, since an operation may change the component
  // list while it is being walked.
  std::vector<Call> calls;
  for (const auto& c : object.Components())
    if (c->IsAlive())
      if (const UiMethod* m = UiMethodRegistry::Instance().Find(*c, event.method)) calls.push_back({c.get(), m});
  if (calls.empty()) {
    warn("no component takes the clip event \"" + event.method + "\"");
    return;
  }
  for (const Call& call : calls) {
    if (!call.target) continue;  // an earlier call destroyed it
    UiArgument argument;
    if (!Convert(event.argument, call.method->argument, argument)) {
      warn("the clip event \"" + event.method + "\" takes a " + UiArgumentKindName(call.method->argument) + " argument");
      continue;
    }
    Component* target = call.target.Get();
    CallHook(target, event.method, [&] { call.method->call(*target, argument); });
  }
}

}  // namespace engine
