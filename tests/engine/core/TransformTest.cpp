/*
 * Checks how transforms combine through parents: world and local values, reparenting, angles,
 * sibling order and the active state that objects take from those above them. Every test builds
 * its objects under a fresh engine and reads results straight after each change, without running a
 * frame. Expected numbers are small enough to work out by hand, and quarter turns are compared
 * exactly rather than within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {

class Transforms : public ::testing::Test {
 protected:
  Engine engine;
  Transform& Make(const char* name) { return SceneObject::Create(name)->GetTransform(); }
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(Transforms, WorldValuesComposeThroughTheHierarchy) {
  Transform& parent = Make("P");
  Transform& child = Make("C");
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 1});
  child.SetParent(&parent, false);
  child.SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1, 0) grows to (2, 0), turns to (0, 2)
  // and moves to (10, 2).
  ExpectNear(child.Position(), {10, 2, 0});
  ExpectNear(child.LossyScale(), {2, 2, 1});
  ExpectNear(parent.InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  EXPECT_EQ(child.EulerAngles().z, 90.0f);
  child.SetPosition({0, 0, 0});
  // Setting a world position solves the same chain backwards: (-10, 0) from the parent turns back
  // to (0, 10) and halves to (0, 5).
  ExpectNear(child.LocalPosition(), {0, 5, 0});
  parent.SetLocalPosition({0, 0, 0});
  ExpectNear(child.Position(), {-10, 0, 0});  // moving the parent moves the child
}

TEST_F(Transforms, ReparentingKeepsTheWorldPositionWhenAsked) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  a.SetLocalPosition({5, 5, 0});
  c.SetLocalPosition({1, 1, 0});
  c.SetParent(&a, true);
  ExpectNear(c.Position(), {1, 1, 0});
  // With true the world position stays, so the local one becomes (1, 1) - (5, 5) = (-4, -4).
  ExpectNear(c.LocalPosition(), {-4, -4, 0});
  c.SetParent(&b, false);
  // With false the local position stays instead, and under B at the origin it is also the world
  // position.
  ExpectNear(c.Position(), {-4, -4, 0});
  EXPECT_EQ(a.ChildCount(), 0);
  EXPECT_EQ(c.Parent(), &b);
}

TEST_F(Transforms, QuarterTurnsReadBackExactly) {
  Transform& t = Make("T");
  for (float z : {0.f, 90.f, 180.f, 270.f, 360.f, 450.f, -90.f}) {
    t.SetLocalEulerAngles({0, 0, z});
    // Wraps into 0 up to but not including 360, also for negative input: -90 becomes 270, 450
    // becomes 90 and 360 becomes 0.
    float expected = std::fmod(std::fmod(z, 360.f) + 360.f, 360.f);
    EXPECT_EQ(t.LocalEulerAngles().z, expected) << z;
  }
  // The loop above ended on -90, which reads back as 270. Four more quarter turns pass 0, 90 and
  // 180 and return to 270 without drift.
  for (int i = 0; i < 4; ++i) t.SetLocalEulerAngles(t.LocalEulerAngles() + Vector3{0, 0, 90});
  EXPECT_EQ(t.LocalEulerAngles().z, 270.0f);
  t.SetLocalEulerAngles({0, 0, 360});
  EXPECT_EQ(t.Rotation().z, 0.0f);
}

TEST_F(Transforms, SiblingOrderCanBeChanged) {
  Transform& p = Make("P");
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  for (Transform* t : {&a, &b, &c}) t->SetParent(&p);
  // The order becomes C, A, B, so A has index 1. Moving A to the end then gives C, B, A.
  c.SetAsFirstSibling();
  EXPECT_EQ(p.GetChild(0), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  a.SetAsLastSibling();
  EXPECT_EQ(p.GetChild(2), &a);
  EXPECT_EQ(p.Find("B"), &b);
  EXPECT_EQ(SceneObject::Find("P/B"), &b.Owner());
}

TEST_F(Transforms, ActiveInHierarchyFollowsEveryChangeAboveAtAnyDepth) {
  // Deeper than any file may nest objects.
  std::vector<Transform*> chain{&Make("Root")};
  // Every link hangs under the one before it, so chain[i] lies i levels below the root.
  for (int i = 1; i < 5000; ++i) {
    chain.push_back(&Make("Link"));
    chain.back()->SetParent(chain[i - 1], false);
  }
  SceneObject& root = chain.front()->Owner();
  SceneObject& middle = chain[2500]->Owner();
  SceneObject& leaf = chain.back()->Owner();
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  middle.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(chain[2499]->Owner().ActiveInHierarchy());
  root.SetActive(false);
  // An object's own flag is not enough: middle is on again, but the leaf stays inactive until the
  // root is on too.
  middle.SetActive(true);
  EXPECT_FALSE(leaf.ActiveInHierarchy()) << "the root is still off";
  root.SetActive(true);
  EXPECT_TRUE(leaf.ActiveInHierarchy());

  // Moving a branch under an inactive object and back; a clone of an inactive object.
  Transform& off = Make("Off");
  off.Owner().SetActive(false);
  // Takes links 3750 to 4999 along, the leaf among them, while 3749 stays under the active root.
  chain[3750]->SetParent(&off, false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_TRUE(chain[3749]->Owner().ActiveInHierarchy());
  chain[3750]->SetParent(chain[3749], false);
  EXPECT_TRUE(leaf.ActiveInHierarchy());
  // The branch has moved back by now, so Off is copied without it. The copy starts inactive like
  // its source and can be switched on by itself.
  SceneObject* copy = engine.Clone(off.Owner(), nullptr, false);
  EXPECT_FALSE(copy->ActiveInHierarchy());
  copy->SetActive(true);
  EXPECT_TRUE(copy->ActiveInHierarchy());
}

}  // namespace
