#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>
#include <atomic>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

std::atomic<bool (*)()> stopCheck{nullptr};

// Builds the value as the library's own DOM builder does (linear: the library's callback parser
// rescans the parent array at every object's end), and keeps track of where the parser is: one
// level per open array or object, for a fault the library reports without a position (a number out
// of range) and for the depth bound.
template <class Json>
class TrackingBuilder {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  TrackingBuilder(Json& out, bool stopOnRequest) : _builder(out, true), _stopOnRequest(stopOnRequest) {}

  bool null() { return Scalar() && _builder.null(); }
  bool boolean(bool value) { return Scalar() && _builder.boolean(value); }
  bool number_integer(number_integer_t value) { return Scalar() && _builder.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return Scalar() && _builder.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) { return Scalar() && _builder.number_float(value, text); }
  bool string(string_t& value) { return Scalar() && _builder.string(value); }
  bool binary(binary_t& value) { return Scalar() && _builder.binary(value); }

  bool start_object(std::size_t size) { return Open(false) && _builder.start_object(size); }
  bool start_array(std::size_t size) { return Open(true) && _builder.start_array(size); }
  bool end_object() { return Close() && _builder.end_object(); }
  bool end_array() { return Close() && _builder.end_array(); }
  bool key(string_t& name) {
    if (!_levels.empty()) _levels.back().key = name;
    return Tick() && _builder.key(name);
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return _builder.parse_error(position, token, error);  // throws the library's exception
  }

  bool TooDeep() const { return _tooDeep; }
  bool Interrupted() const { return _interrupted; }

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

  // Now and then (a signal handler's flag is cheap, but not free per value) asks whether to stop.
  bool Tick() {
    if (!_stopOnRequest || ++_events % 4096 != 0) return true;
    auto check = stopCheck.load(std::memory_order_relaxed);
    if (check && check()) _interrupted = true;
    return !_interrupted;
  }

  bool Scalar() {
    EnterElement();
    return Tick();
  }

  bool Open(bool array) {
    EnterElement();
    _levels.push_back({array, 0, false, {}});
    if (static_cast<int>(_levels.size()) > kMaxJsonDepth) {
      _tooDeep = true;
      return false;
    }
    return Tick();
  }

  bool Close() {
    if (!_levels.empty()) _levels.pop_back();
    return true;
  }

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

  nlohmann::detail::json_sax_dom_parser<Json> _builder;
  bool _stopOnRequest;
  std::vector<Level> _levels;
  uint64_t _events = 0;
  bool _tooDeep = false;
  bool _interrupted = false;
};

}  // namespace

void SetJsonStopCheck(bool (*stopRequested)()) { stopCheck.store(stopRequested); }

template <class Json>
std::string ParseJsonText(std::string_view text, Json& out, bool stopOnRequest) {
  Json parsed;
  TrackingBuilder<Json> builder(parsed, stopOnRequest);
  try {
    bool complete = Json::sax_parse(text.begin(), text.end(), &builder);
    if (complete) {
      out = std::move(parsed);
      return {};
    }
    out = nullptr;
    if (builder.Interrupted()) return std::string(kJsonParseInterrupted);
    if (builder.TooDeep()) return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + builder.PathOfInnermost();
    return "malformed JSON";
  } catch (const nlohmann::json::parse_error& e) {
    out = nullptr;
    return std::string("malformed JSON: ") + e.what();
  } catch (const nlohmann::json::exception& e) {
    out = nullptr;
    return "at " + builder.PathOfPendingValue() + ": " + e.what();
  }
}

template std::string ParseJsonText(std::string_view, nlohmann::json&, bool);
template std::string ParseJsonText(std::string_view, nlohmann::ordered_json&, bool);

bool IsWholeNumberIn(const nlohmann::json& value, int64_t lowest, int64_t highest) {
  if (value.is_number_unsigned()) return highest >= 0 && value.get<uint64_t>() <= static_cast<uint64_t>(highest);
  if (!value.is_number_integer()) return false;
  return value.get<int64_t>() >= lowest && value.get<int64_t>() <= highest;
}

}  // namespace engine
