// ContentChecker: reads the whole of the game's content the way the game would and lists every
// fault a level builder must mend before a child meets it (the --check-content flag).
//
// What it checks, over the content roots (an earlier root's file hides a later one's):
// - every scene (scenes/*.json) and template (resources/**.json holding {"object": ...}) builds:
//   component types, field names and values, {"object"} and {"template"} references, resource
//   paths. A file's faults are all found: after each one the faulty part is left out and the file
//   is read again;
// - every text key the content uses (LocalizedText.locText, ActionChooseAnimal._animalName) has a
//   text in each interface language, and each language file has exactly the keys of English;
// - every level scene (scenes/Level<N>.json) has a root "Level", stages numbered 0, 1, 2, ...
//   without a gap, and at least one ActionChooseAnimal;
// - everything a child must touch (the colliders of tapped, dragged, rubbed and turned
//   controllers, the interface's buttons) is at least 1 cm wide and high on a 10-inch 1280x800
//   tablet (59.4 px there; the game's camera shows 100 px per world unit at that width).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace plumwick {

struct ContentFault {
  std::string file;  // the file as found on disk
  std::string path;  // JSON path in it ("objects/0/components/2/_stageOrder"), empty for the whole file
  std::string what;
};

class ContentChecker {
 public:
  // Pixels of 1 cm on a 10-inch 1280x800 screen: 1509.4 px diagonal over 25.4 cm.
  static constexpr float kFingerPixels = 59.4f;
  static constexpr float kPixelsPerWorldUnit = 100.0f;  // 12.8 world units across 1280 px

  // Checks the content under `roots` (first root wins). Needs a live engine::Engine.
  // `filesChecked`, when given, receives the number of scenes and templates read.
  static std::vector<ContentFault> Check(const std::vector<std::filesystem::path>& roots, int* filesChecked = nullptr);
  // Checks the application's content roots, prints every fault and a summary; 0 when clean.
  static int Run(std::ostream& out);
};

}  // namespace plumwick
