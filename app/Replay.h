// Replay: every run records itself into the data folder's replays/ (the three most recent runs),
// and `--replay FILE` plays such a run again exactly: the same seed, window size, language, save
// file, flags, frame times and touches (engine/platform/ReplayFile.h).
#pragma once

#include "Options.h"

namespace app {

// Turns the options into those of the recorded run of options.replay: its seed, window size,
// language, frame count and times, and the flags that shaped it; the touches play from the file.
// The run's save is written into the data folder, a new temporary one unless --data-dir names one
// without a save. Throws std::invalid_argument, or engine::SceneFileError for a faulty file.
void PrepareReplay(Options& options);

// Records this run into the data folder's replays/; call once the engine and its input system
// exist and before the first frame.
void RecordRun(const Options& options, int windowWidth, int windowHeight);

}  // namespace app
