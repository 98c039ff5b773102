#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/gui/Gizmos.h"
#include "game/devtools/DebugLevel.h"

using namespace plumwick;

using namespace engine;

namespace {

struct Box {
  Vector2 center, size;
  Color color;
  bool filled;
};

// Takes the extent over all points, so neither their order nor the starting corner matters. The
// shape needs at least one point, since the first one seeds the limits.
Box BoxOf(const GizmoShape& s) {
  float minX = s.points[0].x, maxX = minX, minY = s.points[0].y, maxY = minY;
  for (const Vector3& p : s.points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {{(minX + maxX) / 2, (minY + maxY) / 2}, {maxX - minX, maxY - minY}, s.color, s.filled};
}

TEST(DebugLevelGizmos, TheFourScreenFramesAroundTheObjectWithTheirColours) {
  Engine engine;
  SceneObject* level = SceneObject::Create("Level");
  level->GetTransform().SetPosition({1, 2, 5});
  auto* debug = level->AddComponent<DebugLevel>();
  EXPECT_TRUE(debug->show);

  GizmoCanvas canvas;
  Gizmos::DrawAll(canvas);
  // Rows follow the drawing order, and centres are offsets from the object at (1, 2). The filled
  // strip meets the left edge of the first frame: 1 - 6.4 and 1 - 5.45 - 0.95 are both -5.4.
  const Box expected[] = {
      {{1, 2}, {12.8f, 9.6f}, {0.5f, 1, 0.5f, 1}, false},
      {{1, 2}, {12.8f, 7.2f}, {1, 0.5f, 0.5f, 1}, false},
      {{1 - 5.45f, 2}, {1.9f, 9.6f}, {0.3f, 0.3f, 0.9f, 0.5f}, true},
      {{1 + 0.96f, 2}, {10.23f, 7.03f}, {1, 0.2f, 0.2f, 0.5f}, false},
  };
  ASSERT_EQ(canvas.Shapes().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Box got = BoxOf(canvas.Shapes()[i]);
    EXPECT_NEAR(got.center.x, expected[i].center.x, 1e-4f);
    EXPECT_NEAR(got.center.y, expected[i].center.y, 1e-4f);
    EXPECT_NEAR(got.size.x, expected[i].size.x, 1e-4f);
    EXPECT_NEAR(got.size.y, expected[i].size.y, 1e-4f);
    EXPECT_EQ(got.filled, expected[i].filled);
    EXPECT_FLOAT_EQ(got.color.r, expected[i].color.r);
    EXPECT_FLOAT_EQ(got.color.g, expected[i].color.g);
    EXPECT_FLOAT_EQ(got.color.b, expected[i].color.b);
    EXPECT_FLOAT_EQ(got.color.a, expected[i].color.a);
    // The object stands at z = 5, yet the shapes must lie at z = 0.
    for (const Vector3& p : canvas.Shapes()[i].points) EXPECT_EQ(p.z, 0.0f);
  }

  debug->show = false;
  // Without clearing, the four shapes of the first pass would still be counted.
  canvas.Clear();
  Gizmos::DrawAll(canvas);
  EXPECT_TRUE(canvas.Shapes().empty());
}

}  // namespace
