#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audio_test;

namespace {

// Collects the log's errors and keeps them off the test output.
class ErrorLog {
 public:
  ErrorLog() {
    Log::SetEchoToStderr(false);
    _id = Log::AddListener([this](std::string_view message, LogLevel level) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~ErrorLog() {
    Log::RemoveListener(_id);
    Log::SetEchoToStderr(true);
  }
  std::vector<std::string> errors;

 private:
  int _id;
};

// The process id keeps test runs that go on at the same time out of each other's files. Calling it
// again with the directory in place is fine.
std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("plumwick-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

TEST(AudioClip, LengthFollowsTheSamplesInEveryInputFormat) {
  struct Case {
    int frequency, channels;
    double seconds;
  };
  // Half a second of mono at 22050 Hz is 11025 frames in and 22050 stereo frames out. Zero seconds
  // is valid input and gives an empty clip, not a null one.
  for (Case c : {Case{44100, 2, 0.5}, Case{44100, 1, 0.5}, Case{22050, 1, 0.5}, Case{48000, 2, 0.25},
                 Case{32000, 2, 0.1}, Case{44100, 2, 0.0}}) {
    SCOPED_TRACE(std::to_string(c.frequency) + " Hz, " + std::to_string(c.channels) + " channels");
    auto clip = AudioClip::FromSamples("tone", Tone(c.seconds, 440, 12000, c.frequency, c.channels), c.frequency,
                                       c.channels);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Frames(), std::llround(c.seconds * 44100));
    EXPECT_EQ(clip->Length(), static_cast<float>(c.seconds));
    ASSERT_EQ(clip->Samples().size(), static_cast<size_t>(clip->Frames()) * 2);
    // Converted, not shifted in time: the tone is where it was.
    if (clip->Frames() > 1000) {
      // Index 2000 is the left sample of frame 1000. The tone is close to a zero crossing there
      // and changes by about 745 per frame, so a shift of a single frame would exceed the
      // tolerance of 600.
      const double ideal = 12000 * std::sin(6.283185307179586 * 440 * 1000 / 44100.0);
      EXPECT_NEAR(clip->Samples()[2000], ideal, 600);
      EXPECT_EQ(clip->Samples()[2000], clip->Samples()[2001]);
    }
  }
}

TEST(AudioClip, MonoAndFloatSamplesReachBothSides) {
  std::vector<float> samples(4410);
  // Even frames are negative and odd ones positive, so a shift by one frame would flip the signs
  // checked below.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = i % 2 ? 0.5f : -0.5f;
  auto clip = AudioClip::FromSamples("float", std::span<const float>(samples), 44100, 1);
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->Frames(), 4410);
  auto pcm = clip->Samples();
  EXPECT_EQ(pcm[2], pcm[3]);  // frame 1: left equals right
  // Half of full scale is 0.5 * 32768 = 16384; the margin of 2 leaves room for rounding.
  EXPECT_NEAR(pcm[2], 16384, 2);
  EXPECT_NEAR(pcm[0], -16384, 2);
}

TEST(AudioClip, SamplesThatMakeNoSoundFormatAreRefused) {
  struct Case {
    size_t samples;
    int frequency, channels;
  };
  ErrorLog log;
  // In turn: three channels, a rate of zero, 301 samples that do not divide into stereo frames,
  // and no channels. Each must log exactly one error.
  for (Case c : {Case{300, 44100, 3}, Case{300, 0, 2}, Case{301, 44100, 2}, Case{300, 44100, 0}}) {
    std::vector<int16_t> samples(c.samples);
    EXPECT_FALSE(AudioClip::FromSamples("bad", samples, c.frequency, c.channels))
        << c.samples << " samples, " << c.frequency << " Hz, " << c.channels << " channels";
  }
  EXPECT_EQ(log.errors.size(), 4u);
}

TEST(AudioClip, LoadsAWavFileInTheMixingFormat) {
  auto file = TempDir() / "tone.wav";
  // Written as mono at half the mixing rate, so loading has to convert it; a file taken as it is
  // would come out with the wrong length.
  WriteWav(file, Tone(0.5, 440, 12000, 22050, 1), 22050, 1);
  auto clip = AudioClip::LoadFile(file, "Sounds/tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Sounds/tone");
  EXPECT_NEAR(clip->Length(), 0.5, 0.002);
  std::filesystem::remove(file);
}

TEST(AudioClip, UnreadableFilesGiveNoClipAndSayWhy) {
  ErrorLog log;
  auto dir = TempDir();
  // Starts with the Ogg signature, but no valid stream follows. The temporary stream closes at the
  // end of the statement, so the text is on disk before the load.
  std::ofstream(dir / "broken.ogg") << "OggS but not really a stream";
  EXPECT_FALSE(AudioClip::LoadFile(dir / "broken.ogg", "broken"));
  EXPECT_FALSE(AudioClip::LoadFile(dir / "absent.wav", "absent"));
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("broken.ogg"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[1].find("absent.wav"), std::string::npos) << log.errors[1];
  std::filesystem::remove_all(dir);
}

TEST(AudioClip, ResourcesAreFoundWithOrWithoutTheirExtension) {
  ErrorLog log;
  for (const char* path : {"Sounds/pop", "Sounds/pop.wav", "Music/menu_1"}) {
    auto clip = AudioClip::LoadResource(path);
    ASSERT_TRUE(clip) << path;
    // The name stays the path as it was asked for, with the extension only where the caller gave
    // one.
    EXPECT_EQ(clip->Name(), path);
    EXPECT_GT(clip->Length(), 0.0f) << path;
  }
  EXPECT_FALSE(AudioClip::LoadResource("Sounds/no_such_sound"));
  EXPECT_TRUE(log.errors.empty());  // a missing resource is for the caller to judge
}

TEST(AudioClip, DestroyingAClipStopsItsVoices) {
  auto clip = AudioClip::FromSamples("tone", Tone(0.5), 44100, 2);
  auto other = AudioClip::FromSamples("other", Tone(0.5), 44100, 2);
  // Turns false when the clip is destroyed, although nobody resets it.
  Ref<AudioClip> handle(clip.get());
  VoiceId voice = AudioDevice::Instance().Play(*clip);
  VoiceId survivor = AudioDevice::Instance().Play(*other);
  // Makes sure the voice was running, so that its end below can be put down to the clip's
  // destruction.
  ASSERT_TRUE(AudioDevice::Instance().IsPlaying(voice));
  clip.reset();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(AudioDevice::Instance().IsPlaying(voice));
  EXPECT_TRUE(AudioDevice::Instance().IsPlaying(survivor));
  // The device is shared by the whole test program, so the remaining voice is stopped here and not
  // left to later tests.
  AudioDevice::Instance().Stop(survivor);
}
