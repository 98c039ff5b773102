#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audio_test;
using std::chrono::milliseconds;

namespace {

// Voices on the device the tests run with (SDL_AUDIODRIVER=dummy: real time, no sound).
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device.Open()); }
  void TearDown() override {
    device.ResumeAll();
    device.StopAll();
  }
  std::unique_ptr<AudioClip> Clip(double seconds) { return AudioClip::FromSamples("tone", Tone(seconds), 44100, 2); }

  AudioDevice& device = AudioDevice::Instance();
};

}  // namespace

TEST_F(AudioDeviceTest, OpensInTheMixingFormat) {
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_TRUE(device.IsSilent());
}

TEST_F(AudioDeviceTest, TwoVoicesOfOneClipPlayAtOnceAndStopApart) {
  auto clip = Clip(0.5);
  VoiceId a = device.Play(*clip);
  VoiceId b = device.Play(*clip);
  EXPECT_NE(a, kNoVoice);
  EXPECT_NE(a, b);
  EXPECT_TRUE(device.IsPlaying(a));
  EXPECT_TRUE(device.IsPlaying(b));
  EXPECT_EQ(device.PlayingCount(), 2);

  device.Stop(a);
  EXPECT_FALSE(device.IsPlaying(a));
  EXPECT_TRUE(device.IsPlaying(b));
  device.Stop(a);        // stopping twice
  device.Stop(kNoVoice);  // or nothing at all is harmless
  EXPECT_EQ(device.PlayingCount(), 1);
}

TEST_F(AudioDeviceTest, VolumeReadsBackExactlyAsSetWithinZeroToOne) {
  auto clip = Clip(0.5);
  VoiceId voice = device.Play(*clip, 0.37f);
  EXPECT_EQ(device.Volume(voice), 0.37f);
  struct Case {
    float set, read;
  };
  for (Case c : {Case{0.2f, 0.2f}, Case{0.8f, 0.8f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}}) {
    device.SetVolume(voice, c.set);
    EXPECT_EQ(device.Volume(voice), c.read) << c.set;
  }
  EXPECT_EQ(device.Volume(device.Play(*clip, 3.0f)), 1.0f);
  device.Stop(voice);
  EXPECT_EQ(device.Volume(voice), 0.0f);
}

TEST_F(AudioDeviceTest, AFinishedVoiceIsNotPlayingAndFreesItsChannel) {
  auto clip = Clip(0.15);
  const auto start = std::chrono::steady_clock::now();
  VoiceId voice = device.Play(*clip);
  EXPECT_TRUE(device.IsPlaying(voice));
  ASSERT_TRUE(WaitUntil([&] { return !device.IsPlaying(voice); }, milliseconds(900)));
  // It ended because it was played to the end, not earlier (real time on the dummy driver).
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
  EXPECT_EQ(device.PlayingCount(), 0);
  EXPECT_FALSE(device.IsLooping(voice));
}

TEST_F(AudioDeviceTest, ALoopingVoiceKeepsPlayingUntilLoopingIsTurnedOff) {
  auto clip = Clip(0.05);
  VoiceId voice = device.Play(*clip, 1.0f, true);
  Sleep(250);  // five passes
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(device.IsLooping(voice));
  EXPECT_LE(device.Time(voice), clip->Length());

  device.SetLoop(voice, false);  // the current pass finishes, then the voice ends
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(voice); }, milliseconds(500)));
}

TEST_F(AudioDeviceTest, LoopingCanBeTurnedOnWhileTheVoicePlays) {
  auto clip = Clip(0.08);
  VoiceId voice = device.Play(*clip);
  device.SetLoop(voice, true);
  Sleep(300);
  EXPECT_TRUE(device.IsPlaying(voice));
}

