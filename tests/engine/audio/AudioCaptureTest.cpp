// The capture of the mix on the frame clock: sounds land in the file where the frames put them,
// sample for sample, however fast the machine runs, and the file grows only as frames run. SDL's
// disk driver writes its own copy to /dev/null with no delay, so it would race ahead if the
// capture did not hold it. The device is closed and opened again around the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audio_test;

namespace {

constexpr double kFrame = 0.02;
constexpr int64_t kBuffer = 1024;  // frames of one mixing buffer

// Sample frames the capture holds after `frames` frames of the clock: whole buffers only.
int64_t CapturedAfter(int frames) {
  return static_cast<int64_t>(std::floor(frames * kFrame * 44100)) / kBuffer * kBuffer;
}

// The first frame index at or after `from` whose left sample is not 0, or -1.
int64_t FirstSound(const std::vector<int16_t>& s, int64_t from) {
  for (int64_t i = from; i < static_cast<int64_t>(s.size() / 2); ++i)
    if (s[static_cast<size_t>(2 * i)] != 0) return i;
  return -1;
}

// Frames from `from` on that hold `value` in both channels, up to the first that does not.
int64_t RunOf(const std::vector<int16_t>& s, int64_t from, int16_t value) {
  int64_t i = from;
  while (i < static_cast<int64_t>(s.size() / 2) && s[static_cast<size_t>(2 * i)] == value &&
         s[static_cast<size_t>(2 * i + 1)] == value)
    ++i;
  return i - from;
}

TEST(AudioCapture, SoundsLandWhereTheFramesPutThemAndTheFileGrowsOnlyWithTheFrames) {
  AudioDevice& device = AudioDevice::Instance();
  const auto file = std::filesystem::temp_directory_path() / ("plumwick-capture-" + std::to_string(getpid()) + ".raw");
  // Flat levels make the mix readable sample by sample.
  auto loud = AudioClip::FromSamples("loud", std::vector<int16_t>(4410 * 2, 8000), 44100, 2);
  auto soft = AudioClip::FromSamples("soft", std::vector<int16_t>(2205 * 2, 4000), 44100, 2);
  int64_t loudAt = 0, softAt = 0;
  {
    device.Close();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/null");
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    ScopedEnv capture("PLUMWICK_AUDIO_CAPTURE", file.string());
    Engine engine;
    ASSERT_TRUE(device.Open());
    ASSERT_TRUE(device.IsCapturing());
    int frames = 0;
    auto run = [&](int n) {
      for (int i = 0; i < n; ++i, ++frames) engine.RunFrame(kFrame);
    };
    run(10);
    loudAt = CapturedAfter(frames);
    VoiceId first = device.Play(*loud);
    run(3);
    EXPECT_TRUE(device.IsPlaying(first)) << "0.06 s of a 0.1 s sound have been mixed";
    run(7);
    EXPECT_FALSE(device.IsPlaying(first));
    // The game stands still for a while: a mixer on its own clock would write all the time.
    Sleep(200);
    softAt = CapturedAfter(frames);
    device.Play(*soft, 0.5f);
    run(20);
    EXPECT_EQ(frames, 40);
    device.Close();
  }

  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::filesystem::remove(file);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);

  EXPECT_EQ(static_cast<int64_t>(s.size() / 2), CapturedAfter(40));
  EXPECT_EQ(FirstSound(s, 0), loudAt);
  EXPECT_EQ(RunOf(s, loudAt, 8000), 4410);
  EXPECT_EQ(FirstSound(s, loudAt + 4410), softAt);
  EXPECT_EQ(RunOf(s, softAt, 2000), 2205) << "the soft sound at half its volume";
  EXPECT_EQ(FirstSound(s, softAt + 2205), -1);
}

}  // namespace
