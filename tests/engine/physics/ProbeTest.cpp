/*
 * Asks the physics world which colliders lie at a point or along a line, and checks the selection,
 * the order of the hits and the limits of the caller's buffer. No test runs a frame: a query has
 * to see objects as they were just created, moved, scaled, disabled or destroyed. Two helpers turn
 * the hits into lists of object names, so most expectations compare names in the order the query
 * returned them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using namespace physicstest;

namespace {

class Probes : public ::testing::Test {
 protected:
  Engine engine;

  std::vector<std::string> At(Vector2 p, int capacity = 10) {
    std::vector<Collider2D*> buffer(capacity, nullptr);
    // Only the first n entries are filled, so the loop stops there and does not touch the null
    // rest.
    int n = Physics2D::OverlapPointNonAlloc(p, buffer.data(), capacity);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(buffer[i]->Owner().Name());
    return names;
  }
  // Keeps the hits in the order the query gave them. When fractions is set, values are appended to
  // it, so it should start empty.
  std::vector<std::string> Along(Vector2 a, Vector2 b, std::vector<float>* fractions = nullptr) {
    RaycastHit2D buffer[10];
    int n = Physics2D::LinecastNonAlloc(a, b, buffer, 10);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
      names.push_back(buffer[i].collider->Owner().Name());
      if (fractions) fractions->push_back(buffer[i].fraction);
    }
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(Probes, PointFindsCollidersThatTakePartAndNoOthers) {
  Box("Solid", {0, 0}, {2, 2});
  Box("Trigger", {0.5f, 0}, {2, 2}, true);
  auto* off = Box("Disabled", {0, 0}, {2, 2}, true);
  off->SetEnabled(false);
  Box("Inactive", {0, 0}, {2, 2}, true)->Owner().SetActive(false);
  auto* gone = Box("Destroyed", {0, 0}, {2, 2}, true);
  DestroyImmediate(&gone->Owner());
  auto* circle = SceneObject::Create("Circle")->AddComponent<CircleCollider2D>();
  circle->SetRadius(1);
  circle->GetTransform().SetPosition({3, 0});

  EXPECT_EQ(At({0, 0}), (Names{"Solid", "Trigger"}));
  EXPECT_EQ(At({3.9f, 0}), (Names{"Circle"}));
  // The point is 0.8 away from the centre on both axes, a distance of about 1.13 against a radius
  // of 1.
  EXPECT_EQ(At({3.8f, 0.8f}), Names{}) << "outside the circle, inside its bounding square";
  EXPECT_EQ(At({9, 9}), Names{});

  off->SetEnabled(true);
  EXPECT_EQ(At({0, 0}), (Names{"Solid", "Trigger", "Disabled"})) << "enabled again, found again";
  off->Owner().SetActive(false);
  EXPECT_EQ(At({0, 0}), (Names{"Solid", "Trigger"}));
}

TEST_F(Probes, WriteAtMostTheBufferSizeAndLeaveTheRestAlone) {
  for (int i = 0; i < 12; ++i) Box("B" + std::to_string(i), {0, 0}, {1, 1}, true);
  Collider2D* elsewhere = Box("Elsewhere", {50, 50}, {1, 1});
  // One slot more than the query is told about. The last serves as a guard and must still hold
  // elsewhere afterwards.
  Collider2D* buffer[11];
  for (auto& b : buffer) b = elsewhere;
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer, 10), 10);
  EXPECT_EQ(buffer[0]->Owner().Name(), "B0") << "creation order";
  EXPECT_EQ(buffer[10], elsewhere);

  RaycastHit2D hits[4];
  // A value no hit can have, as fractions run from 0 to 1, so an overwrite of the fourth entry
  // would show.
  hits[3].fraction = -7;
  // A line of zero length still hits what covers its point, and the count stops at the capacity of
  // 3.
  EXPECT_EQ(Physics2D::LinecastNonAlloc({0, 0}, {0, 0}, hits, 3), 3);
  EXPECT_EQ(hits[3].fraction, -7);
  // A null buffer or a capacity of zero is accepted and gives no hits.
  EXPECT_EQ(Physics2D::LinecastNonAlloc({0, 0}, {0, 0}, nullptr, 3), 0);
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer, 0), 0);
}

TEST_F(Probes, LineReturnsHitsInCastOrder) {
  // Made far-to-near so that creation order would give the wrong answer.
  Box("Far", {6, 0}, {1, 1});
  Box("Middle", {4, 0}, {1, 1}, true);
  Box("Near", {2, 0}, {1, 1});
  Box("Start", {0, 0}, {1, 1}, true);
  Box("Aside", {4, 3}, {1, 1});

  std::vector<float> fractions;
  EXPECT_EQ(Along({0, 0}, {10, 0}, &fractions), (Names{"Start", "Near", "Middle", "Far"}));
  EXPECT_FLOAT_EQ(fractions[0], 0) << "the line starts inside";
  // The line is 10 long and meets Near at x = 1.5, hence 0.15. Far begins at 5.5, hence 0.55.
  EXPECT_NEAR(fractions[1], 0.15f, 1e-4f);
  EXPECT_NEAR(fractions[3], 0.55f, 1e-4f);
  EXPECT_EQ(Along({10, 0}, {0, 0}), (Names{"Far", "Middle", "Near", "Start"}));
  // Middle begins at 3.5, just past the end at 3.4.
  EXPECT_EQ(Along({0, 0}, {3.4f, 0}), (Names{"Start", "Near"})) << "the line ends before Middle";

  RaycastHit2D hit = Physics2D::Linecast({10, 0}, {0, 0});
  ASSERT_TRUE(hit);
  // Coming from the right, the first face is that of Far at 6 + 0.5. The distance is 10 - 6.5 =
  // 3.5 and the normal points back at the start.
  EXPECT_NEAR(hit.point.x, 6.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 1, 1e-4f);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Linecast({0, 5}, {10, 5}));

  RaycastHit2D ray[10];
  // The ray of length 11 runs down from y = 10 to y = -1, so it passes Aside at 3 and then Middle
  // at 0.
  EXPECT_EQ(Physics2D::RaycastNonAlloc({4, 10}, {0, -1}, ray, 10, 11), 2);
  EXPECT_EQ(ray[0].collider->Owner().Name(), "Aside");
  EXPECT_EQ(ray[1].collider->Owner().Name(), "Middle");
}

TEST_F(Probes, CollidersFollowMovedTurnedAndScaledTransforms) {
  auto* box = Box("Box", {0, 0}, {2, 0.2f});
  Transform& t = box->GetTransform();
  EXPECT_EQ(At({0.9f, 0}), Names{"Box"});

  t.SetPosition({5, 5});
  EXPECT_EQ(At({0, 0}), Names{});
  EXPECT_EQ(At({5.9f, 5}), Names{"Box"});

  t.SetEulerAngles({0, 0, 90});
  // The box reaches 1 along its own x but only 0.1 along y. After the quarter turn its long side
  // stands upright.
  EXPECT_EQ(At({5.9f, 5}), Names{});
  EXPECT_EQ(At({5, 5.9f}), Names{"Box"});

  t.SetLocalScale({3, 1, 1});
  // The reach along its own x triples from 1 to 3, and that axis now points up, so the box ends at
  // y = 8.
  EXPECT_EQ(At({5, 7.9f}), Names{"Box"}) << "the scale stretches the box along its own x";

  // A parent carries its children's colliders along.
  SceneObject* parent = SceneObject::Create("Parent");
  t.SetParent(&parent->GetTransform(), false);
  // Attaching with false kept the old local position, turn and scale, so all three are reset
  // before the parent's effect is measured.
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale({1, 1, 1});
  box->SetOffset({1, 0});
  parent->GetTransform().SetPosition({-4, 0});
  parent->GetTransform().SetLocalScale({-1, 1, 1});
  // The offset of 1 is mirrored to -1, which puts the centre at -5 and the box between -6 and -4.
  EXPECT_EQ(At({-5.9f, 0}), Names{"Box"}) << "mirrored by the parent's negative scale";
  EXPECT_EQ(At({-3.5f, 0}), Names{});

  parent->GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(At({-4, 0}), Names{}) << "a collider scaled to nothing has no shape";
  parent->GetTransform().SetLocalScale({1, 1, 1});
  // The shape comes back when the scale does: the centre is now at -3 and the box spans -4 to -2.
  EXPECT_TRUE(box->OverlapPoint({-2.1f, 0}));
}

TEST_F(Probes, PolygonsMayBeConcaveAndCrossingOutlinesFallBackToTheirHull) {
  auto* ell = SceneObject::Create("Ell")->AddComponent<PolygonCollider2D>();
  // An L: the notch at the top right is outside.
  ell->SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(At({2.5f, 0.5f}), Names{"Ell"});
  EXPECT_EQ(At({0.5f, 2.5f}), Names{"Ell"});
  EXPECT_EQ(At({2, 2}), Names{}) << "the notch";
  EXPECT_EQ(Along({2, 2}, {-1, -1}).size(), 1u) << "one hit per collider, however many pieces it has";

  std::vector<std::string> warnings;
  // Log is written in full because the test kit has a function of the same name, and both
  // namespaces are opened above.
  int id = engine::Log::AddListener([&](std::string_view m, LogLevel level) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  engine::Log::SetEchoToStderr(false);
  auto* bow = SceneObject::Create("Bow")->AddComponent<PolygonCollider2D>();
  bow->GetTransform().SetPosition({10, 0});
  bow->SetPoints({{-1, -1}, {1, 1}, {1, -1}, {-1, 1}});  // a bow tie crosses itself
  // The outline consists of a left and a right triangle, and this point lies in the gap above
  // their crossing. Only the hull, a square from -1 to 1, contains it.
  EXPECT_EQ(At({10, 0.9f}), Names{"Bow"}) << "inside the hull";
  // Probes again without looking at the result, to show that a second query adds no second
  // warning.
  At({10, 0.5f});
  engine::Log::SetEchoToStderr(true);
  // The listener writes to the local warnings vector, so it has to be removed before that vector
  // goes away.
  engine::Log::RemoveListener(id);
  ASSERT_EQ(warnings.size(), 1u) << "reported once";
  EXPECT_NE(warnings[0].find("\"Bow\""), std::string::npos);

  bow->SetPoints({{0, 0}, {1, 0}});
  // The point lies right on the segment between the two points, yet nothing is found.
  EXPECT_EQ(At({10.5f, 0}), Names{}) << "two points make no shape";
}

TEST_F(Probes, LayerMaskSelectsObjectLayers) {
  Box("Default", {0, 0}, {1, 1});
  Box("Fifth", {0, 0}, {1, 1})->Owner().SetLayer(5);
  Collider2D* buffer[4];
  // The mask has one bit per layer, so 1 << 5 selects layer 5 alone and its complement below
  // selects all others.
  ASSERT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer, 4, 1 << 5), 1);
  EXPECT_EQ(buffer[0]->Owner().Name(), "Fifth");
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer, 4, ~(1 << 5)), 1);
  // Without a mask both boxes qualify, and the one created first is returned.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->Owner().Name(), "Default");
}

}  // namespace
