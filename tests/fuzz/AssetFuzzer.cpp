// The readers of the smaller content files: sprite settings, animation controllers (clips with
// events), material files, project settings and jigsaw packs. Any bytes are read or fail with a
// SceneFileError naming the file; a picture that cannot be read shows as transparent. The first
// byte chooses the reader.
#include <string>

#include "FuzzSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace {

engine::Engine* engineForRuns = nullptr;
int runs = 0;

// A new resource path each run: a loaded resource is kept under its path.
std::string Fresh(const std::string& stem) { return "Fuzz/" + stem + std::to_string(runs); }

void Write(const std::string& resource, const std::string& extension, const uint8_t* data, size_t size) {
  fuzz::WriteScratch("resources/" + resource + extension, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQuietly();
  // The scratch folder is searched first: the inputs and a small picture they may refer to.
  engine::Application::SetContentRoots({fuzz::ScratchFolder(), PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  std::filesystem::create_directories(fuzz::ScratchFolder() / "resources/Fuzz");
  engine::Image(8, 8, {200, 100, 50, 255}).SavePng(fuzz::ScratchFolder() / "resources/Fuzz/Piece.png");
  std::ofstream(fuzz::ScratchFolder() / "resources/Fuzz/Broken.png") << "a text, not a picture";
  engineForRuns = new engine::Engine();  // lives for the whole process, as in the game
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ++runs;
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  try {
    switch (data[0] % 5) {
      case 0: {  // sprite settings beside a picture
        const std::string path = Fresh("Sprite");
        std::filesystem::copy_file(fuzz::ScratchFolder() / "resources/Fuzz/Piece.png",
                                   fuzz::ScratchFolder() / ("resources/" + path + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
        Write(path, ".sprite.json", body, length);
        engine::Resources::Load<engine::Sprite>(path);
        break;
      }
      case 1: {  // an animation controller, its clips and their events
        const std::string path = Fresh("Controller");
        Write(path, ".json", body, length);
        engine::Resources::Load<engine::AnimatorController>(path);
        break;
      }
      case 2: {  // a material file
        const std::string path = Fresh("Material");
        Write(path, ".json", body, length);
        engine::Resources::Load<engine::Material>(path);
        break;
      }
      case 3: {  // the project settings
        auto file = fuzz::WriteScratch("settings/project.json", body, length);  // not a content root's own
        engine::ProjectSettings::Load(file);
        break;
      }
      case 4: {  // a jigsaw pack: a template whose pieces name pictures (a damaged one among them)
        const std::string path = Fresh("Pack");
        Write(path, ".json", body, length);
        if (auto* pack = engine::Resources::Load<engine::SceneObject>(path)) engineForRuns->DestroyImmediate(engine::Instantiate(*pack));
        break;
      }
    }
  } catch (const engine::SceneFileError&) {
  }
  engine::ProjectSettings::LoadFromContent();
  engine::Resources::ReleaseUnused();
  std::error_code ec;
  for (const char* stem : {"Sprite", "Controller", "Material", "Pack"})
    for (const char* extension : {".png", ".sprite.json", ".json"})
      std::filesystem::remove(fuzz::ScratchFolder() / ("resources/" + Fresh(stem) + extension), ec);
  return 0;
}
