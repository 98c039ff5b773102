// The rectangles a partial redraw goes through: every changed place stays covered, with few passes.
#include "engine/render/DirtyRegions.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// One rectangle has to hold all of r. A place covered only by two rectangles together counts as
// not covered.
bool Covers(const std::vector<RectInt>& cover, const RectInt& r) {
  for (const RectInt& c : cover)
    if (c.x <= r.x && c.y <= r.y && c.x + c.width >= r.x + r.width && c.y + c.height >= r.y + r.height) return true;
  return false;
}

TEST(DirtyRegionsTest, EveryRectangleIsCoveredByFewRectanglesThatAddLittle) {
  struct Case {
    const char* what;
    std::vector<RectInt> in;
    size_t maxRects;
    std::vector<RectInt> expected;
  };
  // The cloud's places span x 100 to 302 and y 99 to 180, hence 202 by 81. The near pair grows
  // from 20000 to 21000 pixels when merged. With at most two allowed, the first and third are
  // joined because that adds 60000 pixels, while joining the second and third would add 140000.
  // The comparison also fixes the order of the result.
  const std::vector<Case> cases = {
      {"none", {}, 8, {}},
      {"empty ones are dropped", {{5, 5, 0, 10}, {1, 1, 4, -2}}, 8, {}},
      {"a cloud's old and new place become one", {{100, 100, 200, 80}, {102, 99, 200, 80}}, 8, {{100, 99, 202, 81}}},
      {"far apart they stay apart", {{0, 0, 200, 200}, {900, 500, 200, 200}}, 8, {{0, 0, 200, 200}, {900, 500, 200, 200}}},
      {"near ones merge: one pass less is worth a few pixels", {{0, 0, 100, 100}, {110, 0, 100, 100}}, 8, {{0, 0, 210, 100}}},
      {"no more than asked for", {{0, 0, 200, 200}, {900, 500, 200, 200}, {0, 500, 200, 200}}, 2,
       {{0, 0, 200, 700}, {900, 500, 200, 200}}},
  };
  for (const Case& c : cases) {
    const std::vector<RectInt> got = CoverRegions(c.in, c.maxRects);
    EXPECT_EQ(got, c.expected) << c.what;
    for (const RectInt& r : c.in) {
      // Empty rectangles are dropped from the result, so there is nothing of them to cover.
      if (r.width > 0 && r.height > 0) {
        EXPECT_TRUE(Covers(got, r)) << c.what;
      }
    }
  }
}

TEST(DirtyRegionsTest, AShowerOfSmallOnesBecomesOneRectangleRoundThemAll) {
  std::vector<RectInt> sparks;
  // The steps of 7 and 13 pixels wrap at the edges, which scatters the sparks across the area.
  for (int i = 0; i < 100; ++i) sparks.push_back({i * 7 % 640, i * 13 % 360, 3, 3});
  const std::vector<RectInt> got = CoverRegions(sparks);
  ASSERT_EQ(got.size(), 1u);
  for (const RectInt& r : sparks) EXPECT_TRUE(Covers(got, r));
}

}  // namespace
}  // namespace engine
