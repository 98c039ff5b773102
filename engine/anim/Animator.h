// Animator: plays an AnimatorController on its scene object — one current state per layer,
// parameters that drive transitions, and the pose of each layer's clip written every frame.
//
//   auto* animator = object->GetComponent<engine::Animator>();
//   animator->Play("Transition");                 // on every layer that has the state, from 0
//   animator->Play("Open", 0, 0.5f);              // layer 0, from half-way
//   animator->SetBool("Open", true);              // transitions are taken in the next frame
//   if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1) ...
//
// Scene-file fields: "controller" (a controller resource path, or {"resource": path}), "speed".
//
// Notes
// - Time is scaled game time: each frame the current states advance by Time::DeltaTime() x the
//   state's speed x the animator's speed. With no time passing (a time scale of 0) nothing moves
//   and no transition is taken.
// - Normalized time counts loops: 1.5 is one and a half loops. A non-looping state's normalized
//   time keeps growing past 1 while its pose holds the last key. Values within 1e-6 of a whole
//   number read as that number, as the routine clock counts deadlines.
// - Play takes effect at once: the state info and the pose reflect the new state when it returns.
// - Layers are written in order, later layers over earlier ones (every layer has full weight).
// - The state and the parameters survive disabling and re-enabling; a new controller starts
//   every layer in its default state with the parameters at their defaults.
// - Curves whose object or property is missing are skipped, with one warning per animator.
// - A clip's events (ClipEvents.h) are sent to the components of the animated object after the
//   frame's step has written every layer: those of a state just entered, from its entry time on.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/BoundClip.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;          // "" when there is no controller or no such layer
  int nameHash = 0;          // AnimatorStringToHash(name)
  float normalizedTime = 0;  // counts loops
  float length = 0;          // seconds of the state's clip (1 without a clip)
  bool loop = false;
  float speed = 1;           // the state's own speed

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
 public:
  static void Describe(TypeDescription<Animator>& t);

  AnimatorController* Controller() const { return _controller.Get(); }
  void SetController(AnimatorController* controller);

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // Plays a state from `normalizedTime` on layer `layer`, or with -1 on every layer that has a
  // state of that name. An unknown state or layer logs a warning and changes nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

  // Parameters. An unknown name or a parameter of another type logs a warning and changes
  // nothing (reads give false or 0).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // States.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  int LayerCount() const;
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when none

  // The controller's clips in file order; empty without a controller.
  std::vector<const AnimationClip*> Clips() const;

  // Advances by `seconds` of animation time, takes transitions and writes the pose; the
  // per-frame update calls it with Time::DeltaTime().
  void Step(float seconds);

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // True while every layer plays a clip marked ambient (and the animator runs at all).
  bool MovesAmbiently() const override;
  // Until the next key of a current clip, a clip's end or loop, or a transition's exit time; at
  // once when a transition's conditions already hold.
  double NextDueIn() const override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  struct LayerState {
    int state = -1;
    double time = 0;  // seconds of clip time into the state
    BoundClip pose;
    bool rewrite = true;  // the pose must be written in full at the next write
    double eventsFrom = 0;     // state time up to which the clip's events have been passed
    bool eventsFromIncluded = true;
  };

  // Builds the layers and parameters for the current controller when it changed.
  bool EnsureRuntime() const;
  void Enter(int layer, int state, float normalizedTime) const;
  bool TakeTransition(int layer);
  bool Holds(const AnimatorCondition& condition) const;
  float NormalizedTime(int layer) const;
  bool WriteLayer(int layer, bool forceFloats) const;
  const AnimatorParameter* Parameter(std::string_view name, AnimatorParameterType type, int* index) const;
  void Warn(const std::string& message) const;

  Ref<AnimatorController> _controller;
  float _speed = 1;

  // Playback state, built lazily for the controller so that const readers see it too.
  mutable const AnimatorController* _builtFor = nullptr;
  mutable std::vector<ParameterValue> _parameters;
  mutable std::vector<LayerState> _layers;
  mutable std::set<std::string> _warned;
};

}  // namespace engine
