#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "RunGame.h"

namespace {

// The boot to the menu with SDL's disk audio driver: the menu music is really mixed. The driver
// waits a millisecond after each 23 ms buffer, so it writes about twenty times faster than real
// time but never without bound (with no wait at all it filled gigabytes of disk within minutes);
// the long stay in the menu gives its thread time to write past the logo's silence even on a
// loaded machine.
TEST(Audio, TheMenuMusicReallyPlays) {
  e2e::TempDir data("audio");
  auto raw = data.path / "mixed.raw";
  std::string env = "LANG=C SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE=" + e2e::ShellQuote(raw.string());
  auto run = e2e::RunGame(
      {"--headless", "--fixed-dt", "0.02", "--frames", "20000", "--data-dir", (data.path / "d").string()}, env);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GE(run.Find("Stopped in scene \"Menu\""), 0);
  ASSERT_GT(std::filesystem::exists(raw) ? std::filesystem::file_size(raw) : 0, 44100u) << "the mixer wrote its output";
  // The first loud sample settles it; the rest of the file need not be read.
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> chunk(1 << 16);
  int peak = 0;
  while (peak <= 1000 && in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())).gcount() > 0) {
    const size_t got = static_cast<size_t>(in.gcount());
    for (size_t i = 0; i + 1 < got; i += 2) {
      int16_t s = static_cast<int16_t>(static_cast<uint8_t>(chunk[i]) | (static_cast<uint8_t>(chunk[i + 1]) << 8));
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
  }
  EXPECT_GT(peak, 1000) << "not silent";
}

// The first `bytes` bytes of a built sound, written under `root` where the game finds it first.
void WriteTruncated(const std::filesystem::path& root, const std::string& resource, size_t bytes) {
  const auto built = std::filesystem::path(PLUMWICK_BUILD_CONTENT) / "resources" / (resource + ".ogg");
  std::ifstream in(built, std::ios::binary);
  std::vector<char> head(bytes);
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  ASSERT_EQ(static_cast<size_t>(in.gcount()), bytes) << built;
  const auto file = root / "resources" / (resource + ".ogg");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(head.data(), static_cast<std::streamsize>(bytes));
}

// Broken sounds (cut inside their headers, so nothing of them decodes) are errors naming them, and
// the game plays on without them: the boot with its menu music, level 1 with its drop sound.
TEST(Audio, ABrokenSoundIsNamedAndTheGameGoesOnWithoutIt) {
  e2e::TempDir data("broken-sound");
  const auto content = data.path / "content";
  ASSERT_NO_FATAL_FAILURE(WriteTruncated(content, "Sounds/piece_drop", 60));
  ASSERT_NO_FATAL_FAILURE(WriteTruncated(content, "Music/menu_1", 60));
  auto run = e2e::RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "8000", "--data-dir",
                           (data.path / "d").string(), "--no-ads", "--level", "1", "--autoplay", "--seed", "3",
                           "--content", content.string()});
  ASSERT_EQ(run.exitCode, 0) << run.lines.back();
  for (const char* name : {"Sounds/piece_drop", "Music/menu_1"}) {
    const int error = run.Find("Audio clip \"" + std::string(name) + "\": cannot decode");
    EXPECT_GE(error, 0) << name;
    EXPECT_GE(run.Find(std::string(name) + ".ogg", error), 0) << "the file is named";
    EXPECT_GE(run.Find("Audio clip \"" + std::string(name) + "\": plays as silence"), 0) << name;
  }
  EXPECT_GE(run.Find("the puzzle is dealt"), 0);
  EXPECT_GE(run.Find("level 1 finished"), 0);
}

}  // namespace
