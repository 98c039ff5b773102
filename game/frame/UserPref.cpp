/*
 * Moves the save record between memory and its file and reports each load and save to a handler.
 * Load and Save share Write, which turns exceptions into a logged error and false.
 */
#include "game/frame/UserPref.h"

#include <exception>

#include "engine/core/Log.h"

namespace plumwick {

void UserPref::Init() {
  // Handlers are reset before Load runs, so one set before Init misses this first load.
  _onLoaded = [](const SaveData&) {};
  _onSaved = [](const SaveData&, bool) {};
  _saveData = SaveData();
  _store.RemoveStaleTemporaryFiles();
  Load();
}

void UserPref::Load() {
  SaveData data;
  _fileDamaged = false;
  auto loaded = _store.Load(_fileName);
  using Status = engine::SaveGameStore::LoadResult::Status;
  if (loaded.status == Status::Missing) {
    // Goes through Write rather than Save, so the saved handler is not called for this default
    // file.
    Write(data);  // the normal first start
  } else if (!loaded.Ok()) {
    engine::Log::Error("[UserPref] Cannot read the save file, starting with default settings: " + loaded.error);
    _fileDamaged = true;
  } else {
    try {
      data = SaveData::FromJson(loaded.value);
    } catch (const std::exception& e) {
      engine::Log::Error("[UserPref] Damaged save file " + FilePath().string() +
                         ", starting with default settings: " + e.what());
      data = SaveData();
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
  try {
    return _store.Save(_fileName, data.ToJson());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[UserPref] Cannot save: ") + e.what());
    return false;
  }
}

}  // namespace plumwick
