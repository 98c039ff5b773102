#include "engine/anim/AnimationClipReader.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <utility>

namespace engine {
namespace {

constexpr float kPoseClipLength = 1.0f / 60.0f;

Interpolation ReadInterpolation(const JsonCursor& node) {
  std::string name = node.String();
  if (name == "linear") return Interpolation::Linear;
  if (name == "constant") return Interpolation::Constant;
  if (name == "smooth") return Interpolation::Smooth;
  node.Fail("expected \"linear\", \"constant\" or \"smooth\"");
}

float ReadKeyValue(const JsonCursor& node, AnimatedValueKind kind) {
  // Only discrete properties may be written as true or false, which become 1 and 0; a number is
  // accepted for them too.
  if (kind == AnimatedValueKind::Discrete && node.Value().is_boolean()) return node.Bool() ? 1.0f : 0.0f;
  return node.Float();
}

// Reads one key; returns whether its tangents were written.
bool ReadKey(const JsonCursor& node, AnimatedValueKind kind, Interpolation fallback, Keyframe& key) {
  // Discrete and text keys are held as steps whatever the curve asks for, and the key's own
  // "interpolation" is read further down for Float only.
  key.interpolation = kind == AnimatedValueKind::Float ? fallback : Interpolation::Constant;
  if (node.Value().is_array()) {
    if (node.ArraySize() != 2) node.Fail("expected [time, value]");
    key.time = node.At(0).Float();
    if (kind == AnimatedValueKind::Text) key.text = node.At(1).String();
    else key.value = ReadKeyValue(node.At(1), kind);
    // The short form has no room for tangents, so the caller learns that AutoTangents must work
    // them out.
    return false;
  }
  if (kind == AnimatedValueKind::Text) node.ExpectObject({"t", "text"});
  else node.ExpectObject({"t", "v", "in", "out", "interpolation"});
  key.time = node["t"].Float();
  if (kind == AnimatedValueKind::Text) {
    key.text = node["text"].String();
    return false;
  }
  key.value = ReadKeyValue(node["v"], kind);
  if (kind == AnimatedValueKind::Float && node.Has("interpolation")) key.interpolation = ReadInterpolation(node["interpolation"]);
  bool given = node.Has("in") || node.Has("out");
  key.inTangent = node.Float("in", 0);
  // A single written tangent serves both sides: "in" 2 alone also gives out 2, and "out" 3 alone
  // is copied back to in by the next line.
  key.outTangent = node.Float("out", key.inTangent);
  if (node.Has("out") && !node.Has("in")) key.inTangent = key.outTangent;
  return given;
}

ClipCurve ReadCurve(const JsonCursor& node) {
  node.ExpectObject({"path", "property", "interpolation", "keys"});
  ClipCurve curve;
  curve.path = node.String("path", "");
  if (!curve.path.empty() && (curve.path.front() == '/' || curve.path.back() == '/'))
    node["path"].Fail("a path names objects below the animated one, like \"Eye/Lid\"");
  JsonCursor property = node["property"];
  curve.property = property.String();
  curve.binding = AnimationBindings::Find(curve.property);
  if (!curve.binding) property.Fail("no animatable property \"" + curve.property + "\"");
  Interpolation fallback = node.Has("interpolation") ? ReadInterpolation(node["interpolation"]) : Interpolation::Linear;

  JsonCursor keysNode = node["keys"];
  size_t count = keysNode.ArraySize();
  // ReadAnimationClip takes the last key of each curve without a check, so an empty curve must not
  // get past here.
  if (count == 0) keysNode.Fail("a curve needs at least one key");
  std::vector<Keyframe> keys(count);
  std::vector<bool> tangentsGiven(count);
  for (size_t i = 0; i < count; ++i) {
    JsonCursor keyNode = keysNode.At(i);
    tangentsGiven[i] = ReadKey(keyNode, curve.binding->kind, fallback, keys[i]);
    if (keys[i].time < 0) keyNode.Fail("a key's time is 0 or more");
    // Equal times pass, as two keys at one moment make a jump; only a step back fails, because the
    // curve's search needs ascending times.
    if (i > 0 && keys[i].time < keys[i - 1].time) keyNode.Fail("keys must be in time order");
  }
  curve.curve = AnimationCurve(std::move(keys));
  // Slopes depend on the neighbours on both sides, so they are worked out once all keys are in
  // place.
  curve.curve.AutoTangents(tangentsGiven);
  return curve;
}

ClipEvent ReadEvent(const JsonCursor& node, float length) {
  node.ExpectObject({"time", "method", "argument"});
  ClipEvent event;
  event.time = node["time"].Float();
  if (event.time < 0 || event.time > length) {
    std::ostringstream what;
    what << "an event's time lies within the clip's length of " << length << " s";
    node["time"].Fail(what.str());
  }
  event.method = node["method"].String();
  if (event.method.empty()) node["method"].Fail("an event needs the name of an operation");
  if (node.Has("argument")) {
    const nlohmann::json& a = node["argument"].Value();
    // The integer test comes before the general number test, which also holds for integers: 3
    // stays an int while 3.5 becomes a float.
    if (a.is_boolean()) event.argument = a.get<bool>();
    else if (a.is_number_integer()) event.argument = node["argument"].Int();
    else if (a.is_number()) event.argument = node["argument"].Float();
    else if (a.is_string()) event.argument = a.get<std::string>();
    else node["argument"].Fail("an event's argument is a bool, a number or a text");
  }
  return event;
}

}  // namespace

std::unique_ptr<AnimationClip> ReadAnimationClip(const JsonCursor& node, bool withLoop) {
  if (withLoop) node.ExpectObject({"name", "length", "loop", "ambient", "curves", "events"});
  else node.ExpectObject({"name", "length", "curves"});
  auto clip = std::make_unique<AnimationClip>();
  clip->name = node["name"].String();
  if (clip->name.empty()) node["name"].Fail("a clip needs a name");
  if (withLoop) {
    clip->loop = node.Bool("loop", false);
    clip->ambient = node.Bool("ambient", false);
  }

  std::set<std::pair<std::string, std::string>> seen;
  float lastKey = 0;
  if (node.Has("curves")) {
    JsonCursor curves = node["curves"];
    for (size_t i = 0; i < curves.ArraySize(); ++i) {
      JsonCursor curveNode = curves.At(i);
      ClipCurve curve = ReadCurve(curveNode);
      if (!seen.insert({curve.path, curve.property}).second)
        curveNode.Fail("a second curve for \"" + curve.property + "\" of \"" + curve.path + "\"");
      lastKey = std::max(lastKey, curve.curve.Keys().back().time);
      clip->curves.push_back(std::move(curve));
    }
  }

  if (node.Has("length")) {
    JsonCursor length = node["length"];
    clip->length = length.Float();
    if (clip->length <= 0) length.Fail("a clip's length is above 0 seconds");
    for (size_t i = 0; i < clip->curves.size(); ++i) {
      const auto& keys = clip->curves[i].curve.Keys();
      for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k].time > clip->length) {
          std::ostringstream what;
          what << "a key lies past the clip's length of " << clip->length << " s";
          node["curves"].At(i)["keys"].At(k).Fail(what.str());
        }
    }
  } else {
    clip->length = lastKey > 0 ? lastKey : kPoseClipLength;
  }

  if (clip->loop && clip->length < kMinLoopingClipLength) {
    std::ostringstream what;
    what << "a looping clip lasts at least " << kMinLoopingClipLength << " s, not " << clip->length << " s";
    (node.Has("length") ? node["length"] : node).Fail(what.str());
  }

  if (withLoop && node.Has("events")) {
    JsonCursor events = node["events"];
    for (size_t i = 0; i < events.ArraySize(); ++i) clip->events.push_back(ReadEvent(events.At(i), clip->length));
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace engine
