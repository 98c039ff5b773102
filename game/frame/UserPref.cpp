#include "game/frame/UserPref.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/StateManager.h"

namespace plumwick {

void UserPref::Init() {
  _onLoaded = [](const SaveData&) {};
  _onSaved = [](const SaveData&, bool) {};
  _saveData = SaveData();
  _store.RemoveStaleTemporaryFiles();
#ifdef __EMSCRIPTEN__
  // One record for the page's whole life: the handler never outlives it.
  engine::SaveGameStore::SetChangedElsewhereHandler([this](const std::string& name, const std::string& text) {
    if (name == _fileName) TakeInSavedElsewhere(text);
  });
#endif
  Load();
}

void UserPref::TakeInSavedElsewhere(const std::string& text) {
  SaveData::Json value;
  if (!engine::ParseJsonText(text, value, false).empty()) return;
  std::vector<std::string> faults;
  SaveData theirs = SaveData::Salvage(value, faults);
  const SaveData::Json before = _saveData.ToJson()["levelData"];
  _saveData.MergeProgressFrom(theirs);
  if (_saveData.ToJson()["levelData"] == before) return;  // nothing new: no save, no echo
  Save();
  StateManager* states = Game::States();
  if (states && states->CurrentState() && states->CurrentState()->Type() == States::Menu)
    states->SetActiveState(std::make_shared<MenuState>(false));
}

void UserPref::Load() {
  SaveData data;
  _fileDamaged = false;
  _loadInterrupted = false;
  auto loaded = _store.Load(_fileName);
  using Status = engine::SaveGameStore::LoadResult::Status;
  // True of a file: a save keeps it beside itself first (and of anything else: no save replaces it).
  const bool regular = std::filesystem::is_regular_file(FilePath());
  const std::string keptNote = regular ? ", and a save keeps it beside as " + _fileName + ".json.damaged-<date> first"
                                       : ", and no save replaces it";
  if (loaded.status == Status::Missing) {
    Write(data);  // the normal first start
  } else if (loaded.status == Status::Interrupted) {
    // The process is stopping; the file is sound as far as anyone knows and is not written over.
    engine::Log::Info("[UserPref] Reading the save file was cut short by a stop request: " + loaded.error);
    _loadInterrupted = true;
  } else if (!loaded.Ok()) {
    engine::Log::Error("[UserPref] Cannot read the save file, starting with default settings" + keptNote + ": " +
                       loaded.error);
    _fileDamaged = true;
  } else {
    std::vector<std::string> faults;
    data = SaveData::Salvage(loaded.value, faults);
    if (!faults.empty()) {
      std::string list;
      for (const std::string& fault : faults) list += (list.empty() ? "" : "; ") + fault;
      engine::Log::Error("[UserPref] Damaged save file " + FilePath().string() + ", starting with what could be read" +
                         keptNote + ": " + list);
      _fileDamaged = true;
    }
  }
  _saveData = std::move(data);
  if (_onLoaded) _onLoaded(_saveData);
}

void UserPref::Save() {
  bool written = Write(_saveData);
  // A failed write leaves the mark as it was, because the file has not been replaced.
  if (written) _fileDamaged = false;
  if (_onSaved) _onSaved(_saveData, written);
}

bool UserPref::Write(SaveData& data) {
  if (_loadInterrupted) {
    engine::Log::Info("[UserPref] Not saving: the save file was never read to the end in this run");
    return false;
  }
  try {
    // Another window or tab of the game may have saved since this one read the file: its progress
    // is merged in, while the settings of this record win. The lock keeps a second process from
    // writing between this read and this write.
    auto lock = _store.LockFolder();
    auto onDisk = _store.Load(_fileName, false);
    using Status = engine::SaveGameStore::LoadResult::Status;
    bool damaged = onDisk.status != Status::Missing && !onDisk.Ok();
    if (onDisk.Ok()) {
      std::vector<std::string> faults;
      data.MergeProgressFrom(SaveData::Salvage(onDisk.value, faults));
      damaged = !faults.empty();
    }
    std::string notKept;
    if (damaged && _store.KeepAsDamaged(_fileName, notKept).empty()) {
      engine::Log::Error("[UserPref] Not saving over " + FilePath().string() + ", which could not be read in full: " +
                         notKept);
      return false;
    }
    return _store.Save(_fileName, data.ToJson());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[UserPref] Cannot save: ") + e.what());
    return false;
  }
}

}  // namespace plumwick
