// SceneReader: builds scene objects and their components from scene and template files.
//
// File format (JSON):
//   scene:    {"objects": [OBJECT, ...]}           template: {"object": OBJECT}
//   OBJECT:   {"name": "Manager", "active": true, "layer": 0,
//              "transform": {"type": "Transform", "localPosition": [0, 0, 0], ...},
//              "components": [{"type": "GameManager", "enabled": true, "<field>": VALUE, ...}],
//              "children": [OBJECT, ...]}
// Field values follow FieldCodec.h; {"object": "Root/Child"} names an object of the same file by
// its path from the file's top level.
//
// Building runs in three steps — objects, then fields, then hooks — so that references may point
// forward and a faulty file leaves nothing behind: every fault is a SceneFileError naming the
// file and the JSON path, thrown before any hook ran.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

class SceneReader {
 public:
  // Reads and parses a file; throws SceneFileError for a missing file or malformed JSON.
  static nlohmann::json ParseFile(const std::filesystem::path& file, const std::string& displayName);
  // The scene file of a scene name, or empty when no content root has it.
  static std::filesystem::path SceneFile(const std::string& sceneName);

  // Builds the objects of a scene document into `scene` without running hooks; returns the
  // roots. On a fault, destroys what it built and throws.
  static std::vector<SceneObject*> BuildScene(const nlohmann::json& document, const std::string& file, Scene* scene);
  // Reads a template file into a template object tree (no hooks ever run on it).
  static SceneObject* ReadTemplate(const std::filesystem::path& file, const std::string& resourcePath);
};

}  // namespace engine
