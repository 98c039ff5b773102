/*
 * Reads the project's JSON settings into one process-wide Settings value and answers the
 * resolution and layer lookups from it. Load checks each section into a local copy and replaces
 * the shared value at the end, so a fault leaves the former layers and resolution in place. Until
 * a load succeeds, lookups see the built-in defaults.
 */
#include "engine/core/ProjectSettings.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneReader.h"

namespace engine {
namespace {

struct Settings {
  Vector2 referenceResolution{1280, 720};
  std::vector<SortingLayerInfo> sortingLayers{{"Default", 0}};
  std::map<std::string, int> renderLayers{{"Default", 0}, {"UI", 5}};
};

Settings& S() {
  // Built on first use, so lookups work even before a settings file is read.
  static Settings settings;
  return settings;
}

}  // namespace

void ProjectSettings::Load(const std::filesystem::path& file) {
  nlohmann::json doc = SceneReader::ParseFile(file, file.string());
  auto fail = [&](const std::string& path, const std::string& what) { throw SceneFileError(file.string(), path, what); };
  // Begins from the defaults, so a section absent from this file does not keep a value from an
  // earlier load.
  Settings s;
  if (!doc.is_object()) fail("", "expected an object");
  if (doc.contains("applicationIdentifier")) {
    if (!doc["applicationIdentifier"].is_string()) fail("applicationIdentifier", "expected a text");
    Application::SetIdentifier(doc["applicationIdentifier"]);
  }
  if (doc.contains("referenceResolution")) {
    const auto& r = doc["referenceResolution"];
    if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
      fail("referenceResolution", "expected [width, height]");
    s.referenceResolution = {r[0].get<float>(), r[1].get<float>()};
  }
  if (doc.contains("sortingLayers")) {
    const auto& layers = doc["sortingLayers"];
    if (!layers.is_array()) fail("sortingLayers", "expected an array");
    // A list in the file replaces the defaults entirely, including the "Default" entry.
    s.sortingLayers.clear();
    for (size_t i = 0; i < layers.size(); ++i) {
      const auto& l = layers[i];
      std::string at = "sortingLayers/" + std::to_string(i);
      if (!l.is_object() || !l.contains("name") || !l["name"].is_string() || !l.contains("id") ||
          !IsWholeNumberIn(l["id"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        fail(at, "expected {\"name\": text, \"id\": whole number}");
      // Array order is kept because a layer's index is its drawing position.
      s.sortingLayers.push_back({l["name"], l["id"].get<int>()});
    }
  }
  if (doc.contains("renderLayers")) {
    const auto& layers = doc["renderLayers"];
    if (!layers.is_object()) fail("renderLayers", "expected an object of names to layer numbers");
    s.renderLayers.clear();
    for (auto it = layers.begin(); it != layers.end(); ++it) {
      if (!IsWholeNumberIn(*it, 0, 31))
        fail("renderLayers/" + it.key(), "expected a layer number from 0 to 31");
      s.renderLayers[it.key()] = it->get<int>();
    }
  }
  S() = std::move(s);
}

void ProjectSettings::LoadFromContent() {
  auto file = Application::FindContent("project.json");
  if (!file.empty()) Load(file);
}

Vector2 ProjectSettings::ReferenceResolution() { return S().referenceResolution; }
const std::vector<SortingLayerInfo>& ProjectSettings::SortingLayers() { return S().sortingLayers; }

int SortingLayer::NameToID(const std::string& name) {
  for (const auto& l : S().sortingLayers)
    if (l.name == name) return l.id;
  // Also the id of the built-in default layer, so callers cannot tell an unknown name from it.
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  for (const auto& l : S().sortingLayers)
    if (l.id == id) return l.name;
  return {};
}

// Position and id are separate numbers: with ids 7 and 0 listed in that order, 7 gives 0 and 0
// gives 1.
int SortingLayer::GetLayerValueFromID(int id) {
  const auto& layers = S().sortingLayers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].id == id) return static_cast<int>(i);
  return 0;
}

int LayerMask::NameToLayer(const std::string& name) {
  auto it = S().renderLayers.find(name);
  return it == S().renderLayers.end() ? -1 : it->second;
}

std::string LayerMask::LayerToName(int layer) {
  // The map is sorted by name, so when names share a number the first in that order is returned.
  for (const auto& [name, value] : S().renderLayers)
    if (value == layer) return name;
  return {};
}

}  // namespace engine
