#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ClipEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(engine::Animator, "Animator")

namespace engine {
namespace {

constexpr double kWholeNumberTolerance = 1e-6;

const char* ParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

// Summed frame times seldom land exactly on a whole pass. A value of 0.9999999995 becomes 1, so a
// looping clip shows its start and an exit time of 1 counts as reached, while 1.5 stays as it is.
double SnapToWhole(double normalized) {
  double whole = std::round(normalized);
  return std::fabs(normalized - whole) < kWholeNumberTolerance ? whole : normalized;
}

}  // namespace

void Animator::Describe(TypeDescription<Animator>& t) {
  t.Field("controller", &Animator::_controller).Field("speed", &Animator::_speed);
}

void Animator::SetController(AnimatorController* controller) {
  _controller = controller;
  EnsureRuntime();
  for (size_t i = 0; i < _layers.size(); ++i) WriteLayer(static_cast<int>(i), true);
}

void Animator::OnCreate() {
  if (!EnsureRuntime()) return;
  for (size_t i = 0; i < _layers.size(); ++i) WriteLayer(static_cast<int>(i), true);
}

void Animator::OnEnable() {
  // Whatever moved the objects while the animator was off, its pose is written again.
  for (LayerState& layer : _layers) layer.rewrite = true;
}

void Animator::OnUpdate() { Step(Time::DeltaTime()); }

bool Animator::EnsureRuntime() const {
  const AnimatorController* controller = _controller.Get();
  if (controller == _builtFor) return controller != nullptr;
  _builtFor = controller;
  _parameters.clear();
  _layers.clear();
  if (!controller) return false;
  for (const AnimatorParameter& p : controller->Parameters())
    _parameters.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  _layers.resize(controller->Layers().size());
  for (size_t i = 0; i < _layers.size(); ++i) Enter(static_cast<int>(i), controller->Layers()[i].defaultState, 0);
  return true;
}

void Animator::Enter(int layer, int state, float normalizedTime) const {
  LayerState& l = _layers[layer];
  const AnimatorState& s = _builtFor->Layers()[layer].states[state];
  l.state = state;
  l.time = static_cast<double>(normalizedTime) * s.Length();
  std::vector<std::string> missing;
  l.eventsFrom = l.time;
  l.eventsFromIncluded = true;
  l.pose.Bind(s.clip, Owner(), &missing);
  for (const std::string& m : missing)
    if (_warned.insert(m).second)
      Warn("clip \"" + s.clip->name + "\" animates " + m + ", which the object lacks");
  l.rewrite = true;
}

float Animator::NormalizedTime(int layer) const {
  const LayerState& l = _layers[layer];
  const AnimatorState& s = _builtFor->Layers()[layer].states[l.state];
  return static_cast<float>(SnapToWhole(l.time / s.Length()));
}

bool Animator::WriteLayer(int layer, bool forceFloats) const {
  LayerState& l = _layers[layer];
  const AnimatorState& s = _builtFor->Layers()[layer].states[l.state];
  if (!s.clip) {
    l.rewrite = false;
    return false;
  }
  double normalized = SnapToWhole(l.time / s.Length());
  double fraction = s.Loop() ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
  float clipTime = static_cast<float>(fraction * s.Length());
  bool wrote = l.pose.Apply(clipTime, forceFloats || l.rewrite, l.rewrite);
  l.rewrite = false;
  return wrote;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!EnsureRuntime()) {
    Warn("no controller to play \"" + std::string(stateName) + "\" with");
    return;
  }
  const auto& layers = _builtFor->Layers();
  if (layer >= static_cast<int>(layers.size()) || layer < -1) {
    Warn("no layer " + std::to_string(layer) + " to play \"" + std::string(stateName) + "\" on");
    return;
  }
  bool found = false;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    if (layer != -1 && i != layer) continue;
    int state = layers[i].FindState(stateName);
    if (state < 0) continue;
    found = true;
    Enter(i, state, normalizedTime);
  }
  if (!found) {
    Warn("no state \"" + std::string(stateName) + "\"" + (layer == -1 ? "" : " in layer " + std::to_string(layer)));
    return;
  }
  bool wrote = false;
  for (int i = 0; i < static_cast<int>(_layers.size()); ++i)
    if (_layers[i].rewrite || wrote) wrote = WriteLayer(i, wrote) || wrote;
}

