// ContentWatcher: the `--watch` flag of desktop builds. While the game runs it looks at the
// content folders a few times a second; when a scene, template, sprite, animation, material or
// language file (JSON under scenes/ or resources/) or an SVG picture under art/ changes, it
// rebuilds what the change needs (rasterises the SVG into the build's content, as the build
// does) and reloads the current scene in place: the same state, the same level, the stage of a
// living picture where the new level still has it (the controllers of the stages before it are
// taken away unplayed, the puzzle is skipped), and the cameras where they were.
//
// Notes
// - A faulty file is an error in the log and the developer console naming the file and the
//   place of the fault ("[Watch] ..."), and nothing is reloaded: the last good content stays
//   on screen until the file is mended.
// - A reload is logged with the time from the file's save to the first frame drawn after it
//   ("[Watch] Reloaded Menu: 412 ms from the save to its first frame"); bench/watch_reload.sh
//   measures it.
// - It is a component on a persistent object of its own: it looks every kScanEverySeconds of
//   real time, and its timer wakes a still screen for that (NextDueIn).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

class ContentWatcher : public engine::Component {
 public:
  static constexpr double kScanEverySeconds = 0.2;

  struct Settings {
    std::vector<std::filesystem::path> roots;  // content roots: scenes/, resources/, art/ below each
    std::filesystem::path artOutput;           // where art/<x>.svg is rasterised: <artOutput>/<x>.png
    std::string rasteriser = "rsvg-convert";
  };

  // Adds a watcher on a persistent object of the current engine.
  static ContentWatcher* Install(Settings settings);

  void SetSettings(Settings settings);
  double NextDueIn() const override;

  // Looks at the folders now and handles what changed since the last look; true when a reload
  // was started.
  bool ScanNow();
  // Reloads done, for tests.
  int Reloads() const { return _reloads; }

  // Checks one changed content file; returns the fault ("<file>: at <path>: ...") or empty.
  static std::string Check(const std::filesystem::path& file);
  // Rasterises one SVG into a PNG (a temporary file renamed when complete); returns the fault or empty.
  std::string Rasterise(const std::filesystem::path& svg, const std::filesystem::path& png) const;

 private:
  struct Stamp {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct CameraPlace {
    engine::Vector3 position;
    float size = 0;
  };

  void OnUpdate() override;
  std::map<std::filesystem::path, Stamp> Look() const;
  void Reload(std::filesystem::file_time_type savedAt);
  void RestoreCameras();
  // True once the reloaded level is set up; then it is brought to the stage it was in.
  bool RestoreStage();

  Settings _settings;
  std::map<std::filesystem::path, Stamp> _seen;
  double _nextScan = 0;
  int _reloads = 0;
  // A reload under way: the scene it waits for, the cameras to put back, when the file was saved.
  std::optional<std::string> _waitingFor;
  int _framesSinceReload = 0;
  engine::Ref<engine::SceneObject> _oldRoot;  // a root object of the scene reloaded: gone once the new one is in
  std::map<std::string, CameraPlace> _cameras;
  std::optional<bool> _skipPuzzleWas;  // the parents' switch while a reload skips the puzzle
  int32_t _stage = -1;  // the living picture's stage before the reload; -1: none (the puzzle, no level)
  std::filesystem::file_time_type _savedAt;
};

}  // namespace plumwick
