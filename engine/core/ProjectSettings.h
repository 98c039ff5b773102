// ProjectSettings: the settings of content/project.json — the application identifier, the
// interface's reference resolution, the sorting layers (names, identifiers and drawing order)
// and the names of the render layers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct SortingLayerInfo {
  std::string name;
  int id = 0;
};

class ProjectSettings {
 public:
  // Reads the settings file; throws SceneFileError naming the file and the JSON path of a fault.
  static void Load(const std::filesystem::path& file);
  // Reads content/project.json from the content roots; keeps the defaults when there is none.
  static void LoadFromContent();

  static Vector2 ReferenceResolution();
  static const std::vector<SortingLayerInfo>& SortingLayers();  // in drawing order, back to front
};

// Sorting layers by name or identifier; the identifier is what renderers store.
struct SortingLayer {
  // The identifier of the named layer, or 0 (Default) for an unknown name.
  static int NameToID(const std::string& name);
  // The name of the layer, or "" for an unknown identifier.
  static std::string IDToName(int id);
  // The layer's place in the drawing order (0 = drawn first), or 0 for an unknown identifier.
  static int GetLayerValueFromID(int id);
};

// Render layers by name; cameras cull by them.
struct LayerMask {
  static int NameToLayer(const std::string& name);  // -1 for an unknown name
  static std::string LayerToName(int layer);
};

}  // namespace engine
