#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audio_test::WaitUntil;
using std::chrono::milliseconds;

namespace {

constexpr int kFrame = audio_format::kBytesPerFrame;

std::vector<int16_t> Ramp(int frames, int16_t first = 1) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(first + static_cast<int>(i));
  return samples;
}

bool IsSilent(const std::vector<int16_t>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](int16_t v) { return v == 0; });
}

Chunk ChunkOf(const std::vector<int16_t>& samples) {
  return Chunk{reinterpret_cast<const Uint8*>(samples.data()), samples.size() * sizeof(int16_t)};
}

std::vector<int16_t> Mix(std::vector<MixerChannel>& channels, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);  // overwritten whole
  std::vector<Uint8> scratch;
  MixBus bus;
  MixChannels(channels, reinterpret_cast<Uint8*>(out.data()), frames * kFrame, scratch, bus);
  return out;
}

// Effects that show their order: (x + 1) * 2 differs from x * 2 + 1. Each notes the stretches it saw.
struct Seen {
  std::vector<int> lengths;
};
void AddOne(int, void* stream, int length, void* seen) {
  static_cast<Seen*>(seen)->lengths.push_back(length);
  auto* s = static_cast<int16_t*>(stream);
  for (int i = 0; i < length / 2; ++i) s[i] = static_cast<int16_t>(s[i] + 1);
}
void Double(int, void* stream, int length, void*) {
  auto* s = static_cast<int16_t*>(stream);
  for (int i = 0; i < length / 2; ++i) s[i] = static_cast<int16_t>(s[i] * 2);
}

struct PassCase {
  const char* name;
  int passes;                   // kPlayForever or a count
  std::vector<int> stretches;   // frames of each stretch the effects are handed, in order
  bool idleAfter;
};

}  // namespace

// A chunk of 3 frames in buffers of 2: a pass ends inside the second buffer, and the next pass
// begins in a stretch of its own.
TEST(MixChannels, PlaysPassesInStretchesThatEndAtTheChunksEnd) {
  const std::vector<PassCase> cases = {
      {"once", 1, {2, 1}, true},
      {"twice", 2, {2, 1, 1, 2}, true},
      {"forever", kPlayForever, {2, 1, 1, 2, 2, 1, 1, 2}, false},
  };
  const std::vector<int16_t> samples = Ramp(3, 10);
  const Chunk chunk = ChunkOf(samples);
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen;
    std::vector<MixerChannel> channels(1);
    channels[0].chunk = &chunk;
    channels[0].passesLeft = c.passes == kPlayForever ? kPlayForever : c.passes - 1;
    channels[0].effects = {{AddOne, &seen}, {Double, nullptr}};
    std::vector<int16_t> heard;
    for (int buffer = 0; buffer < 6; ++buffer) {
      const std::vector<int16_t> out = Mix(channels, 2);
      heard.insert(heard.end(), out.begin(), out.end());
    }
    std::vector<int> expectedLengths;
    for (int frames : c.stretches) expectedLengths.push_back(frames * kFrame);
    EXPECT_EQ(seen.lengths, expectedLengths);
    // Every pass from the chunk's first sample, through both effects in order, then silence.
    const int passes = c.passes == kPlayForever ? 4 : c.passes;
    for (size_t i = 0; i < heard.size(); ++i) {
      const size_t pass = i / samples.size();
      const int16_t expected = pass < static_cast<size_t>(passes) ? static_cast<int16_t>((samples[i % samples.size()] + 1) * 2) : 0;
      ASSERT_EQ(heard[i], expected) << "sample " << i;
    }
    EXPECT_EQ(channels[0].chunk == nullptr, c.idleAfter);
    EXPECT_EQ(channels[0].effects.empty(), c.idleAfter);  // an ended channel calls its effects no more
  }
}

