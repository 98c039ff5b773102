// The scene and template reader: any bytes build objects or fail with a SceneFileError. The
// first byte chooses: even a scene, odd a template.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"

namespace {
engine::Engine* engineForRuns = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  engineForRuns = new engine::Engine();  // lives for the whole process, as in the game
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  engine::Engine& engine = *engineForRuns;
  try {
    if (data[0] % 2 == 0) {
      nlohmann::json document;
      if (!engine::ParseJsonText(fuzz::Text(data + 1, size - 1), document).empty()) return 0;
      engine::Scene scene("Fuzz");
      for (engine::SceneObject* root : engine::SceneReader::BuildScene(document, "Fuzz.json", &scene))
        engine.DestroyImmediate(root);
    } else {
      auto file = fuzz::WriteScratch("Template.json", data + 1, size - 1);
      engine.DestroyImmediate(engine::SceneReader::ReadTemplate(file, "Fuzz/Template"));
    }
  } catch (const engine::SceneFileError&) {
  }
  return 0;
}
