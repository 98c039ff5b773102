// The touch script reader: any bytes are a script or a SceneFileError naming the place.
#include "FuzzSupport.h"
#include "engine/core/FieldCodec.h"
#include "engine/platform/TouchScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file = fuzz::WriteScratch("touches.json", data, size);
  try {
    engine::TouchScript::Load(file);
  } catch (const engine::SceneFileError&) {
  }
  return 0;
}
