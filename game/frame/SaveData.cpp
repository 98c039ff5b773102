#include "game/frame/SaveData.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace plumwick {
namespace {

using Json = SaveData::Json;
using State = SaveData::LevelStatus::State;

// The double nearest to the float's shortest text, so that 0.1f goes to the file as 0.1 rather
// than as the widened 0.10000000149011612. JSON has no infinity or NaN, and a file this record
// could not read back would cost all progress, so those go as the default 0.
Json FloatMember(float value) {
  if (!std::isfinite(value)) value = 0.0f;
  char buffer[32];
  // Without a precision, to_chars writes the fewest digits that give the same float back. It adds
  // no terminator, so the parse below stops at written.ptr.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0.0;
  std::from_chars(buffer, written.ptr, widened);
  return Json(widened);
}

[[noreturn]] void Damaged(const std::string& member, const char* expected) {
  throw SaveData::FormatError("save data member \"" + member + "\": expected " + expected);
}

bool ReadBool(const Json& json, const std::string& member) {
  if (!json.is_boolean()) Damaged(member, "true or false");
  return json.get<bool>();
}

// Accepts whole numbers that fit 32 bits; 3000000000 is above 2147483647 and falls through to
// Damaged, as does 5.0, which the parser holds as a floating-point number.
int32_t ReadInt(const Json& json, const std::string& member) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t range would turn negative when read as int64_t.
  if (json.is_number_unsigned()) {
    if (json.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return static_cast<int32_t>(json.get<uint64_t>());
  } else if (json.is_number_integer()) {
    int64_t value = json.get<int64_t>();
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(value);
  }
  Damaged(member, "a 32-bit integer");
}

float ReadFloat(const Json& json, const std::string& member) {
  if (!json.is_number()) Damaged(member, "a number");
  double value = json.get<double>();
  // Written as a negated comparison so that NaN fails it too. The check must precede the cast,
  // since converting a double beyond the float range, such as 1e39, is undefined.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) Damaged(member, "a number in the range of a float");
  return static_cast<float>(value);
}

// Where Salvage collects the faults it steps over; null while FromJson reads strictly. Kept out
// of ReadMember's arguments so that every member line reads the same in both modes.
thread_local std::vector<std::string>* salvageFaults = nullptr;

// Sets field from the member name of object when it is there; a missing member keeps the field.
// While salvaging, a damaged member keeps the field too and its fault is noted.
template <class T, class Reader>
void ReadMember(const Json& object, const char* name, T& field, Reader reader) {
  auto it = object.find(name);
  if (it == object.end()) return;
  try {
    field = reader(*it, name);
  } catch (const SaveData::FormatError& e) {
    if (!salvageFaults) throw;
    salvageFaults->push_back(e.what());
  }
}

// An object without a status member gives Closed, the default of LevelStatus.
SaveData::LevelStatus ReadLevelStatus(const Json& json, const std::string& member) {
  if (!json.is_object()) Damaged(member, "an object");
  SaveData::LevelStatus status;
  auto it = json.find("status");
  if (it != json.end()) {
    int32_t value = ReadInt(*it, member + ".status");
    // The cast below would accept any integer, so the range is checked here; it relies on Closed
    // and Opened being the lowest and highest states.
    if (value < static_cast<int32_t>(State::Closed) || value > static_cast<int32_t>(State::Opened))
      Damaged(member + ".status", "0, 1 or 2");
    status.status = static_cast<State>(value);
  }
  return status;
}

template <class T, class Reader>
std::vector<T> ReadArray(const Json& json, const std::string& member, Reader reader) {
  if (!json.is_array()) Damaged(member, "an array");
  std::vector<T> items;
  items.reserve(json.size());
  // The position joins the path, so a bad status in the fourth value is reported as
  // levelData.values[3].status.
  for (size_t i = 0; i < json.size(); ++i) items.push_back(reader(json[i], member + "[" + std::to_string(i) + "]"));
  return items;
}

// Each entry whose key and status are sound, paired by position; the rest is noted as a fault.
void SalvageLevelData(const Json& json, SaveData::LevelStatusDictionary& levelData, std::vector<std::string>& faults) {
  auto keys = json.find("keys");
  auto values = json.find("values");
  if (keys == json.end() || !keys->is_array() || values == json.end() || !values->is_array()) {
    faults.push_back("save data member \"levelData\": expected arrays \"keys\" and \"values\"");
    return;
  }
  if (keys->size() != values->size())
    faults.push_back("save data member \"levelData\": " + std::to_string(keys->size()) + " keys and " +
                     std::to_string(values->size()) + " values");
  for (size_t i = 0; i < keys->size() && i < values->size(); ++i) {
    try {
      int32_t level = ReadInt((*keys)[i], "levelData.keys[" + std::to_string(i) + "]");
      SaveData::LevelStatus status = ReadLevelStatus((*values)[i], "levelData.values[" + std::to_string(i) + "]");
      levelData.dictionary.Set(level, status);
    } catch (const SaveData::FormatError& e) {
      faults.push_back(e.what());
    }
  }
}

void ReadLevelData(const Json& json, SaveData::LevelStatusDictionary& levelData) {
  if (salvageFaults) {
    if (json.is_object()) return SalvageLevelData(json, levelData, *salvageFaults);
    salvageFaults->push_back("save data member \"levelData\": expected an object");
    return;
  }
  if (!json.is_object()) Damaged("levelData", "an object");
  if (auto it = json.find("keys"); it != json.end())
    levelData.keys = ReadArray<int32_t>(*it, "levelData.keys", ReadInt);
  if (auto it = json.find("values"); it != json.end())
    levelData.values = ReadArray<SaveData::LevelStatus>(*it, "levelData.values", ReadLevelStatus);
  try {
    levelData.OnAfterDeserialize();
  } catch (const std::out_of_range& e) {
    throw SaveData::FormatError(std::string("save data member \"levelData\": ") + e.what());
  }
}

}  // namespace

