// AnimationClipReader: reads a clip from an animation file (controllers and skeleton data share
// the form).
//
//   {"name": "Pulse", "length": 1.0, "loop": true,
//    "curves": [
//      {"path": "", "property": "localScale.x", "interpolation": "smooth",
//       "keys": [[0, 1], [0.5, 1.08], [1, 1]]},
//      {"path": "Eye/Lid", "property": "active", "keys": [[0, true], [0.9, false]]},
//      {"property": "localPosition.y",
//       "keys": [{"t": 0, "v": 0, "interpolation": "constant"}, {"t": 0.5, "v": 0.2, "in": 0, "out": 0}]},
//      {"path": "Eye", "property": "sprite", "keys": [[0, "Art/EyeOpen"], [0.9, "Art/EyeShut"]]}]}
//
// - "length" (seconds, above 0) defaults to the time of the last key of any curve (a pose clip
//   with every key at 0 lasts one frame, 1/60 s). "loop" defaults to false.
// - A key is [time, value] or {"t", "v" (or "text"), "in", "out", "interpolation"}; keys are in
//   time order, within [0, length]. "interpolation" ("linear", "constant", "smooth") of a curve
//   is the default of its keys; discrete and text properties always step. Smooth keys without
//   "in"/"out" get a slope through their neighbours (flat at the ends).
#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/JsonCursor.h"

namespace engine {

// Reads the clip at `node`; `withLoop` says whether a "loop" member belongs to this kind of file.
std::unique_ptr<AnimationClip> ReadAnimationClip(const JsonCursor& node, bool withLoop);

}  // namespace engine
