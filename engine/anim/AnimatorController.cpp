#include "engine/anim/AnimatorController.h"

#include <cstdint>
#include <set>

#include "engine/anim/AnimationClipReader.h"
#include "engine/anim/JsonCursor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneReader.h"

namespace engine {
namespace {

// Initializing this constant runs the lambda, which registers the loader without a call from
// elsewhere. The value itself carries no information.
[[maybe_unused]] const bool g_loaderRegistered = [] {
  Resources::RegisterLoader<AnimatorController>(
      [](const std::string& path) -> std::unique_ptr<Object> { return AnimatorController::Load(path); });
  return true;
}();

// The match is exact and case-sensitive. No return follows the last line because Fail does not
// come back.
AnimatorParameterType ReadParameterType(const JsonCursor& node) {
  std::string type = node.String();
  if (type == "bool") return AnimatorParameterType::Bool;
  if (type == "float") return AnimatorParameterType::Float;
  if (type == "int") return AnimatorParameterType::Int;
  if (type == "trigger") return AnimatorParameterType::Trigger;
  node.Fail("expected \"bool\", \"float\", \"int\" or \"trigger\"");
}

AnimatorParameter ReadParameter(const JsonCursor& node) {
  node.ExpectObject({"name", "type", "default"});
  AnimatorParameter p;
  p.name = node["name"].String();
  if (p.name.empty()) node["name"].Fail("a parameter needs a name");
  p.type = ReadParameterType(node["type"]);
  // The declared type decides how the default is read and which field receives it; the other
  // default fields keep 0 or false. An int parameter with default 3 sets defaultInt alone.
  if (node.Has("default")) {
    JsonCursor value = node["default"];
    switch (p.type) {
      case AnimatorParameterType::Bool: p.defaultBool = value.Bool(); break;
      case AnimatorParameterType::Float: p.defaultFloat = value.Float(); break;
      case AnimatorParameterType::Int: p.defaultInt = value.Int(); break;
      case AnimatorParameterType::Trigger: value.Fail("a trigger has no default: it starts unset");
    }
  }
  return p;
}

// Needs the controller's parameters to be complete, since the parameter's type decides which modes
// are legal and whether a value is required.
AnimatorCondition ReadCondition(const JsonCursor& node, const AnimatorController& controller) {
  node.ExpectObject({"parameter", "mode", "value"});
  JsonCursor nameNode = node["parameter"];
  std::string name = nameNode.String();
  AnimatorCondition c;
  c.parameter = controller.FindParameter(name);
  if (c.parameter < 0) nameNode.Fail("no parameter \"" + name + "\"");
  AnimatorParameterType type = controller.Parameters()[c.parameter].type;

  // Bools and triggers have an obvious test, so their mode may be left out: {"parameter": "Go"} on
  // a trigger ends up as ConditionMode::If. Numbers have no such default.
  std::string mode;
  if (node.Has("mode")) mode = node["mode"].String();
  else if (type == AnimatorParameterType::Bool) mode = "true";
  else if (type == AnimatorParameterType::Trigger) mode = "trigger";
  else node.Fail("a condition on a number needs a \"mode\"");

  auto fail = [&](const char* allowed) { (node.Has("mode") ? node["mode"] : node).Fail(std::string("for this parameter, expected ") + allowed); };
  bool needsValue = false;
  switch (type) {
    case AnimatorParameterType::Bool:
      if (mode == "true") c.mode = ConditionMode::If;
      else if (mode == "false") c.mode = ConditionMode::IfNot;
      else fail("\"true\" or \"false\"");
      break;
    // A trigger shares ConditionMode::If with a true bool; the parameter's type is what tells them
    // apart later.
    case AnimatorParameterType::Trigger:
      if (mode == "trigger") c.mode = ConditionMode::If;
      else fail("\"trigger\"");
      break;
    case AnimatorParameterType::Float:
      if (mode == "greater") c.mode = ConditionMode::Greater;
      else if (mode == "less") c.mode = ConditionMode::Less;
      else fail("\"greater\" or \"less\"");
      needsValue = true;
      break;
    case AnimatorParameterType::Int:
      if (mode == "greater") c.mode = ConditionMode::Greater;
      else if (mode == "less") c.mode = ConditionMode::Less;
      else if (mode == "equals") c.mode = ConditionMode::Equals;
      else if (mode == "notEqual") c.mode = ConditionMode::NotEqual;
      else fail("\"greater\", \"less\", \"equals\" or \"notEqual\"");
      needsValue = true;
      break;
  }
  if (needsValue) {
    JsonCursor value = node["value"];
    // Both number types share one float threshold, which holds whole numbers exactly up to
    // 16777216 in magnitude.
    c.threshold = type == AnimatorParameterType::Int ? static_cast<float>(value.Int()) : value.Float();
  } else if (node.Has("value")) {
    // A stray value is an error rather than ignored, so a file cannot suggest a comparison that
    // never happens.
    node["value"].Fail("this condition takes no value");
  }
  return c;
}

int StateIndex(const JsonCursor& node, const AnimatorLayer& layer) {
  std::string name = node.String();
  int index = layer.FindState(name);
  if (index < 0) node.Fail("no state \"" + name + "\" in this layer");
  return index;
}

// Needs all of the layer's states to be read, because both ends are stored as indices into them.
AnimatorTransition ReadTransition(const JsonCursor& node, const AnimatorLayer& layer, const AnimatorController& controller) {
  node.ExpectObject({"from", "to", "conditions", "exitTime", "duration", "offset", "toSelf"});
  AnimatorTransition t;
  JsonCursor from = node["from"];
  // "*" is tested before the lookup, so as a source it means any state even if a state has that
  // name.
  t.from = from.String() == "*" ? AnimatorTransition::kAnyState : StateIndex(from, layer);
  t.to = StateIndex(node["to"], layer);
  if (node.Has("conditions")) {
    JsonCursor conditions = node["conditions"];
    for (size_t i = 0; i < conditions.ArraySize(); ++i) t.conditions.push_back(ReadCondition(conditions.At(i), controller));
  }
  // Presence is kept apart from the number because an exit time of 0 is valid and differs from
  // having none.
  if (node.Has("exitTime")) {
    t.hasExitTime = true;
    t.exitTime = node["exitTime"].Float();
    if (t.exitTime < 0) node["exitTime"].Fail("an exit time is 0 or more");
  }
  if (t.conditions.empty() && !t.hasExitTime) node.Fail("a transition needs conditions, an exit time or both");
  t.duration = node.Float("duration", 0);
  if (t.duration < 0) node["duration"].Fail("a duration is 0 or more");
  t.offset = node.Float("offset", 0);
  if (t.offset < 0) node["offset"].Fail("an offset is 0 or more");
  t.toSelf = node.Bool("toSelf", false);
  // The flag lifts the rule that an any-state transition skips its own destination, so it has no
  // meaning with a named source.
  if (t.toSelf && t.from != AnimatorTransition::kAnyState) node["toSelf"].Fail("only a transition from \"*\" has \"toSelf\"");
  return t;
}

}  // namespace

// Bytes are taken as unsigned so that non-ASCII characters are not sign-extended before the xor,
// and the multiplication wraps modulo 2^32. The result may be negative: "a" hashes to 0xE40C292C,
// returned as -468965076.
int AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Exact match by linear search, -1 when none. Read refuses duplicate names within a layer, so the
// first match is the only one.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
  for (const auto& clip : _clips)
    if (clip->name == clipName) return clip.get();
  return nullptr;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::Read(const nlohmann::json& document, const std::string& file,
                                                             const std::string& name) {
  JsonCursor root(document, file);
  root.ExpectObject({"clips", "parameters", "layers"});
  std::unique_ptr<AnimatorController> c(new AnimatorController(name));

  if (root.Has("clips")) {
    JsonCursor clips = root["clips"];
    for (size_t i = 0; i < clips.ArraySize(); ++i) {
      auto clip = ReadAnimationClip(clips.At(i), true);
      if (c->FindClip(clip->name)) clips.At(i)["name"].Fail("a second clip named \"" + clip->name + "\"");
      c->_clips.push_back(std::move(clip));
    }
  }

  if (root.Has("parameters")) {
    JsonCursor parameters = root["parameters"];
    for (size_t i = 0; i < parameters.ArraySize(); ++i) {
      AnimatorParameter p = ReadParameter(parameters.At(i));
      if (c->FindParameter(p.name) >= 0) parameters.At(i)["name"].Fail("a second parameter named \"" + p.name + "\"");
      c->_parameters.push_back(std::move(p));
    }
  }

  JsonCursor layers = root["layers"];
  if (layers.ArraySize() == 0) layers.Fail("a controller needs at least one layer");
  std::set<std::string> layerNames;
  for (size_t i = 0; i < layers.ArraySize(); ++i) {
    JsonCursor node = layers.At(i);
    node.ExpectObject({"name", "defaultState", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = node.String("name", i == 0 ? "Base Layer" : "Layer " + std::to_string(i));
    if (!layerNames.insert(layer.name).second) node["name"].Fail("a second layer named \"" + layer.name + "\"");

    JsonCursor states = node["states"];
    if (states.ArraySize() == 0) states.Fail("a layer needs at least one state");
    for (size_t s = 0; s < states.ArraySize(); ++s) {
      JsonCursor stateNode = states.At(s);
      stateNode.ExpectObject({"name", "clip", "speed"});
      AnimatorState state;
      state.name = stateNode["name"].String();
      if (state.name.empty()) stateNode["name"].Fail("a state needs a name");
      if (layer.FindState(state.name) >= 0) stateNode["name"].Fail("a second state named \"" + state.name + "\"");
      state.nameHash = AnimatorStringToHash(state.name);
      if (stateNode.Has("clip")) {
        JsonCursor clipNode = stateNode["clip"];
        state.clip = c->FindClip(clipNode.String());
        if (!state.clip) clipNode.Fail("no clip \"" + clipNode.String() + "\"");
      }
      state.speed = stateNode.Float("speed", 1);
      layer.states.push_back(std::move(state));
    }
    layer.defaultState = node.Has("defaultState") ? StateIndex(node["defaultState"], layer) : 0;

    if (node.Has("transitions")) {
      JsonCursor transitions = node["transitions"];
      for (size_t t = 0; t < transitions.ArraySize(); ++t)
        layer.transitions.push_back(ReadTransition(transitions.At(t), layer, *c));
    }
    c->_layers.push_back(std::move(layer));
  }
  return c;
}

// A missing file gives nullptr, while a file that is found but has a faulty controller throws. The
// resource path becomes the controller's name; the file path serves the error messages.
std::unique_ptr<AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  auto file = Resources::FindFile(resourcePath, {".json"});
  if (file.empty()) return nullptr;
  nlohmann::json document = SceneReader::ParseFile(file, resourcePath);
  return Read(document, file.string(), resourcePath);
}

}  // namespace engine
