// Rect transforms: rectangles from anchors, pivot and size; children following a resized
// parent; clones and scene files keeping them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Checks a rect transform's derived numbers against hand-worked ones: the size is the parent's
// size times the anchor span plus the size delta, the rectangle starts at minus pivot times size,
// and the local place is the anchor point chosen by the pivot plus the anchored position. The
// fixture gives each test a 400 x 200 parent, and Child hangs elements on it. Two tests then
// change something above an element and read it again without touching it. The last two cover how
// an object comes by a rect transform: replacing a plain transform, from scene JSON, and by
// cloning.
class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() {
    parentObject = SceneObject::Create("Parent");
    parent = &RectTransform::Ensure(*parentObject);
    parent->SetSizeDelta({400, 200});  // centred pivot: the rectangle is (-200, -100) .. (200, 100)
  }
  // Ensure runs before SetParent, so it is already the rect transform that joins the parent;
  // replacing a plain transform that has a family is a separate case with its own test below.
  RectTransform& Child(const std::string& name = "Child") {
    SceneObject* o = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetParent(parent, false);
    return rt;
  }
  // Initialized before the constructor's body runs, so the engine exists by the time the body
  // creates the parent object.
  Engine engine;
  SceneObject* parentObject = nullptr;
  RectTransform* parent = nullptr;
};

struct Layout {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  // x and y are the bottom-left corner measured from the element's own pivot, so they are never
  // above zero for pivots between 0 and 1.
  Rect rect;
  // Measured from the parent's pivot, here its centre, while the anchored position is measured
  // from the anchors.
  Vector2 local;
};

// In the margin row the size is 400 - 20 by 200 - 20, and half of each goes to either side of the
// pivot: (-190, -90, 380, 180). In the last row pivot (1, 1) picks the parent's top-right corner
// (200, 100), and adding (-10, 0) gives (190, 100).
const Layout kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {-190, -80}},
    {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 80}, {20, -20}, {0, -80, 200, 80}, {-180, 80}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {50, 50}, {-5, 5}, {-50, 0, 50, 50}, {195, -95}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-190, -90, 380, 180}, {0, 0}},
    {"a strip across the middle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 40}, {0, 0}, {-200, 0, 400, 40}, {0, 0}},
    {"stretched, pivot at a corner", {0, 0}, {1, 1}, {1, 1}, {0, 0}, {-10, 0}, {-400, -200, 400, 200}, {190, 100}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangleAndThePlace) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.what);
    // Each pass adds another child beside the earlier ones; siblings have no influence on each
    // other's layout.
    RectTransform& rt = Child();
    rt.SetAnchorMin(l.anchorMin);
    rt.SetAnchorMax(l.anchorMax);
    rt.SetPivot(l.pivot);
    rt.SetSizeDelta(l.sizeDelta);
    rt.SetAnchoredPosition(l.anchored);
    EXPECT_EQ(rt.GetRect(), l.rect);
    EXPECT_EQ(rt.LocalPosition().XY(), l.local);
    EXPECT_EQ(rt.AnchoredPosition(), l.anchored);
  }
}

TEST_F(RectTransformTest, WorldCornersFollowThePlacesAndScalesAbove) {
  parent->SetLocalPosition({640, 360, 0});
  parent->SetLocalScale({2, 2, 1});
  RectTransform& rt = Child();
  rt.SetAnchorMin({0, 1});
  rt.SetAnchorMax({0, 1});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta({200, 80});
  rt.SetAnchoredPosition({20, -20});
  auto c = rt.GetWorldCorners();
  // Local place (-180, 80), rectangle (0, -80) .. (200, 0), all doubled around (640, 360).
  EXPECT_EQ(c[0].XY(), (Vector2{280, 360}));
  EXPECT_EQ(c[2].XY(), (Vector2{680, 520}));
  EXPECT_TRUE(rt.ContainsWorldPoint({300, 500}));
  EXPECT_TRUE(rt.ContainsWorldPoint({680, 520})) << "edges count";
  EXPECT_FALSE(rt.ContainsWorldPoint({279, 500}));
  // Undoing the parent's place and scale turns (680, 400) into (20, 20); taking away the child's
  // place (-180, 80) leaves (200, -60).
  EXPECT_EQ(rt.WorldToLocalPoint({680, 400}), (Vector2{200, -60}));
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPlacesWhenTheParentChanges) {
  RectTransform& corner = Child("Corner");
  corner.SetAnchorMin({0, 1});
  corner.SetAnchorMax({0, 1});
  corner.SetPivot({0, 1});
  corner.SetSizeDelta({50, 50});
  corner.SetAnchoredPosition({20, -20});
  RectTransform& fill = Child("Fill");
  fill.SetAnchorMin({0, 0});
  fill.SetAnchorMax({1, 1});
  fill.SetSizeDelta({-20, -20});
  RectTransform& inner = RectTransform::Ensure(*SceneObject::Create("Inner"));
  // Hung on the stretched element rather than on the parent, so the resize below has to pass
  // through two levels to reach it.
  inner.SetParent(&fill, false);
  inner.SetAnchorMin({1, 1});
  inner.SetAnchorMax({1, 1});
  inner.SetAnchoredPosition({-10, -10});

  parent->SetSizeDelta({800, 400});
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{20, -20}));
  // The grown parent's top-left corner is (-400, 200); the anchored (20, -20) is added to it.
  EXPECT_EQ(corner.LocalPosition().XY(), (Vector2{-380, 180}));
  EXPECT_EQ(fill.GetRect(), (Rect{-390, -190, 780, 380}));
  // The top-right corner of the 780 x 380 rectangle is (390, 190), less 10 each way.
  EXPECT_EQ(inner.LocalPosition().XY(), (Vector2{380, 180})) << "a grandchild follows its grown parent";

  parent->SetPivot({0, 0});  // the parent's rectangle moves over its origin
  // The parent now spans (0, 0) to (800, 400), so its top-left corner is (0, 400).
  EXPECT_EQ(corner.LocalPosition().XY(), (Vector2{20, 380}));
  corner.SetPivot({0.5f, 0.5f});  // its own pivot changes its rectangle, not its anchored place
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{20, -20}));
  EXPECT_EQ(corner.GetRect(), (Rect{-25, -25, 50, 50}));
}

