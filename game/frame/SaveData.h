// SaveData: the one record of everything the game keeps between runs (settings and progress per
// level), and its form in the save file.
//
// Notes
// - Callers change the fields directly and then ask UserPref to save; nothing saves by itself.
// - The file form is one compact JSON object whose members stand in the order of the fields
//   below. Reading keeps the default of every member the file lacks and ignores members the record
//   does not have; a member of the wrong type (or a level list with more keys than values) is
//   damage, and FromJson throws SaveData::FormatError naming the member. Salvage reads the same
//   form but keeps what is sound: each member of the right type and range, each level entry whose
//   key and status are sound; every fault it steps over is named in its list.
// - A level's status only moves forward: no entry (Closed) -> JustOpened when the level is passed
//   -> Opened once a level icon has asked for it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/frame/SerializableDictionary.h"

namespace plumwick {

class SaveData {
 public:
  using Json = nlohmann::ordered_json;

  struct LevelStatus {
    enum class State : int32_t {
      Closed = 0,      // not passed (also what a level without an entry reports)
      JustOpened = 1,  // passed, and its icon has not shown the passed state yet
      Opened = 2,      // passed, and its icon has shown it
    };
    State status = State::Closed;

    friend bool operator==(const LevelStatus&, const LevelStatus&) = default;
  };

  // Level number -> status.
  class LevelStatusDictionary : public SerializableDictionary<int32_t, LevelStatus> {};

  class FormatError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  bool useMagnet = true;        // magnet help of the puzzle pieces and the drag interaction
  bool liteDrag = true;         // lite mode of the drag interaction
  bool skipPuzzle = false;      // skip the puzzle phase of a level
  bool smallPuzzle = false;     // pick the puzzle's pieces from the small sets
  bool rateUsShow = false;      // stored only
  bool rateUsClicked = false;   // stored only
  int32_t playCount = 0;        // application starts
  int32_t giftProgress = 0;     // stored only
  int32_t puzzleIndex = 0;      // fixed piece set of the puzzle board, 0 = random
  int32_t smallPuzzleIndex = -1;  // the same for the small sets
  int32_t curLang = 10;         // chosen language; 10 (Language None) = not chosen yet
  float levelRectPosition = 0.0f;  // the level chosen last; the level chooser scrolls back to it
  bool showAdverts = true;      // house adverts between levels (a parent can turn them off)
  bool musicOn = true;          // the background music is heard
  bool soundsOn = true;         // effect sounds are heard
  LevelStatusDictionary levelData = LevelStatusDictionary::New<LevelStatusDictionary>();

  // Records level as passed (JustOpened) unless it already has an entry. Does not save.
  void SetLevelPassed(int32_t level);
  // Closed when level has no entry; otherwise the stored status, after which the stored status
  // becomes Opened. Does not save.
  LevelStatus::State GetLevelStatus(int32_t level);

  // The file form. Mirrors levelData into its keys and values first.
  Json ToJson();
  // A record read from the file form; throws FormatError when it is damaged.
  static SaveData FromJson(const Json& json);
  // What can be read of a damaged file form (see above); faults gets one line per damaged part.
  static SaveData Salvage(const Json& json, std::vector<std::string>& faults);

  // Takes in the progress of other, as a second window or tab of the game saved it: a level
  // passed there is passed here too, and of two statuses of one level the further one stays.
  // Settings are not touched: the record that is being written keeps its own.
  void MergeProgressFrom(const SaveData& other);
};

}  // namespace plumwick
