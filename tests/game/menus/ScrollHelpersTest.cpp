// The strip's feel: settling on the nearest icon after a release, and the whirl that enlarges
// and raises the icons near the centre.
#include "tests/game/frame/GameFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/ScrollRectSnap.h"
#include "game/menus/WhirlScrollBar.h"

using namespace plumwick;

namespace {

// Both anchors are the same point, so the size delta is the rect's real size. The pivot's x
// follows the anchor's: with an anchor of {0, 0.5} a position counts from the parent's left edge
// to the rect's own left edge, and with the default it runs from centre to centre.
engine::RectTransform& Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                            engine::Vector2 size, engine::Vector2 anchor = {0.5f, 0.5f}) {
  engine::SceneObject* o = engine::SceneObject::Create(name);
  auto& rect = engine::RectTransform::Ensure(*o);
  if (parent) rect.SetParent(parent, false);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot({anchor.x, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

TEST(ScrollRectSnapFindNearest, TheNearestIndexTheFirstOfATieAndZeroForNone) {
  const std::vector<float> points{0, 0.5f, 1};
  struct Case {
    float f;
    // 0.25 lies as far from 0 as from 0.5, and 0.75 as far from 0.5 as from 1; the lower index
    // wins both times. Values outside the range, -3 and 7, go to the end points.
    int32_t expected;
  } cases[] = {{0.25f, 0}, {0.75f, 1}, {0.8f, 2}, {-3, 0}, {7, 2}, {0.5f, 1}};
  for (const Case& c : cases) EXPECT_EQ(ScrollRectSnap::FindNearest(c.f, points), c.expected) << "f = " << c.f;
  // An empty list also gives 0, so the result is a valid index only when there are points.
  EXPECT_EQ(ScrollRectSnap::FindNearest(0.3f, {}), 0);
}

class ScrollRectSnapTest : public GameFixture {
 protected:
  ScrollRectSnapTest() {
    engine::RectTransform& view = Rect("Strip", nullptr, {0, 0}, {800, 400});
    // The content is 1160 wide in a view of 800, so it can travel 360, which is also the distance
    // between the icons' positions, 400 and 760.
    engine::RectTransform& content = Rect("Content", &view, {0, 0}, {1160, 400}, {0, 0.5f});
    Rect("Level1", &content, {400, 0}, {280, 280}, {0, 0.5f});
    Rect("Level2", &content, {760, 0}, {280, 280}, {0, 0.5f});
    scroll = view.Owner().AddComponent<engine::ScrollRect>();
    scroll->SetContent(&content);
    scroll->SetVertical(false);
    snap = view.Owner().AddComponent<ScrollRectSnap>();
    // One frame runs before the test body, so the components have started and the points can be
    // read.
    Frames(1);
  }
  engine::ScrollRect* scroll = nullptr;
  ScrollRectSnap* snap = nullptr;
};

TEST_F(ScrollRectSnapTest, EachIconHasThePointThatCentresItInTheView) {
  ASSERT_EQ(snap->Points().size(), 2u);
  EXPECT_FLOAT_EQ(snap->Points()[0], 0);
  EXPECT_FLOAT_EQ(snap->Points()[1], 1);
}

TEST_F(ScrollRectSnapTest, AReleasedStripCoversTheFrameTimeFractionOfTheWayEachFrameAndADragStopsIt) {
  scroll->SetHorizontalNormalizedPosition(0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.3f) << "no snapping before the first release";

  snap->OnEndDrag({});
  // snapSmoothing 10 x elasticity 0.1 x 0.02 s: 2 % of the remaining way to the nearest point (0).
  Frames(1);
  // One frame takes 0.3 to 0.294.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.3f * 0.98f, 1e-5);
  // The target follows the present position and is not fixed at the release: from 0.7 the nearer
  // point is 1, so the next frame gives 0.706 although the strip was heading for 0.
  scroll->SetHorizontalNormalizedPosition(0.7f);
  Frames(1);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.7f + 0.3f * 0.02f, 1e-5) << "towards the nearer point, 1";

  snap->OnBeginDrag({});
  const float held = scroll->HorizontalNormalizedPosition();
  Frames(3);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), held);
}

class WhirlScrollBarTest : public GameFixture {
 protected:
  WhirlScrollBarTest() {
    engine::RectTransform& root = Rect("Strip", nullptr, {0, 0}, {1000, 400});
    content = &Rect("Content", &root, {0, 0}, {1000, 400});
    // The tests use the indices of this list: 1 is the item in the centre, 2 is 50 away, 3 and 4
    // are 100 away on either side, and 0 is 150 away.
    for (float x : {150.0f, 0.0f, 50.0f, 100.0f, -100.0f})
      items.push_back(&Rect("Item" + std::to_string(static_cast<int>(x)), content, {x, 30}, {80, 80}));
    items.back()->Owner().SetActive(false);  // inactive items take part too
    whirl = root.Owner().AddComponent<WhirlScrollBar>();
    whirl->content = content;
    whirl->center = &Rect("Center", &root, {0, 0}, {10, 10});
    // The side marker stands 100 from the centre marker, and that distance becomes MaxDistance,
    // where the effect ends.
    whirl->side = &Rect("Side", &root, {100, 0}, {10, 10});
    whirl->maxOffset = 20;
    Frames(1);
  }
  engine::RectTransform* content = nullptr;
  std::vector<engine::RectTransform*> items;
  WhirlScrollBar* whirl = nullptr;
};

TEST_F(WhirlScrollBarTest, TheCentreGetsMaxScaleAndOffsetAndMaxDistanceAndBeyondRest) {
  EXPECT_FLOAT_EQ(whirl->MaxDistance(), 100);
  EXPECT_FLOAT_EQ(whirl->DefaultPosition(), 30);
  struct Case {
    int item;
    // With d the distance from the centre, the effect is 1 - d / 100 and never below 0. Item 2 has
    // d = 50, so half of the extra 0.2 gives a scale of 1.1 and half of the offset of 20 gives y =
    // 30 + 10 = 40. Item 0, at 150, rests like those at 100.
    float scale, y;
  } cases[] = {{1, 1.2f, 50}, {2, 1.1f, 40}, {3, 1.0f, 30}, {0, 1.0f, 30}, {4, 1.0f, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(items[c.item]->Owner().Name());
    EXPECT_FLOAT_EQ(items[c.item]->LocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(items[c.item]->LocalScale().y, c.scale);
    EXPECT_FLOAT_EQ(items[c.item]->AnchoredPosition().y, c.y);
  }
  // Later children are drawn over earlier ones, so the whirl has to order them by nearness: the
  // centre item last and the one 50 away just before it. This changes the child indices, so the
  // test keeps its own list of items.
  EXPECT_EQ(content->GetChild(content->ChildCount() - 1), items[1]) << "the centre item is drawn on top";
  EXPECT_EQ(content->GetChild(content->ChildCount() - 2), items[2]);
}

}  // namespace
