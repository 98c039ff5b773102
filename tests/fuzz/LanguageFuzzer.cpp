// The language file reader: any bytes are a language or a fault named with its place.
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/frame/Localization.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unordered_map<std::string, std::string> texts;
  std::string fault = plumwick::Localization::ReadLanguage(fuzz::Text(data, size), texts);
  if (!fault.empty() && !texts.empty()) std::abort();  // a refused file gives no texts
  return 0;
}
