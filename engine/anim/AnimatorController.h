// AnimatorController: an animation controller asset — clips, parameters, and layers of states
// with transitions between them. Loaded by resource path: Resources::Load<AnimatorController>(
// "Animations/Preloader") reads content/resources/Animations/Preloader.json.
//
// File form (clips as in AnimationClipReader.h):
//   {"clips": [CLIP, ...],
//    "parameters": [{"name": "Open", "type": "bool", "default": false},   // bool float int trigger
//                   {"name": "Go", "type": "trigger"}],
//    "layers": [{"name": "Base", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Pulse", "speed": 1}, {"name": "Hidden"}],
//                "transitions": [
//                  {"from": "Idle", "to": "Hidden", "conditions": [{"parameter": "Open", "mode": "true"}]},
//                  {"from": "*", "to": "Idle", "conditions": [{"parameter": "Go"}], "duration": 0.25},
//                  {"from": "Hidden", "to": "Idle", "exitTime": 1}]}]}
//
// - A state without a clip poses nothing and lasts one second. "speed" defaults to 1.
// - "defaultState" defaults to the layer's first state.
// - Transitions: "from" a state or "*" (any state; such a transition skips the state it leads to
//   unless "toSelf" is true). They are checked in file order, any-state ones first; the first
//   whose conditions all hold and whose exit time (a normalized time, counting loops) has been
//   reached fires, at most one per layer and frame. A transition needs conditions, an exit time
//   or both. "offset" is the normalized time the new state starts at (0).
// - Conditions: bool "true"/"false" (default "true"); float "greater"/"less" with "value"; int
//   "greater"/"less"/"equals"/"notEqual" with "value"; trigger (mode "trigger" or none). The
//   triggers of a transition that fires are consumed.
// - "duration" (seconds) is read and kept, but the switch happens at once: there is no cross-fade.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

// Numbered as the scene editor numbers parameter kinds.
enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;    // normalized, counting loops
  float duration = 0;    // seconds; kept for the file's sake, the switch is immediate
  float offset = 0;      // normalized time the destination starts at
  bool toSelf = false;   // an any-state transition may restart the state it leads to
};

struct AnimatorState {
  std::string name;
  int nameHash = 0;
  const AnimationClip* clip = nullptr;
  float speed = 1;

  float Length() const { return clip ? clip->length : 1.0f; }
  bool Loop() const { return clip && clip->loop; }
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int FindState(std::string_view stateName) const;
};

class AnimatorController : public Object {
 public:
  // Reads a controller document; faults are SceneFileErrors naming `file` and the JSON path.
  static std::unique_ptr<AnimatorController> Read(const nlohmann::json& document, const std::string& file,
                                                  const std::string& name);
  // Loads the controller at a resource path; nullptr when there is no such file.
  static std::unique_ptr<AnimatorController> Load(const std::string& resourcePath);

  const std::vector<std::unique_ptr<AnimationClip>>& Clips() const { return _clips; }
  const AnimationClip* FindClip(std::string_view clipName) const;
  const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
  int FindParameter(std::string_view parameterName) const;  // -1 when none
  const std::vector<AnimatorLayer>& Layers() const { return _layers; }

 private:
  explicit AnimatorController(std::string name) : Object(std::move(name)) {}
  std::vector<std::unique_ptr<AnimationClip>> _clips;
  std::vector<AnimatorParameter> _parameters;
  std::vector<AnimatorLayer> _layers;
};

// The 32-bit hash of a state or parameter name (FNV-1a), for comparing names by number.
int AnimatorStringToHash(std::string_view name);

}  // namespace engine
