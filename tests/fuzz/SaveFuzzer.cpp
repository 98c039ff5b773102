// The save file reader: any bytes are either refused with a message or read; what is read writes
// out as text that reads back as the same value and the same record.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/core/JsonText.h"
#include "engine/services/SaveGameStore.h"
#include "game/frame/SaveData.h"

using Json = engine::SaveGameStore::Json;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json first;
  if (!engine::ParseJsonText(fuzz::Text(data, size), first).empty()) return 0;
  const std::string written = engine::SaveGameStore::ToText(first);
  Json second;
  if (!engine::ParseJsonText(written, second).empty()) std::abort();  // what the store wrote is no JSON
  if (second != first || engine::SaveGameStore::ToText(second) != written) std::abort();

  // The game's record: a damaged one is refused, a good one survives a save and a load unchanged.
  plumwick::SaveData record;
  try {
    record = plumwick::SaveData::FromJson(first);
  } catch (const std::exception&) {
    return 0;
  }
  const std::string saved = engine::SaveGameStore::ToText(record.ToJson());
  Json reread;
  if (!engine::ParseJsonText(saved, reread).empty()) std::abort();
  plumwick::SaveData again = plumwick::SaveData::FromJson(reread);
  if (engine::SaveGameStore::ToText(again.ToJson()) != saved) std::abort();
  return 0;
}