TEST_F(AudioDeviceTest, AnyNumberOfVoicesPlayAtOnce) {
  auto clip = Clip(0.5);
  std::set<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.insert(device.Play(*clip, 0.1f));
  EXPECT_EQ(voices.size(), 40u);
  EXPECT_FALSE(voices.count(kNoVoice));
  EXPECT_GE(device.ChannelCount(), 40);
  for (VoiceId v : voices) EXPECT_TRUE(device.IsPlaying(v));
  EXPECT_EQ(device.PlayingCount(), 40);
  device.StopAll();
  EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(AudioDeviceTest, PausedVoicesHoldTheirPlaceAndResume) {
  auto clip = Clip(0.1);
  VoiceId voice = device.Play(*clip);
  device.PauseAll();
  EXPECT_TRUE(device.IsPaused());
  const float heldAt = device.Time(voice);
  Sleep(200);  // twice the clip's length
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_EQ(device.Time(voice), heldAt);

  // A voice started during the pause plays (a button on the pause screen).
  auto click = Clip(0.05);
  VoiceId during = device.Play(*click);
  EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(during); }, milliseconds(500)));
  EXPECT_TRUE(device.IsPlaying(voice));

  device.ResumeAll();
  EXPECT_FALSE(device.IsPaused());
  EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(voice); }, milliseconds(500)));
}

TEST_F(AudioDeviceTest, AClipWithoutSamplesPlaysNoVoice) {
  auto empty = AudioClip::FromSamples("empty", std::vector<int16_t>{}, 44100, 2);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Length(), 0.0f);
  EXPECT_EQ(device.Play(*empty), kNoVoice);
  EXPECT_FALSE(device.IsPlaying(kNoVoice));
}

// With no usable driver (here: a name SDL does not know) the game goes on silently: the device
// opens on the dummy driver, clips load with their true length and voices play out their time.
TEST_F(AudioDeviceTest, WithoutAUsableDriverTheDevicePlaysSilently) {
  device.Close();
  std::vector<std::string> warnings;
  Log::SetEchoToStderr(false);
  int listener = Log::AddListener([&](std::string_view message, LogLevel level) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_TRUE(device.Open());
  }
  Log::RemoveListener(listener);
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(device.IsSilent());
  EXPECT_EQ(device.DriverName(), "dummy");
  EXPECT_EQ(warnings.size(), 1u);

  auto clip = AudioClip::LoadResource("Sounds/pop");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->Length(), 0.0f);
  VoiceId voice = device.Play(*clip);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(voice); }, milliseconds(900)));
  device.Close();  // the next test opens the configured driver again
}

// A voice asked for before its music's first piece is decoded answers at once, keeps what is set on
// it meanwhile and starts with it; one stopped while waiting never starts.
TEST_F(AudioDeviceTest, AVoiceWaitingForItsDecodingKeepsItsSettingsAndStartsWithThem) {
  AudioClip::HoldDecoding(true);
  auto music = AudioClip::LoadResource("Music/menu_1");
  ASSERT_TRUE(music);
  EXPECT_FALSE(music->IsDecoded());
  VoiceId kept = device.Play(*music, 0.5f, false);
  VoiceId dropped = device.Play(*music);
  ASSERT_NE(kept, kNoVoice);
  device.SetVolume(kept, 0.3f);
  device.SetLoop(kept, true);
  device.Stop(dropped);
  EXPECT_TRUE(device.IsPlaying(kept));
  EXPECT_FALSE(device.IsPlaying(dropped));
  EXPECT_EQ(device.Volume(kept), 0.3f);
  EXPECT_EQ(device.Time(kept), 0.0f);
  EXPECT_EQ(device.WaitingCount(), 1);

  AudioClip::HoldDecoding(false);
  ASSERT_TRUE(WaitUntil(
      [&] {
        device.StartReadyVoices();
        return device.WaitingCount() == 0;
      },
      milliseconds(20000)));
  EXPECT_FALSE(music->IsDecoded()) << "the voice streams the music; it is never decoded whole";
  EXPECT_TRUE(device.IsPlaying(kept));
  EXPECT_EQ(device.Volume(kept), 0.3f);
  EXPECT_TRUE(device.IsLooping(kept));
  EXPECT_FALSE(device.IsPlaying(dropped));
  EXPECT_TRUE(WaitUntil([&] { return device.Time(kept) > 0.0f; }, milliseconds(5000)));
}