// Overlaps are summed whole and a sum over the limiter's ceiling is brought down to it, never clipped.
TEST(MixChannels, SumsChannelsAndLimitsWhatWouldGoOverTheCeiling) {
  struct Case {
    std::vector<int16_t> values;  // one constant chunk per channel
    int16_t expected;
  };
  const std::vector<Case> cases = {
      {{1000, 2000}, 3000},
      {{-1000, 400}, -600},
      {{30000, 10000}, 31000},
      {{-30000, -10000}, -31000},
      {{30000, 10000, -10000}, 30000},  // summed whole: the order of the channels does not matter
      {{32767, 32767, 32767, 32767}, 31000},
      {{7}, 7},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<int16_t>> samples;
    std::vector<Chunk> chunks;
    for (int16_t v : c.values) samples.emplace_back(8, v);
    for (const auto& s : samples) chunks.push_back(ChunkOf(s));
    std::vector<MixerChannel> channels(c.values.size() + 1);  // the last stays idle
    for (size_t i = 0; i < chunks.size(); ++i) channels[i].chunk = &chunks[i];
    const std::vector<int16_t> out = Mix(channels, 4);
    for (int16_t v : out) ASSERT_EQ(v, c.expected) << "first value " << c.values[0];
  }
}

// After a loud moment the gain comes back: a tenth of a second later a quiet sound is most of the way back.
TEST(MixChannels, TheLimitersGainComesBackAfterALoudMoment) {
  Limiter limiter;
  std::vector<int32_t> loud(2 * 64, 62000), quiet(2 * 4410, 10000);
  std::vector<int16_t> out(loud.size());
  limiter.Process(loud.data(), reinterpret_cast<Uint8*>(out.data()), 64);
  EXPECT_NEAR(limiter.Gain(), 0.5f, 0.001f);
  for (int16_t v : out) EXPECT_LE(v, 31000);
  out.resize(quiet.size());
  limiter.Process(quiet.data(), reinterpret_cast<Uint8*>(out.data()), 4410);
  EXPECT_GT(limiter.Gain(), 0.9f);
  EXPECT_GT(out.back(), 9000);
}

TEST(MixChannels, APausedChannelIsSilentAndContinuesWhereItStood) {
  const std::vector<int16_t> samples = Ramp(8);
  const Chunk chunk = ChunkOf(samples);
  std::vector<MixerChannel> channels(2);
  channels[0].chunk = channels[1].chunk = &chunk;
  EXPECT_EQ(Mix(channels, 2)[0], 2 * samples[0]);
  channels[0].paused = true;
  const std::vector<int16_t> paused = Mix(channels, 2);
  EXPECT_EQ(paused, std::vector<int16_t>(samples.begin() + 4, samples.begin() + 8));  // only the other one
  channels[0].paused = false;
  const std::vector<int16_t> resumed = Mix(channels, 2);
  EXPECT_EQ(resumed[0], samples[4] + samples[8]);  // the first from where it stood, the other on
}

namespace {

// The mixer on SDL's dummy driver, which mixes in real time on its own thread.
class MixerDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioDevice::Instance().Close();  // the device's mixer is this one
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(mixer.Open(audio_format::kFrequency, AUDIO_S16SYS, audio_format::kChannels, 512), "");
    ASSERT_EQ(mixer.AllocateChannels(2), 2);
    mixer.SetPostMix(Record, this);
  }
  void TearDown() override {
    mixer.AllocateChannels(0);
    mixer.Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static void Record(void* self, Uint8* stream, int length) {
    auto& test = *static_cast<MixerDeviceTest*>(self);
    std::lock_guard lock(test.mutex);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    test.buffers.emplace_back(s, s + length / 2);
  }
  size_t Buffers() {
    std::lock_guard lock(mutex);
    return buffers.size();
  }
  bool WaitForBuffers(size_t more) {
    const size_t target = Buffers() + more;
    return WaitUntil([&] { return Buffers() >= target; }, milliseconds(5000));
  }

  Mixer& mixer = Mixer::Instance();
  std::mutex mutex;
  std::vector<std::vector<int16_t>> buffers;  // what the post-mix callback saw
};

