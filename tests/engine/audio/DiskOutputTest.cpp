// What the device really mixes, read back from SDL's "disk" driver, which writes the output
// (signed 16-bit stereo at 44.1 kHz) to a file. The device is closed and opened again around the
// test, so it can run in one process with the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audio_test;

TEST(AudioDiskOutput, TwoVoicesAreMixedAtTheirVolumes) {
  AudioDevice& device = AudioDevice::Instance();
  const auto file = std::filesystem::temp_directory_path() / ("plumwick-disk-" + std::to_string(getpid()) + ".raw");
  // A flat level makes the mix readable sample by sample: 8000 at 0.5 and 0.25 must add to 6000.
  auto clip = AudioClip::FromSamples("level", std::vector<int16_t>(static_cast<size_t>(0.2 * 44100) * 2, 8000), 44100, 2);
  {
    device.Close();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(device.DriverName(), "disk");
    EXPECT_FALSE(device.IsSilent());
    VoiceId a = device.Play(*clip, 0.5f);
    VoiceId b = device.Play(*clip, 0.25f);
    EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(a) && !device.IsPlaying(b); }, std::chrono::milliseconds(900)));
    Sleep(60);  // the last buffers reach the file
    device.Close();
  }

  std::ifstream in(file, std::ios::binary);
  std::vector<char> out((std::istreambuf_iterator<char>(in)), {});
  in.close();
  std::filesystem::remove(file);
  std::vector<int16_t> samples(out.size() / 2);
  std::memcpy(samples.data(), out.data(), samples.size() * 2);
  ASSERT_FALSE(samples.empty());

  int both = 0, heard = 0;
  for (int16_t s : samples) {
    if (s != 0) ++heard;
    if (s == 6000) ++both;
  }
  EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 6000);
  EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), 0);
  // Both voices sounded together for most of the clip (they may start a buffer apart)...
  EXPECT_GT(both, static_cast<int>(0.15 * 44100 * 2));
  // ...and nothing sounded for much longer than the clip plus that buffer.
  EXPECT_LT(heard, static_cast<int>((0.2 * 44100 + 1100) * 2));
}
