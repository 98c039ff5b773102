#include "engine/platform/TouchScript.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneReader.h"

namespace engine {

TouchScript TouchScript::Load(const std::filesystem::path& file) {
  nlohmann::json doc = SceneReader::ParseFile(file, file.string());
  auto fail = [&](const std::string& path, const std::string& what) { throw SceneFileError(file.string(), path, what); };
  if (!doc.is_object() || !doc.contains("touches") || !doc["touches"].is_array()) fail("", R"(expected {"touches": [...]})");
  TouchScript script;
  const auto& list = doc["touches"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string at = "touches/" + std::to_string(i);
    if (!e.is_object()) fail(at, "expected an object");
    Entry entry;
    if (e.contains("frame") && e["frame"].is_number_unsigned()) {
      entry.frame = e["frame"].get<uint64_t>();
    } else if (e.contains("time") && e["time"].is_number() && e["time"].get<double>() >= 0) {
      entry.byTime = true;
      entry.time = e["time"].get<double>();
    } else {
      fail(at, "needs \"frame\" (a whole number from 0) or \"time\" (seconds from 0)");
    }
    for (const char* axis : {"x", "y"})
      if (!e.contains(axis) || !e[axis].is_number()) fail(at + "/" + axis, "expected a number of pixels");
    entry.event.position = {e["x"].get<float>(), e["y"].get<float>()};
    if (e.contains("finger")) {
      if (!IsWholeNumberIn(e["finger"], 0, std::numeric_limits<int>::max()))
        fail(at + "/finger", "expected a whole number from 0");
      entry.event.fingerId = e["finger"].get<int>();
    }
    std::string action = e.contains("action") && e["action"].is_string() ? e["action"].get<std::string>() : "";
    if (action == "down") entry.event.action = FingerAction::Down;
    else if (action == "move") entry.event.action = FingerAction::Move;
    else if (action == "up") entry.event.action = FingerAction::Up;
    else if (action == "cancel") entry.event.action = FingerAction::Cancel;
    else fail(at + "/action", "expected \"down\", \"move\", \"up\" or \"cancel\"");
    script._entries.push_back(entry);
  }
  return script;
}

void TouchScript::QueueDue(uint64_t frame, double realTime) {
  while (_next < _entries.size()) {
    const Entry& e = _entries[_next];
    bool due = e.byTime ? realTime + 1e-9 >= e.time : frame >= e.frame;
    if (!due) break;
    Input::Queue(e.event);
    ++_next;
  }
}

void PlayTouchScript(TouchScript script) {
  // Copies of the source share one script and so one next_; otherwise each copy would replay from
  // its own place.
  auto shared = std::make_shared<TouchScript>(std::move(script));
  Input::SetSource([shared] {
    Engine& engine = Engine::Current();
    shared->QueueDue(engine.FrameCount(), engine.RealTime());
  });
}

}  // namespace engine
