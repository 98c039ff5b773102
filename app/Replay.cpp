#include "Replay.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "GameVersion.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/ReplayFile.h"
#include "engine/platform/ReplayRecorder.h"
#include "engine/services/SaveGameStore.h"

namespace app {
namespace {

constexpr const char* kSaveName = "gameData";  // the save file the game reads (UserPref)

// The flags of a run that change what it does (not how it is watched or how long it lasts).
std::vector<std::string> ShapingFlags(const Options& o) {
  std::vector<std::string> flags;
  if (o.scene != Options().scene) flags.insert(flags.end(), {"--scene", o.scene});
  for (const std::string& root : o.contentRoots) flags.insert(flags.end(), {"--content", std::filesystem::absolute(root).string()});
  if (o.level) flags.insert(flags.end(), {"--level", std::to_string(*o.level)});
  if (o.noAds) flags.push_back("--no-ads");
  if (o.gizmos) flags.push_back("--gizmos");
  return flags;
}

std::optional<std::string> SaveText(const std::filesystem::path& folder) {
  const std::filesystem::path file = engine::SaveGameStore(folder).PathFor(kSaveName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  if (std::filesystem::file_size(file, error) > engine::SaveGameStore::kMaxSaveFileBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return std::nullopt;
  return text.str();
}

std::filesystem::path NewTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "plumwick-replay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::invalid_argument("--replay cannot make a temporary data folder");
  return pattern;
}

}  // namespace

void PrepareReplay(Options& options) {
  const engine::ReplayFile run = engine::ReplayFile::Load(options.replay);
  if (!run.version.empty() && run.version != kGameVersion)
    engine::Log::Warning("The replay " + options.replay + " was recorded by version " + run.version + " of the game, this is " +
                         kGameVersion + ": it may play differently");
  if (!run.complete) engine::Log::Warning("The replay " + options.replay + " stops where its recording reached its size limit");
  // The flags come back through the same reader as the command line's.
  std::vector<std::string> words{"plumwick"};
  words.insert(words.end(), run.flags.begin(), run.flags.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  const Options recorded = ParseOptions(static_cast<int>(argv.size()), argv.data());
  options.scene = recorded.scene;
  options.contentRoots.insert(options.contentRoots.end(), recorded.contentRoots.begin(), recorded.contentRoots.end());
  options.level = recorded.level;
  options.noAds = recorded.noAds;
  options.gizmos = options.gizmos || recorded.gizmos;

  options.seed = run.seed;
  if (!run.language.empty()) options.language = run.language;
  if (run.windowWidth > 0) {
    options.windowWidth = run.windowWidth;
    options.windowHeight = run.windowHeight;
  }
  options.frames = static_cast<long long>(run.frames);
  options.script = options.replay;  // its touches
  if (run.fixedDt) {
    options.fixedDt = run.fixedDt;
  } else {
    options.frameMicros = run.frameMicros;
    // Replayed frames run one after the other, not paced by the clock.
    options.fixedDt = run.frameMicros.empty() ? 0.02 : run.frameMicros.front() / 1e6;
  }

  std::filesystem::path folder = options.dataDir;
  if (folder.empty()) {
    folder = NewTemporaryFolder();
    options.dataDir = folder.string();
  } else if (SaveText(folder)) {
    throw std::invalid_argument("--replay would write the recorded save over the one in " + folder.string() +
                                ": give it a --data-dir without a save");
  }
  engine::SaveGameStore store(folder);
  if (run.save && !store.SaveText(kSaveName, *run.save))
    throw std::invalid_argument("--replay cannot write the recorded save into " + folder.string());
  engine::Log::Notice("Replaying " + options.replay + " (" + std::to_string(run.frames) + " frames) with the data folder " +
                      folder.string());
}

void RecordRun(const Options& options, int windowWidth, int windowHeight) {
  const std::filesystem::path data = engine::Application::PersistentDataPath();
  engine::ReplayFile run;
  run.version = kGameVersion;
  run.seed = engine::Random::Seed();
  run.windowWidth = windowWidth;
  run.windowHeight = windowHeight;
  run.language = engine::Application::SystemLanguage();
  run.flags = ShapingFlags(options);
  if (options.frameMicros.empty()) run.fixedDt = options.fixedDt;
  // A replayed run is recorded too, and its own replay starts from the save it started from.
  run.save = SaveText(data);
  engine::ReplayRecorder::Install(data / "replays", std::move(run));
}

}  // namespace app
