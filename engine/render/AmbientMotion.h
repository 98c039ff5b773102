// AmbientMotion: whether what an object draws is background motion only — some component on it or
// on one of its parents says it moves ambiently (Component::MovesAmbiently), as content marks it.
// The renderer keeps such drawing out of the frame's steady fingerprint, so that a screen whose
// only motion is ambient can be shown at a lower rate.
#pragma once

namespace engine {

class SceneObject;

bool InAmbientMotion(const SceneObject& object);
// Whether a component of the object itself (not of its parents) says it moves ambiently.
bool MovesAmbientlyItself(const SceneObject& object);

}  // namespace engine
