// Scroll views: dragging the content, gliding on after a release, springing back from beyond
// an edge, settling inside the bounds, and the normalized position.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

// A 400 x 200 viewport at (100, 100) over a strip of content 1200 wide: 800 hidden to the right.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() {
    SceneObject* view = Element("Strip", {100, 100, 400, 200});
    view->AddComponent<UiImage>()->SetColor(Color::Clear());
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    SceneObject* contentObject = Element("Content", {100, 100, 1200, 200}, view);
    content = RectTransform::Of(*contentObject);
    scroll->SetContent(content);
    scroll->SetVertical(false);
    icon = ImageAt("Level1", {150, 150, 100, 100}, contentObject)->Owner().AddComponent<Button>();
    icon->onClick.AddListener([this] { ++clicks; });
  }
  float X() const { return content->AnchoredPosition().x; }
  // A finger from `from` moving `step` per frame for `frames` frames, then lifted there.
  void Swipe(Vector2 from, Vector2 step, int frames) {
    Down(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + step * static_cast<float>(i));
    Up(from + step * static_cast<float>(frames));
  }
  void Settle(float seconds = 6) { Frames(static_cast<int>(seconds / 0.02f)); }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* icon = nullptr;
  int clicks = 0;
};

TEST_F(ScrollRectTest, TheContentFollowsTheFingerThenGlidesOnAndStopsInsideItsBounds) {
  Down({400, 200});
  MoveTo({380, 200});  // begins the drag here: the content follows from this point on
  MoveTo({340, 200});
  EXPECT_EQ(X(), -40);
  EXPECT_TRUE(scroll->IsDragging());
  for (int i = 1; i <= 4; ++i) MoveTo({340.0f - 40 * i, 200});
  EXPECT_EQ(X(), -200);
  EXPECT_LT(scroll->Velocity().x, -500) << "measured while dragging";
  Up({180, 200});
  float released = X();
  Frames(5);
  EXPECT_LT(X(), released) << "it glides on";
  Settle();
  EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
  float settled = scroll->HorizontalNormalizedPosition();
  EXPECT_GT(settled, 0.25f);
  EXPECT_LE(settled, 1.0f);
  Frames(10);
  EXPECT_EQ(scroll->HorizontalNormalizedPosition(), settled) << "at rest";
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, PulledPastAnEdgeItResistsThenSpringsBackExactlyToTheEdge) {
  struct Case {
    const char* what;
    float startNormalized;
    Vector2 step;
    float edge;
  };
  const Case cases[] = {
      {"past the start, slowly", 0, {20, 0}, 0},
      {"past the end, flung", 1, {-60, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll->SetHorizontalNormalizedPosition(c.startNormalized);
    float start = X();
    Down({300, 200});
    for (int i = 1; i <= 10; ++i) MoveTo(Vector2{300, 200} + c.step * static_cast<float>(i));
    float pulled = std::fabs(X() - start);
    float finger = std::fabs(c.step.x) * 10 - 10;  // the drag began after the 10-pixel threshold
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, finger * 0.8f) << "it resists being pulled past the edge";
    Up(Vector2{300, 200} + c.step * 10.0f);
    Settle(3);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), c.edge);
    EXPECT_EQ(scroll->Velocity(), (Vector2{0, 0}));
  }
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsBounds) {
  scroll->SetMovement(ScrollRect::MovementType::Clamped);
  Down({300, 200});
  for (int i = 1; i <= 10; ++i) MoveTo({300.0f + 30 * i, 200});
  EXPECT_EQ(X(), 0);
  Up({600, 200});
  Swipe({450, 200}, {-100, 0}, 12);  // a hard fling towards the end
  for (int i = 0; i < 100; ++i) {
    Frame();
    ASSERT_GE(X(), -800);
  }
  EXPECT_EQ(X(), -800);
}

TEST_F(ScrollRectTest, TheNormalizedPositionMovesTheContentAtOnceAndStopsIt) {
  scroll->SetVelocity({-300, 0});
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_EQ(X(), -400);
  EXPECT_EQ(scroll->Velocity().x, 0);
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5f);
  scroll->SetNormalizedPosition({1, 0});
  EXPECT_EQ(X(), -800);
  EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0) << "content no taller than the view";
  Frame();
  std::vector<Vector2> reported;
  scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
  Frame();
  scroll->SetHorizontalNormalizedPosition(0.25f);
  Frame();
  Frame();
  ASSERT_EQ(reported.size(), 1u) << "reported once per move";
  EXPECT_FLOAT_EQ(reported[0].x, 0.25f);
}

TEST_F(ScrollRectTest, ATapOnAnItemClicksItAndADragThatStartsOnItScrollsInstead) {
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
  Down({200, 200});
  EXPECT_TRUE(icon->IsPressed());
  MoveTo({180, 200});
  EXPECT_FALSE(icon->IsPressed()) << "the drag took the finger from the item";
  MoveTo({100, 200});
  Up({100, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(X(), -70);
  // The part of the content outside the viewport neither draws nor catches the finger.
  Settle();
  scroll->SetHorizontalNormalizedPosition(1);  // the item is now far left of the view
  EXPECT_EQ(PointerEventSystem::RaycastAll({600, 200}), nullptr);
}

}  // namespace
}  // namespace engine::test
