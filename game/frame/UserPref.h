// UserPref: owns the save record for the whole process. It reads the save file once at start
// (writing a default one when there is none) and writes the whole record back whenever a caller
// asks; there is no dirty tracking and no automatic save.
//
// Notes
// - The file is "gameData.json" in the persistent data folder, written through the save-game
//   store, so a failed write keeps the earlier file whole.
// - Every save merges with the file as it is on disk then, as a second window of the game (or an
//   earlier run) may have written it: a level passed there stays passed, the further of two
//   statuses wins, and this record's settings and language win. The record in memory takes the
//   merged progress in too.
// - A damaged file (not JSON, cut short, unreadable, too large, wrong member types or values) is
//   logged, and the game runs on what could be read of it: every sound member and level entry,
//   defaults for the rest. The file stays as it was until the next save, which first keeps it
//   beside as "gameData.json.damaged-<date>" (and does not write when it cannot keep it).
// - A stop request that cuts reading the file short leaves the file alone: this run never saves.
// - On the page, a save of another tab reaches this one (TakeInSavedElsewhere).
// - A failed write is logged and swallowed: the game goes on with the record in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/services/SaveGameStore.h"
#include "game/frame/SaveData.h"

namespace plumwick {

class UserPref {
 public:
  // Raised with the record after every Load.
  using LoadedHandler = std::function<void(const SaveData& data)>;
  // Raised with the record after every Save; written tells whether the file was replaced.
  using SavedHandler = std::function<void(const SaveData& data, bool written)>;

  // Resets the notifications to ones that do nothing, starts from a default record and loads.
  void Init();
  // Replaces the record with the one in the file, or with a default record (see above).
  void Load();
  // Writes the record to the file, synchronously.
  void Save();

  // Takes in a save that another tab of the page made (the save file's text): its progress joins
  // the record; when that adds anything, the record is saved, so that the kept save holds both,
  // and a menu on show is drawn anew with the new progress. On the page Init arranges this.
  void TakeInSavedElsewhere(const std::string& text);

  SaveData& Data() { return _saveData; }
  const SaveData& Data() const { return _saveData; }

  void SetLoadedHandler(LoadedHandler handler) { _onLoaded = std::move(handler); }
  void SetSavedHandler(SavedHandler handler) { _onSaved = std::move(handler); }

  // The file on disk could not be read in full and the record in memory holds only what could;
  // true until a save replaces the file.
  bool FileDamaged() const { return _fileDamaged; }

  // The absolute path of the save file.
  std::filesystem::path FilePath() const { return _store.PathFor(_fileName); }

 private:
  bool Write(SaveData& data);

  SaveData _saveData;
  std::string _fileName = "gameData";
  engine::SaveGameStore _store;  // the persistent data folder
  LoadedHandler _onLoaded;
  SavedHandler _onSaved;
  bool _fileDamaged = false;
  bool _loadInterrupted = false;
};

}  // namespace plumwick
