// The game's synthesised music and sounds, as the engine decodes them: each loads, lasts what its
// use needs, is clearly audible without clipping, starts and ends without a click, and the loops
// join their end to their start as smoothly as any two neighbouring samples inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"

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
