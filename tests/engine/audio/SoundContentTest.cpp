// The game's synthesised music and sounds, as the engine decodes them: each loads, lasts what its
// use needs, is clearly audible without clipping, starts and ends without a click, and the loops
// join their end to their start as smoothly as any two neighbouring samples inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Expected {
  const char* path;
  float shortest, longest;  // seconds
  bool loops;
};

const Expected kContent[] = {
    {"Music/menu_1", 20, 40, true},        {"Music/menu_2", 20, 40, true},
    {"Music/menu_3", 20, 40, true},        {"Sounds/piece_pickup", 0.1f, 0.5f, false},
    {"Sounds/piece_pickup_2", 0.1f, 0.5f, false}, {"Sounds/piece_drop", 0.2f, 1.5f, false},
    {"Sounds/piece_drop_2", 0.2f, 1.5f, false},   {"Sounds/finish", 1.0f, 3.5f, false},
    {"Sounds/pop", 0.05f, 0.5f, false},    {"Sounds/rotate", 0.05f, 0.4f, false},
    {"Sounds/water", 1.0f, 4.0f, false},   {"Sounds/rub", 0.5f, 2.0f, true},
    {"Sounds/cow", 0.8f, 2.5f, false},     {"Sounds/pig", 0.3f, 1.5f, false},
    {"Sounds/monkey", 0.6f, 2.5f, false},  {"Sounds/mouse", 0.2f, 1.0f, false},
    {"Sounds/puddle", 0.3f, 1.5f, false},  {"Sounds/bonk", 0.1f, 1.0f, false},
};

// The largest step between neighbouring samples of one channel within `reach` frames of the
// loop's seam, on either side of it (the seam itself left out).
int LargestStepNearSeam(std::span<const int16_t> pcm, int channel, size_t reach) {
  const size_t frames = pcm.size() / 2;
  auto at = [&](size_t frame) { return static_cast<int>(pcm[frame * 2 + static_cast<size_t>(channel)]); };
  int largest = 0;
  for (size_t i = 1; i < reach; ++i) {
    largest = std::max(largest, std::abs(at(i) - at(i - 1)));
    largest = std::max(largest, std::abs(at(frames - i) - at(frames - i - 1)));
  }
  return largest;
}

}  // namespace

TEST(SoundContent, EverySoundIsThereAudibleAndUnclipped) {
  for (const Expected& e : kContent) {
    SCOPED_TRACE(e.path);
    auto clip = AudioClip::LoadResource(e.path);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), e.shortest);
    EXPECT_LE(clip->Length(), e.longest);

    auto pcm = clip->Samples();
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000);                          // headroom: nothing clips
    EXPECT_GT(peak, static_cast<int>(0.3 * 32767));  // and nothing is too quiet to hear

    const size_t last = pcm.size() - 2;
    for (int channel = 0; channel < 2; ++channel) {
      const int first = pcm[static_cast<size_t>(channel)];
      const int end = pcm[last + static_cast<size_t>(channel)];
      if (e.loops) {
        // No bigger than the steps around it: a click is a step far above its neighbours.
        EXPECT_LE(std::abs(end - first), LargestStepNearSeam(pcm, channel, 64) + 32) << "channel " << channel;
      } else {
        EXPECT_LT(std::abs(first), 200) << "channel " << channel;
        EXPECT_LT(std::abs(end), 200) << "channel " << channel;
      }
    }
  }
}

// The three loudest effects and a music track at the music's playing volume, all at once from
// the same moment, through the real mixing step: no sample reaches full scale.
TEST(SoundContent, TheLoudestEffectsOverTheMusicNeverClip) {
  struct Loud {
    std::unique_ptr<AudioClip> clip;
    int peak;
  };
  std::vector<Loud> effects;
  for (const Expected& e : kContent) {
    if (std::string(e.path).rfind("Sounds/", 0) != 0) continue;
    auto clip = AudioClip::LoadResource(e.path);
    ASSERT_TRUE(clip) << e.path;
    int peak = 0;
    for (int16_t s : clip->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    effects.push_back({std::move(clip), peak});
  }
  std::sort(effects.begin(), effects.end(), [](const Loud& a, const Loud& b) { return a.peak > b.peak; });
  ASSERT_GE(effects.size(), 3u);
  auto music = AudioClip::LoadResource("Music/menu_1");
  ASSERT_TRUE(music);
  std::vector<int16_t> musicAt08(music->Samples().begin(), music->Samples().end());
  for (int16_t& s : musicAt08) s = static_cast<int16_t>(std::lround(s * 0.8f));

  std::vector<Chunk> chunks;
  for (size_t i = 0; i < 3; ++i) chunks.push_back(*effects[i].clip->Chunk());
  chunks.push_back(Chunk{reinterpret_cast<const Uint8*>(musicAt08.data()), musicAt08.size() * sizeof(int16_t)});
  std::vector<MixerChannel> channels(chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) channels[i].chunk = &chunks[i];

  std::vector<Uint8> scratch;
  MixBus bus;
  const int frames = 1024;
  std::vector<int16_t> out(frames * 2);
  int clipped = 0, loudest = 0, wouldClip = 0;
  for (int buffer = 0; buffer < 44100 * 4 / frames; ++buffer) {
    MixChannels(channels, reinterpret_cast<Uint8*>(out.data()), frames * 4, scratch, bus);
    for (int16_t s : out) {
      clipped += s >= 32767 || s <= -32768;
      loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    for (int i = 0; i < frames * 2; ++i) {
      int sum = 0;
      for (size_t c = 0; c < 3; ++c) {
        const auto pcm = effects[c].clip->Samples();
        const size_t at = static_cast<size_t>(buffer) * frames * 2 + static_cast<size_t>(i);
        if (at < pcm.size()) sum += pcm[at];
      }
      const size_t at = static_cast<size_t>(buffer) * frames * 2 + static_cast<size_t>(i);
      if (at < musicAt08.size()) sum += musicAt08[at];
      wouldClip += sum > 32767 || sum < -32768;
    }
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_LE(loudest, static_cast<int>(Limiter::kCeiling));
  RecordProperty("samplesOverFullScaleWithoutTheLimiter", wouldClip);
}
