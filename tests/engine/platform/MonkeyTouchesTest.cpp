/*
 * Runs the random touch generator for thousands of frames and judges it by the touch list alone.
 * Watch plays one seed on a fresh engine and sums up what it saw in a Seen, and the test checks
 * those sums and compares the traces of several runs.
 */
#include "engine/platform/MonkeyTouches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

// What a run of the monkey looked like through the touch list the game reads.
struct Seen {
  int mostFingers = 0;
  int longestHold = 0;
  int moves = 0, ends = 0, cancels = 0;
  bool outside = false;
  std::vector<float> trace;  // every touch position, in order
};

Seen Watch(uint32_t seed, int frames) {
  Input::Reset();
  Engine engine;
  InputSystem::Install();
  Screen::SetSize(640, 360);
  PlayMonkey(seed);
  Seen seen;
  std::map<int, int> heldFrames;
  for (int frame = 0; frame < frames; ++frame) {
    engine.RunFrame(0.02);
    seen.mostFingers = std::max(seen.mostFingers, Input::TouchCount());
    for (const Touch& t : Input::Touches()) {
      // On a 640 by 360 screen the last pixel is 639, 359, so a touch at 640 already counts as
      // outside.
      seen.outside |= t.position.x < 0 || t.position.x > 639 || t.position.y < 0 || t.position.y > 359;
      seen.moves += t.phase == TouchPhase::Moved;
      seen.ends += t.phase == TouchPhase::Ended;
      seen.cancels += t.phase == TouchPhase::Canceled;
      int& held = heldFrames[t.fingerId];
      // Began restarts the count, so a finger id used again does not add to its earlier hold. A
      // hold of 40 frames lasts 0.8 s.
      held = t.phase == TouchPhase::Began ? 1 : held + 1;
      seen.longestHold = std::max(seen.longestHold, held);
      seen.trace.push_back(t.position.x);
      seen.trace.push_back(t.position.y);
    }
  }
  Input::Reset();
  return seen;
}

TEST(MonkeyTouches, TapsDragsHoldsAndSeveralFingersStayOnTheScreenAndRepeatBySeed) {
  Seen seen = Watch(11, 6000);
  EXPECT_FALSE(seen.outside);
  EXPECT_GE(seen.mostFingers, 2);
  EXPECT_LE(seen.mostFingers, MonkeyTouches::kMaxFingers);
  EXPECT_GE(seen.longestHold, 40) << "a long hold";
  EXPECT_GT(seen.moves, 100) << "drags";
  EXPECT_GT(seen.ends, 100) << "taps";
  EXPECT_GT(seen.cancels, 0);
  // The same seed replays the same touches; another seed makes others.
  const std::vector<float> shorter = Watch(11, 2000).trace;
  // The shorter run must be a prefix of the longer one. This check also keeps std::equal from
  // reading past the end of the longer trace.
  ASSERT_LE(shorter.size(), seen.trace.size());
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), seen.trace.begin()));
  EXPECT_NE(Watch(12, 2000).trace, shorter);
}

}  // namespace
