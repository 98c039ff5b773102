// ReplayFile: one run of the game as a file that plays it again exactly. It is a touch script
// (TouchScript.h reads its "touches", so `--script` plays the touches alone) with what else the
// run depended on:
//
//   {"version": "0.1.0", "seed": 1234, "window": [1280, 720], "language": "English",
//    "save": "<the save file's text when the run started>" (null: there was none),
//    "flags": ["--level", "1"],        the flags that shaped the run (the app reads them again)
//    "frames": 5210,                   frames run
//    "fixedDt": 0.02,                  every frame's time, for a run with a fixed frame time;
//    "frameMicros": [[16667, 3], ...]  else each frame's real time in microseconds, as
//                                      [time, number of frames in a row with that time]
//    "complete": true,                 false when the recording stopped at its size limit
//    "touches": [{"frame": 12, "finger": 0, "x": 640, "y": 360, "action": "down"}, ...]}
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/TouchScript.h"

namespace engine {

struct ReplayFile {
  std::string version;
  uint32_t seed = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  std::string language;
  std::optional<std::string> save;
  std::vector<std::string> flags;
  uint64_t frames = 0;
  std::optional<double> fixedDt;
  std::vector<uint32_t> frameMicros;  // one per frame (written in runs)
  bool complete = true;
  std::vector<TouchScript::Entry> touches;  // by frame

  // Reads everything but the touches (TouchScript::Load reads those); throws SceneFileError
  // naming the file and the JSON path of a fault.
  static ReplayFile Load(const std::filesystem::path& file);
  std::string ToJson() const;
};

}  // namespace engine