struct Counter {
  std::atomic<int> calls{0};
};
void Count(int, void*, int, void* counter) { static_cast<Counter*>(counter)->calls.fetch_add(1); }

}  // namespace

TEST_F(MixerDeviceTest, HaltRemovesTheEffectSoNoFurtherMixReachesIt) {
  const std::vector<int16_t> samples = Ramp(100);
  const Chunk chunk = ChunkOf(samples);
  auto counter = std::make_unique<Counter>();
  ASSERT_TRUE(mixer.AddEffect(0, Count, counter.get()));
  ASSERT_TRUE(mixer.Play(0, &chunk, kPlayForever));
  ASSERT_TRUE(WaitUntil([&] { return counter->calls.load() > 0; }, milliseconds(5000)));
  mixer.Halt(0);
  const int calls = counter->calls.load();
  ASSERT_TRUE(WaitForBuffers(3));
  {
    std::lock_guard lock(mutex);
    for (size_t i = buffers.size() - 2; i < buffers.size(); ++i)
      EXPECT_TRUE(IsSilent(buffers[i])) << "buffer " << i;
  }
  // The channel plays again, without the effect whose state its owner may have freed by now.
  ASSERT_TRUE(mixer.Play(0, &chunk, kPlayForever));
  ASSERT_TRUE(WaitForBuffers(3));
  const size_t mixed = Buffers();
  mixer.Halt(0);
  EXPECT_EQ(counter->calls.load(), calls);
  std::lock_guard lock(mutex);
  EXPECT_FALSE(IsSilent(buffers[mixed - 1]));
}

TEST_F(MixerDeviceTest, PauseSilencesEveryChannelAndResumeContinuesWhereItStood) {
  const std::vector<int16_t> samples = Ramp(44100);
  const Chunk chunk = ChunkOf(samples);
  ASSERT_TRUE(mixer.Play(0, &chunk, 1));
  ASSERT_TRUE(WaitForBuffers(2));
  mixer.PauseAll();
  const size_t pausedAt = Buffers();
  ASSERT_TRUE(WaitForBuffers(3));
  mixer.ResumeAll();
  ASSERT_TRUE(WaitForBuffers(3));
  mixer.Halt(0);

  std::lock_guard lock(mutex);
  std::vector<int16_t> heard;
  size_t silentWhilePaused = 0;
  for (size_t i = 0; i < buffers.size(); ++i) {
    const bool silent = IsSilent(buffers[i]);
    if (i >= pausedAt && i < pausedAt + 3) silentWhilePaused += silent;
    if (!silent) heard.insert(heard.end(), buffers[i].begin(), buffers[i].end());
  }
  EXPECT_EQ(silentWhilePaused, 3u);
  // Before and after the pause, one unbroken run of the chunk from its start: the post-mix
  // callback saw every mixed buffer, and resuming skipped nothing.
  ASSERT_GE(heard.size(), 4u * 512 * 2);
  ASSERT_LE(heard.size(), samples.size());
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), samples.begin()));
}

TEST(Mixer, RefusesChannelsThatDoNotExistAndEmptyChunks) {
  Mixer& mixer = Mixer::Instance();
  AudioDevice::Instance().Close();
  ASSERT_EQ(mixer.AllocateChannels(1), 1);
  const Chunk empty{};
  std::vector<int16_t> one(2, 1);
  const Chunk chunk = ChunkOf(one);
  EXPECT_FALSE(mixer.Play(0, &empty, 1));
  EXPECT_FALSE(mixer.Play(0, &chunk, 0));
  EXPECT_FALSE(mixer.Play(1, &chunk, 1));
  EXPECT_NE(std::string(SDL_GetError()).find("channel 1"), std::string::npos) << SDL_GetError();
  EXPECT_FALSE(mixer.AddEffect(-1, Count, nullptr));
  EXPECT_TRUE(mixer.Play(0, &chunk, 1));
  mixer.Halt(0);
  mixer.AllocateChannels(0);
}