TEST_F(RectTransformTest, AStretchedElementsSizeFollowsWhatIsAboveItAfterItWasRead) {
  RectTransform& fill = Child("Fill");
  fill.SetAnchorMin({0, 0});
  fill.SetAnchorMax({1, 1});
  fill.SetSizeDelta({0, 0});
  RectTransform& inner = RectTransform::Ensure(*SceneObject::Create("Inner"));
  inner.SetParent(&fill, false);
  inner.SetAnchorMin({0, 0});
  inner.SetAnchorMax({1, 1});
  inner.SetSizeDelta({0, 0});
  // This read matters: a size remembered here would be wrong after the moves below, which never
  // touch this element directly.
  EXPECT_EQ(inner.Size(), (Vector2{400, 200}));

  RectTransform& other = RectTransform::Ensure(*SceneObject::Create("Other"));
  other.SetSizeDelta({60, 30});
  fill.SetParent(&other, false);
  EXPECT_EQ(inner.Size(), (Vector2{60, 30})) << "its parent moved under another rectangle";
  fill.SetParent(nullptr, false);
  EXPECT_EQ(inner.Size(), (Vector2{0, 0})) << "no rectangle above the parent: its size delta";
  fill.SetParent(parent, false);
  parent->SetAnchorMax({1, 1});  // the parent has no rectangle above it: the size delta alone
  EXPECT_EQ(inner.Size(), (Vector2{400, 200}));
  other.SetSizeDelta({80, 40});
  inner.SetParent(&other, false);
  EXPECT_EQ(inner.Size(), (Vector2{80, 40})) << "itself moved";
}

TEST_F(RectTransformTest, ARectTransformTakesThePlaceOfThePlainOneWithItsFamily) {
  SceneObject* o = SceneObject::Create("Plain");
  SceneObject* child = SceneObject::Create("Kid");
  child->GetTransform().SetParent(&o->GetTransform());
  o->GetTransform().SetParent(parent, false);
  o->GetTransform().SetLocalPosition({5, 6, 7});
  // By now the plain transform has a parent, a child and a place of its own, and all three must
  // carry over to the replacement.
  RectTransform& rt = RectTransform::Ensure(*o);
  EXPECT_EQ(&o->GetTransform(), &rt);
  EXPECT_EQ(rt.Parent(), parent);
  EXPECT_EQ(parent->GetChild(0), &rt);
  EXPECT_EQ(child->GetTransform().Parent(), &rt);
  EXPECT_EQ(rt.LocalPosition(), (Vector3{5, 6, 7}));
  EXPECT_EQ(&RectTransform::Ensure(*o), &rt) << "a second call changes nothing";
}

TEST_F(RectTransformTest, ClonesAndSceneFilesKeepRectTransformsAndTheirFields) {
  nlohmann::json doc = R"({"objects": [{"name": "Panel",
      "transform": {"type": "RectTransform", "sizeDelta": [400, 200]},
      "children": [{"name": "Title", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                    "pivot": [0.5, 1], "sizeDelta": [-40, 60], "anchoredPosition": [0, -10]}}]}]})"_json;
  auto roots = SceneReader::BuildScene(doc, "panel.json", parentObject->GetScene());
  engine.Awaken(roots);
  RectTransform* title = RectTransform::Of(roots[0]->GetTransform().GetChild(0)->Owner());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetRect(), (Rect{-180, -60, 360, 60}));
  // Anchors along the top edge with pivot x 0.5 meet the panel at (0, 100); the anchored -10
  // brings that to 90.
  EXPECT_EQ(title->LocalPosition().XY(), (Vector2{0, 90}));

  SceneObject* copy = Instantiate(*roots[0], parent);
  RectTransform* copyTitle = RectTransform::Of(copy->GetTransform().GetChild(0)->Owner());
  ASSERT_NE(RectTransform::Of(*copy), nullptr);
  ASSERT_NE(copyTitle, nullptr);
  EXPECT_EQ(copyTitle->AnchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(copyTitle->GetRect(), title->GetRect());
  EXPECT_EQ(copyTitle->AnchoredPosition(), (Vector2{0, -10}));
  RectTransform::Of(*copy)->SetSizeDelta({600, 300});
  // The copied title still stretches across its panel: 600 - 40 = 560.
  EXPECT_EQ(copyTitle->GetRect().width, 560) << "the copy's child follows the copy";
  EXPECT_EQ(title->GetRect().width, 360) << "and the original stays";
}

}  // namespace
}  // namespace engine