void Animator::Step(float seconds) {
  if (!EnsureRuntime() || seconds == 0) return;
  const auto& layers = _builtFor->Layers();
  bool lowerWrote = false;
  std::vector<const ClipEvent*> passed;
  for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
    LayerState& l = _layers[i];
    const AnimatorState& state = layers[i].states[l.state];
    l.time += static_cast<double>(seconds) * state.speed * _speed;
    if (state.clip) CollectClipEvents(*state.clip, l.eventsFrom, l.eventsFromIncluded, l.time, passed);
    l.eventsFrom = l.time;
    l.eventsFromIncluded = false;
    TakeTransition(i);
    lowerWrote = WriteLayer(i, lowerWrote) || lowerWrote;
  }
  if (passed.empty()) return;
  // Copies: a call may change the controller. A call may destroy this animator; the rest are
  // then dropped.
  std::vector<ClipEvent> events;
  for (const ClipEvent* e : passed) events.push_back(*e);
  Ref<Animator> self(this);
  for (const ClipEvent& e : events) {
    if (!self || !IsAlive()) return;
    SendClipEvent(Owner(), e, [this](const std::string& m) {
      if (_warned.insert(m).second) Warn(m);
    });
  }
}

bool Animator::TakeTransition(int layer) {
  const AnimatorLayer& def = _builtFor->Layers()[layer];
  LayerState& l = _layers[layer];
  float normalized = NormalizedTime(layer);
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : def.transitions) {
      bool fromAny = t.from == AnimatorTransition::kAnyState;
      if (fromAny != (pass == 0)) continue;
      if (!fromAny && t.from != l.state) continue;
      if (fromAny && t.to == l.state && !t.toSelf) continue;
      if (t.hasExitTime && normalized < t.exitTime) continue;
      bool holds = true;
      for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
      if (!holds) continue;
      for (const AnimatorCondition& c : t.conditions)
        if (_builtFor->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) _parameters[c.parameter].b = false;
      Enter(layer, t.to, t.offset);
      return true;
    }
  }
  return false;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const ParameterValue& v = _parameters[c.parameter];
  AnimatorParameterType type = _builtFor->Parameters()[c.parameter].type;
  float value = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
  switch (c.mode) {
    case ConditionMode::If: return v.b;
    case ConditionMode::IfNot: return !v.b;
    case ConditionMode::Greater: return value > c.threshold;
    case ConditionMode::Less: return value < c.threshold;
    case ConditionMode::Equals: return v.i == static_cast<int>(c.threshold);
    case ConditionMode::NotEqual: return v.i != static_cast<int>(c.threshold);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Parameters

const AnimatorParameter* Animator::Parameter(std::string_view name, AnimatorParameterType type, int* index) const {
  if (!EnsureRuntime()) {
    Warn("no controller for the parameter \"" + std::string(name) + "\"");
    return nullptr;
  }
  int i = _builtFor->FindParameter(name);
  if (i < 0) {
    Warn("no parameter \"" + std::string(name) + "\"");
    return nullptr;
  }
  const AnimatorParameter& p = _builtFor->Parameters()[i];
  if (p.type != type) {
    Warn("the parameter \"" + p.name + "\" is a " + ParameterTypeName(p.type) + ", not a " + ParameterTypeName(type));
    return nullptr;
  }
  *index = i;
  return &p;
}

void Animator::SetBool(std::string_view name, bool value) {
  int i = 0;
  if (Parameter(name, AnimatorParameterType::Bool, &i)) _parameters[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = 0;
  return Parameter(name, AnimatorParameterType::Bool, &i) ? _parameters[i].b : false;
}
void Animator::SetFloat(std::string_view name, float value) {
  int i = 0;
  if (Parameter(name, AnimatorParameterType::Float, &i)) _parameters[i].f = value;
}
float Animator::GetFloat(std::string_view name) const {
  int i = 0;
  return Parameter(name, AnimatorParameterType::Float, &i) ? _parameters[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  int i = 0;
  if (Parameter(name, AnimatorParameterType::Int, &i)) _parameters[i].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = 0;
  return Parameter(name, AnimatorParameterType::Int, &i) ? _parameters[i].i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  int i = 0;
  if (Parameter(name, AnimatorParameterType::Trigger, &i)) _parameters[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  int i = 0;
  if (Parameter(name, AnimatorParameterType::Trigger, &i)) _parameters[i].b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  int i = 0;
  return Parameter(name, AnimatorParameterType::Trigger, &i) ? _parameters[i].b : false;
}
bool Animator::HasParameter(std::string_view name) const {
  return EnsureRuntime() && _builtFor->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------------------------------------
// States

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
  const AnimatorState& s = _builtFor->Layers()[layer].states[_layers[layer].state];
  info.name = s.name;
  info.nameHash = s.nameHash;
  info.normalizedTime = NormalizedTime(layer);
  info.length = s.Length();
  info.loop = s.Loop();
  info.speed = s.speed;
  return info;
}

bool Animator::MovesAmbiently() const {
  if (!EnsureRuntime() || _layers.empty()) return false;
  for (size_t layer = 0; layer < _layers.size(); ++layer) {
    const int state = _layers[layer].state;
    if (state < 0) return false;
    const AnimationClip* clip = _builtFor->Layers()[layer].states[state].clip;
    if (!clip || !clip->ambient) return false;
  }
  return true;
}

double Animator::NextDueIn() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!EnsureRuntime()) return kNever;
  const auto& layers = _builtFor->Layers();
  double due = kNever;
  for (size_t i = 0; i < _layers.size(); ++i) {
    const LayerState& l = _layers[i];
    if (l.state < 0) continue;
    const AnimatorState& state = layers[i].states[l.state];
    const double rate = static_cast<double>(state.speed) * _speed;
    if (rate <= 0) continue;
    const double length = state.Length();
    const double inClip = state.Loop() ? std::fmod(l.time, length) : l.time;
    double next = state.Loop() || inClip < length ? length : kNever;  // clip time
    if (state.clip)
      for (const ClipCurve& c : state.clip->curves)
        for (const Keyframe& key : c.curve.Keys())
          if (key.time > inClip + 1e-6) {
            next = std::min(next, static_cast<double>(key.time));
            break;
          }
    due = std::min(due, (next - inClip) / rate);
    for (const AnimatorTransition& t : layers[i].transitions) {
      const bool fromAny = t.from == AnimatorTransition::kAnyState;
      if ((!fromAny && t.from != l.state) || (fromAny && t.to == l.state && !t.toSelf)) continue;
      bool holds = true;
      for (const AnimatorCondition& c : t.conditions) holds = holds && Holds(c);
      if (!holds) continue;
      const double exitAt = t.hasExitTime ? t.exitTime * length : 0;  // state time
      due = std::min(due, std::max(0.0, exitAt - l.time) / rate);
    }
  }
  return due;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  // An empty name is never a match, not even against the default info of a layer out of range.
  return GetCurrentAnimatorStateInfo(layer).IsName(stateName) && !stateName.empty();
}

int Animator::LayerCount() const { return EnsureRuntime() ? static_cast<int>(_layers.size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
  if (!EnsureRuntime() || layer < 0 || layer >= static_cast<int>(_layers.size())) return "";
  return _builtFor->Layers()[layer].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!EnsureRuntime()) return -1;
  const auto& layers = _builtFor->Layers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

std::vector<const AnimationClip*> Animator::Clips() const {
  std::vector<const AnimationClip*> clips;
  if (const AnimatorController* c = _controller.Get())
    for (const auto& clip : c->Clips()) clips.push_back(clip.get());
  return clips;
}

void Animator::Warn(const std::string& message) const {
  Log::Warning("[Animator] " + (IsAlive() ? Owner().Name() : std::string("?")) + ": " + message);
}

}  // namespace engine
