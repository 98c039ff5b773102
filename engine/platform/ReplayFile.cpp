#include "engine/platform/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneReader.h"

namespace engine {
namespace {

const char* ActionName(FingerAction action) {
  switch (action) {
    case FingerAction::Down: return "down";
    case FingerAction::Move: return "move";
    case FingerAction::Up: return "up";
    case FingerAction::Cancel: return "cancel";
  }
  return "cancel";
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
  if (!std::isfinite(value)) return "0";  // JSON has no text for it; no finger is ever there
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// A whole number from lowest to highest. (IsWholeNumberIn lets an unsigned number below a
// positive lowest through.)
bool WholeIn(const nlohmann::json& value, int64_t lowest, int64_t highest) {
  return IsWholeNumberIn(value, lowest, highest) && value.get<int64_t>() >= lowest;
}

// A replay never runs longer than this many frames (a day at 60 frames a second).
constexpr int64_t kMostFrames = 60ll * 60 * 60 * 24;

}  // namespace

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
  const nlohmann::json doc = SceneReader::ParseFile(file, file.string());
  auto fail = [&](const std::string& path, const std::string& what) { throw SceneFileError(file.string(), path, what); };
  if (!doc.is_object()) fail("", "expected a replay: {\"seed\": ..., \"frames\": ..., \"touches\": [...]}");
  auto text = [&](const char* key) {
    if (!doc.contains(key)) return std::string();
    if (!doc[key].is_string()) fail(key, "expected a text");
    return doc[key].get<std::string>();
  };
  ReplayFile r;
  r.version = text("version");
  r.language = text("language");
  if (!doc.contains("seed") || !WholeIn(doc["seed"], 0, std::numeric_limits<uint32_t>::max()))
    fail("seed", "expected a whole number from 0 to 4294967295");
  r.seed = doc["seed"].get<uint32_t>();
  if (!doc.contains("frames") || !WholeIn(doc["frames"], 0, kMostFrames))
    fail("frames", "expected the number of frames the run lasted");
  r.frames = doc["frames"].get<uint64_t>();
  if (doc.contains("window")) {
    const auto& w = doc["window"];
    if (!w.is_array() || w.size() != 2 || !WholeIn(w[0], 1, 16384) || !WholeIn(w[1], 1, 16384))
      fail("window", "expected [width, height] in pixels");
    r.windowWidth = w[0].get<int>();
    r.windowHeight = w[1].get<int>();
  }
  if (doc.contains("save") && !doc["save"].is_null()) {
    if (!doc["save"].is_string()) fail("save", "expected the save file's text, or null");
    r.save = doc["save"].get<std::string>();
  }
  if (doc.contains("flags")) {
    if (!doc["flags"].is_array()) fail("flags", "expected a list of flags");
    for (size_t i = 0; i < doc["flags"].size(); ++i) {
      if (!doc["flags"][i].is_string()) fail("flags/" + std::to_string(i), "expected a text");
      r.flags.push_back(doc["flags"][i].get<std::string>());
    }
  }
  if (doc.contains("complete")) {
    if (!doc["complete"].is_boolean()) fail("complete", "expected true or false");
    r.complete = doc["complete"].get<bool>();
  }
  if (doc.contains("fixedDt")) {
    if (!doc["fixedDt"].is_number() || !(doc["fixedDt"].get<double>() > 0)) fail("fixedDt", "expected seconds above 0");
    r.fixedDt = doc["fixedDt"].get<double>();
  } else {
    if (!doc.contains("frameMicros") || !doc["frameMicros"].is_array())
      fail("frameMicros", "expected the frames' times ([[microseconds, frames], ...]) or \"fixedDt\"");
    const auto& runs = doc["frameMicros"];
    for (size_t i = 0; i < runs.size(); ++i) {
      const auto& run = runs[i];
      if (!run.is_array() || run.size() != 2 || !WholeIn(run[0], 1, 60'000'000) ||
          !WholeIn(run[1], 1, kMostFrames))
        fail("frameMicros/" + std::to_string(i), "expected [microseconds from 1, frames from 1]");
      const uint64_t count = run[1].get<uint64_t>();
      if (r.frameMicros.size() + count > r.frames) fail("frameMicros/" + std::to_string(i), "more frame times than frames");
      r.frameMicros.insert(r.frameMicros.end(), count, run[0].get<uint32_t>());
    }
    if (r.frameMicros.size() != r.frames) fail("frameMicros", "fewer frame times than frames");
  }
  return r;
}

std::string ReplayFile::ToJson() const {
  // Written by hand, a field or a touch a line: a replay stays readable and diffable.
  auto quoted = [](const std::string& s) { return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  std::string out = "{\"version\": " + quoted(version) + ", \"seed\": " + std::to_string(seed);
  if (windowWidth > 0) out += ", \"window\": [" + std::to_string(windowWidth) + ", " + std::to_string(windowHeight) + "]";
  out += ", \"language\": " + quoted(language) + ",\n";
  out += "\"save\": " + (save ? quoted(*save) : std::string("null")) + ",\n";
  out += "\"flags\": [";
  for (size_t i = 0; i < flags.size(); ++i) out += (i ? ", " : "") + quoted(flags[i]);
  out += "],\n\"frames\": " + std::to_string(frames) + ", \"complete\": " + (complete ? "true" : "false") + ",\n";
  if (fixedDt) {
    out += "\"fixedDt\": " + nlohmann::json(*fixedDt).dump() + ",\n";
  } else {
    out += "\"frameMicros\": [";
    for (size_t i = 0; i < frameMicros.size();) {
      size_t j = i;
      while (j < frameMicros.size() && frameMicros[j] == frameMicros[i]) ++j;
      out += (i ? "," : "") + std::string("[") + std::to_string(frameMicros[i]) + "," + std::to_string(j - i) + "]";
      i = j;
    }
    out += "],\n";
  }
  out += "\"touches\": [";
  for (size_t i = 0; i < touches.size(); ++i) {
    const TouchScript::Entry& t = touches[i];
    out += std::string(i ? ",\n" : "\n") + "{\"frame\": " + std::to_string(t.frame) +
           ", \"finger\": " + std::to_string(t.event.fingerId) +
           ", \"x\": " + Number(t.event.position.x) + ", \"y\": " + Number(t.event.position.y) +
           ", \"action\": \"" + ActionName(t.event.action) + "\"}";
  }
  out += "]}\n";
  return out;
}

}  // namespace engine
