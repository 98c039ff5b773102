// ClipEvents: the events of a clip that playback passes, and their delivery to the components of
// the animated object.
//
// Notes
// - Playback from `from` to `to` (seconds of state time, counting loops: 2.5 on a 1 s looping
//   clip is half-way through its third pass) passes an event when its time lies after `from`
//   (or at it, when `fromIncluded`: the first step after entering a state) and at or before `to`.
//   A looping clip passes its events once per pass; a clip that holds its last pose passes them
//   once. Going backwards passes nothing. One step passes at most kMaxClipEventsPerStep events
//   (the latest passes of a long step, so that a stall never floods the object with events).
// - Delivery calls the operation on every live component of the object that registered one of
//   that name, in component order; the argument is converted where no meaning is lost (a whole
//   number to a float operation). An event that no component takes is reported through `warn`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class SceneObject;

constexpr size_t kMaxClipEventsPerStep = 256;

void CollectClipEvents(const AnimationClip& clip, double from, bool fromIncluded, double to,
                       std::vector<const ClipEvent*>& out);

void SendClipEvent(SceneObject& object, const ClipEvent& event, const std::function<void(const std::string&)>& warn);

}  // namespace engine
