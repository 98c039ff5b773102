// ReplayRecorder: keeps the run that is playing as a replay file (ReplayFile.h) in a folder that
// holds the three most recent runs: replay-1.json is this run, replay-2.json the one before,
// replay-3.json the one before that.
//
// Notes
// - It records what the game reads of the touch list, not the device's events: every frame it
//   compares the touch list (as the touch queue left it) with the last frame's and writes the
//   finger events that lead from one to the other. Played again through the queue they give
//   the same touch list in the same frames, whoever filled it (a finger, the mouse, a script,
//   the autoplayer).
// - The file is written every 600 frames and when the recorder goes with its engine, so a run
//   that crashes still leaves most of itself. It is bounded: after kMostFrames frames or
//   kMostTouches finger events (or the Limits given) the recording stops there ("complete": false) and the replay
//   plays up to that point.
// - It is an engine system added after the input system, so that it reads each frame's touches
//   once the queue has been applied.
#pragma once

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/ReplayFile.h"

namespace engine {

class ReplayRecorder : public EngineSystem {
 public:
  static constexpr int kKept = 3;
  static constexpr uint64_t kMostFrames = 108'000;  // half an hour at 60 frames a second
  static constexpr size_t kMostTouches = 50'000;  // with the frames, a file of at most about 4 MB
  static constexpr uint64_t kWriteEvery = 600;

  // Moves the older replays of `folder` one place down (the fourth goes), and adds a recorder of
  // this run to the current engine (which owns it). `run` holds what the run started from.
  static ReplayRecorder* Install(const std::filesystem::path& folder, ReplayFile run);
  // The replay of the newest run in `folder`.
  static std::filesystem::path Newest(const std::filesystem::path& folder) { return folder / "replay-1.json"; }

  struct Limits {
    uint64_t frames = kMostFrames;
    size_t touches = kMostTouches;
  };

  ReplayRecorder(std::filesystem::path file, ReplayFile run);
  ReplayRecorder(std::filesystem::path file, ReplayFile run, Limits limits);
  ~ReplayRecorder() override;

  void ReadInput() override;
  void EndFrame() override;

  const ReplayFile& Recorded() const { return _run; }
  // Writes the file now (a temporary file renamed over the old one); false, logged, when it cannot.
  bool Write();

 private:
  void NoteTouches(uint64_t frame);
  void Note(uint64_t frame, int finger, Vector2 position, FingerAction action);

  std::filesystem::path _file;
  ReplayFile _run;
  Limits _limits;
  Vector2 _lastMouse;
  double _lastRealTime = 0;
  bool _stopped = false;
  bool _writeFailed = false;
};

}  // namespace engine