void SaveData::SetLevelPassed(int32_t level) {
  // An existing entry is left alone, so passing a level again does not take it from Opened back to
  // JustOpened.
  if (!levelData.dictionary.ContainsKey(level)) levelData.dictionary.Set(level, LevelStatus{LevelStatus::State::JustOpened});
}

// Reading changes the record: after SetLevelPassed(3), the first call for level 3 returns
// JustOpened and later ones return Opened. Asking about a level without an entry adds none.
SaveData::LevelStatus::State SaveData::GetLevelStatus(int32_t level) {
  LevelStatus* entry = levelData.dictionary.Find(level);
  if (!entry) return LevelStatus::State::Closed;
  LevelStatus::State status = entry->status;
  entry->status = LevelStatus::State::Opened;
  return status;
}

SaveData::Json SaveData::ToJson() {
  levelData.OnBeforeSerialize();
  Json values = Json::array();
  for (const LevelStatus& value : levelData.values) values.push_back(Json{{"status", static_cast<int32_t>(value.status)}});

  Json json = Json::object();
  json["useMagnet"] = useMagnet;
  json["liteDrag"] = liteDrag;
  json["skipPuzzle"] = skipPuzzle;
  json["smallPuzzle"] = smallPuzzle;
  json["rateUsShow"] = rateUsShow;
  json["rateUsClicked"] = rateUsClicked;
  json["playCount"] = playCount;
  json["giftProgress"] = giftProgress;
  json["puzzleIndex"] = puzzleIndex;
  json["smallPuzzleIndex"] = smallPuzzleIndex;
  json["curLang"] = curLang;
  json["levelRectPosition"] = FloatMember(levelRectPosition);
  json["showAdverts"] = showAdverts;
  json["musicOn"] = musicOn;
  json["soundsOn"] = soundsOn;
  json["levelData"] = Json{{"keys", levelData.keys}, {"values", std::move(values)}};
  return json;
}

SaveData SaveData::FromJson(const Json& json) {
  if (!json.is_object()) throw FormatError("save data: expected a JSON object");
  SaveData data;
  ReadMember(json, "useMagnet", data.useMagnet, ReadBool);
  ReadMember(json, "liteDrag", data.liteDrag, ReadBool);
  ReadMember(json, "skipPuzzle", data.skipPuzzle, ReadBool);
  ReadMember(json, "smallPuzzle", data.smallPuzzle, ReadBool);
  ReadMember(json, "rateUsShow", data.rateUsShow, ReadBool);
  ReadMember(json, "rateUsClicked", data.rateUsClicked, ReadBool);
  ReadMember(json, "playCount", data.playCount, ReadInt);
  ReadMember(json, "giftProgress", data.giftProgress, ReadInt);
  ReadMember(json, "puzzleIndex", data.puzzleIndex, ReadInt);
  ReadMember(json, "smallPuzzleIndex", data.smallPuzzleIndex, ReadInt);
  ReadMember(json, "curLang", data.curLang, ReadInt);
  ReadMember(json, "levelRectPosition", data.levelRectPosition, ReadFloat);
  ReadMember(json, "showAdverts", data.showAdverts, ReadBool);
  ReadMember(json, "musicOn", data.musicOn, ReadBool);
  ReadMember(json, "soundsOn", data.soundsOn, ReadBool);
  if (auto it = json.find("levelData"); it != json.end()) ReadLevelData(*it, data.levelData);
  return data;
}

SaveData SaveData::Salvage(const Json& json, std::vector<std::string>& faults) {
  if (!json.is_object()) {
    faults.push_back("save data: expected a JSON object");
    return SaveData();
  }
  struct Collecting {
    explicit Collecting(std::vector<std::string>& faults) { salvageFaults = &faults; }
    ~Collecting() { salvageFaults = nullptr; }
  } collecting(faults);
  return FromJson(json);
}

void SaveData::MergeProgressFrom(const SaveData& other) {
  for (const auto& [level, theirs] : other.levelData.dictionary) {
    LevelStatus* ours = levelData.dictionary.Find(level);
    if (!ours)
      levelData.dictionary.Set(level, theirs);
    else if (theirs.status > ours->status)
      ours->status = theirs.status;
  }
}

}  // namespace plumwick
