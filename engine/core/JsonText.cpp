#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
namespace {

// Where the parser is: one level per open array or object, for a fault the library reports
// without a position (a number out of range) and for the depth bound.
class PathTracker {
 public:
  struct TooDeep {};

  template <class Json>
  bool Event(int, nlohmann::detail::parse_event_t event, Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        EnterElement();
        _levels.push_back({event == E::array_start, 0, false, {}});
        if (static_cast<int>(_levels.size()) > kMaxJsonDepth) throw TooDeep{};
        break;
      case E::object_end:
      case E::array_end:
        if (!_levels.empty()) _levels.pop_back();
        break;
      case E::key:
        if (!_levels.empty() && parsed.is_string()) _levels.back().key = parsed.template get<std::string>();
        break;
      case E::value:
        EnterElement();
        break;
    }
    return true;
  }

  // The path of the value the parser was reading when it stopped: the next element of the
  // innermost array, as its value event never came.
  std::string PathOfPendingValue() const { return PathOf(_levels.size(), true); }
  // The path of the innermost open array or object.
  std::string PathOfInnermost() const { return PathOf(_levels.empty() ? 0 : _levels.size() - 1, false); }

 private:
  struct Level {
    bool array;
    size_t index;
    bool started;
    std::string key;
  };

  // A value, array or object begins inside the innermost array: it is that array's next element.
  void EnterElement() {
    if (_levels.empty() || !_levels.back().array) return;
    Level& l = _levels.back();
    if (l.started) ++l.index;
    l.started = true;
  }

  std::string PathOf(size_t count, bool pending) const {
    std::string path;
    for (size_t i = 0; i < count; ++i) {
      const Level& l = _levels[i];
      size_t index = pending && i + 1 == count && l.started ? l.index + 1 : l.index;
      path += "/" + (l.array ? std::to_string(index) : l.key);
    }
    return path.empty() ? "/" : path;
  }

  std::vector<Level> _levels;
};

}  // namespace

template <class Json>
std::string ParseJsonText(std::string_view text, Json& out) {
  PathTracker tracker;
  try {
    out = Json::parse(text, [&tracker](int depth, nlohmann::detail::parse_event_t event, Json& parsed) {
      return tracker.Event(depth, event, parsed);
    });
    return {};
  } catch (const PathTracker::TooDeep&) {
    out = nullptr;
    return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + tracker.PathOfInnermost();
  } catch (const nlohmann::json::parse_error& e) {
    out = nullptr;
    return std::string("malformed JSON: ") + e.what();
  } catch (const nlohmann::json::exception& e) {
    out = nullptr;
    return "at " + tracker.PathOfPendingValue() + ": " + e.what();
  }
}

template std::string ParseJsonText(std::string_view, nlohmann::json&);
template std::string ParseJsonText(std::string_view, nlohmann::ordered_json&);

bool IsWholeNumberIn(const nlohmann::json& value, int64_t lowest, int64_t highest) {
  if (value.is_number_unsigned()) return highest >= 0 && value.get<uint64_t>() <= static_cast<uint64_t>(highest);
  if (!value.is_number_integer()) return false;
  return value.get<int64_t>() >= lowest && value.get<int64_t>() <= highest;
}

}  // namespace engine
