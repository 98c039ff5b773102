#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "RunGame.h"

namespace {

// The boot to the menu with SDL's disk audio driver: the menu music is really mixed. The driver
// writes as fast as it can mix; the long stay in the menu gives its thread time to write past the
// logo's silence even on a loaded machine.
TEST(Audio, TheMenuMusicReallyPlays) {
  e2e::TempDir data("audio");
  auto raw = data.path / "mixed.raw";
  std::string env = "LANG=C SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=" + e2e::ShellQuote(raw.string());
  auto run = e2e::RunGame(
      {"--headless", "--fixed-dt", "0.02", "--frames", "20000", "--data-dir", (data.path / "d").string()}, env);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_GE(run.Find("Stopped in scene \"Menu\""), 0);
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes(std::filesystem::exists(raw) ? std::filesystem::file_size(raw) : 0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_GT(bytes.size(), 44100u) << "the mixer wrote its output";
  int peak = 0;
  // The first loud sample settles it; the rest of a long file need not be read.
  for (size_t i = 0; i + 1 < bytes.size() && peak <= 1000; i += 2) {
    int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(peak, 1000) << "not silent";
}

}  // namespace
