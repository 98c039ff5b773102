// Loading the game's sounds as a level does, on the calling thread: every effect and call of
// resources/Sounds (each decoded whole from its Ogg file when loaded) and one language's spoken
// names, with how many clips and how many megabytes of samples they hold in memory (a level loads
// its own few of them).
//
//   BM_LoadEffects   every clip of Sounds/, loaded and freed
//   BM_LoadVoices    every clip of Voices/English/, loaded and freed
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"

namespace {

// The resource names of the clips in resources/<folder> of the built content.
std::vector<std::string> ClipsIn(const std::string& folder) {
  std::vector<std::string> names;
  const auto dir = std::filesystem::path(PLUMWICK_BUILD_CONTENT) / "resources" / folder;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".ogg") names.push_back(folder + "/" + entry.path().stem().string());
  return names;
}

void LoadAll(benchmark::State& state, const std::string& folder) {
  engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  const std::vector<std::string> names = ClipsIn(folder);
  double bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& name : names) {
      auto clip = engine::AudioClip::LoadResource(name);
      if (!clip || !clip->IsDecoded()) {
        state.SkipWithError(("cannot load " + name).c_str());
        return;
      }
      bytes += static_cast<double>(clip->Samples().size_bytes());
    }
  }
  state.counters["clips"] = static_cast<double>(names.size());
  state.counters["MB_in_memory"] = bytes / 1e6;
}

void BM_LoadEffects(benchmark::State& state) { LoadAll(state, "Sounds"); }
void BM_LoadVoices(benchmark::State& state) { LoadAll(state, "Voices/English"); }

}  // namespace

BENCHMARK(BM_LoadEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadVoices)->Unit(benchmark::kMillisecond);
