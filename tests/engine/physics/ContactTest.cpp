/*
 * Runs the simulation frame by frame and checks which contact messages reach both sides of a
 * touch, with what data and how often. Boxes and bodies come from the test kit, and a ContactLog
 * on an object records its messages and then calls an optional handler. Through that handler the
 * tests throw or destroy objects in the middle of a delivery. Results depend on the frame length,
 * since many expectations count messages or distances over a fixed number of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics2D.h"
#include "tests/HookFailureRecorder.h"

using namespace engine;
using namespace physicstest;

namespace {

// Tests rely on one simulation step per frame of this length: ten frames inside a trigger are
// expected to give one enter and nine stays.
constexpr double kFrame = 0.02;

class Contacts : public ::testing::Test {
 protected:
  Engine engine;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  // Runs frames until `done` holds (at most `limit`); false when it never did.
  template <class F>
  bool FramesUntil(F done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      // Tested before each frame, so a condition that already holds costs no frame. The check
      // after the loop covers the effect of the last one.
      if (done()) return true;
      engine.RunFrame(kFrame);
    }
    return done();
  }
};

TEST_F(Contacts, FallingBodyHitsTheGroundAtTheSpeedOfItsFall) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
  BoxCollider2D* crate = Box("Crate", {0, 5}, {1, 1});
  Rigidbody2D* body = Body(crate);
  ContactLog* groundLog = Log(ground);
  ContactLog* crateLog = Log(crate);

  double dropped = engine.GameTime();
  // Negative means not landed yet, because game time does not go below zero.
  double landed = -1;
  // The handler stays installed and overwrites landed at the second landing near the end, after
  // the value has been used.
  crateLog->then = [&](const std::string& message, Collider2D*) {
    if (message == "OnCollisionEnter2D") landed = engine.GameTime();
  };
  ASSERT_TRUE(FramesUntil([&] { return landed >= 0; }));

  ASSERT_EQ(crateLog->Count("OnCollisionEnter2D"), 1);
  ASSERT_EQ(groundLog->Count("OnCollisionEnter2D"), 1);
  const Collision2D& hit = crateLog->collisions.front();
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.object, &ground->Owner());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
  EXPECT_EQ(hit.ownCollider, crate);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-4f) << "from the ground towards the crate";
  // The ground is centred on 0 and 1 high, so its top lies at 0.5.
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);

  // v = g t, give or take the step in which the contact began.
  float fallTime = static_cast<float>(landed - dropped);
  float expected = 9.81f * fallTime;
  // The tolerance is the speed gained in two steps, 9.81 * 2 * 0.02, or about 0.39.
  EXPECT_NEAR(hit.relativeVelocity.Magnitude(), expected, 9.81f * 2 * kFrame);
  EXPECT_LT(hit.relativeVelocity.y, 0) << "the crate moves down relative to the ground";
  EXPECT_NEAR(std::fabs(hit.relativeVelocity.x), 0, 1e-4f);
  // The crate's underside starts at 4.5 and the ground's top is at 0.5, so it falls 4 units and
  // should arrive at about 8.86.
  EXPECT_NEAR(std::sqrt(2 * 9.81f * 4), hit.relativeVelocity.Magnitude(), 0.5f) << "dropped through 4 units";
  const Collision2D& seen = groundLog->collisions.front();
  EXPECT_EQ(seen.collider, crate);
  EXPECT_EQ(seen.rigidbody, body);
  // Each side gets the velocity from its own point of view, so the ground sees the same speed with
  // the opposite sign.
  EXPECT_FLOAT_EQ(seen.relativeVelocity.y, -hit.relativeVelocity.y);

  // It comes to rest on the ground, the transform following the body, and stays in contact.
  Frames(100);
  // Half the ground plus half the crate puts the resting centre at 0.5 + 0.5 = 1.
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.03f);
  EXPECT_NEAR(body->Velocity().Magnitude(), 0, 0.05f);
  EXPECT_EQ(crateLog->Count("OnCollisionEnter2D"), 1);
  EXPECT_GT(crateLog->Count("OnCollisionStay2D"), 50);
  EXPECT_EQ(crateLog->Count("OnCollisionExit2D"), 0);

  // Lifted by game code, it leaves the ground and falls onto it again.
  crate->GetTransform().SetPosition({0, 3});
  Frames(1);
  EXPECT_EQ(crateLog->Count("OnCollisionExit2D"), 1);
  EXPECT_EQ(groundLog->Count("OnCollisionExit2D"), 1);
  ASSERT_TRUE(FramesUntil([&] { return crateLog->Count("OnCollisionEnter2D") == 2; }));
}

TEST_F(Contacts, CarryingAwayTheGroundWakesWhatRestsOnIt) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
  // Starts just 0.1 above its resting height of 1, so it settles and falls asleep soon.
  BoxCollider2D* crate = Box("Crate", {0, 1.1f}, {1, 1});
  Rigidbody2D* body = Body(crate);
  ContactLog* crateLog = Log(crate);
  // The wait is essential: a body still awake would fall anyway and prove nothing about waking.
  ASSERT_TRUE(FramesUntil([&] { return !body->IsAwake(); })) << "a resting body falls asleep";
  ground->GetTransform().SetPosition({0, -3});
  Frames(10);
  EXPECT_EQ(crateLog->Count("OnCollisionExit2D"), 1);
  // Ten frames are 0.2 seconds, a free fall of about 0.2 units, which takes the crate from 1 to
  // roughly 0.8.
  EXPECT_LT(crate->GetTransform().Position().y, 0.9f);
}

TEST_F(Contacts, ADisabledColliderTouchesNothing) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
  ground->SetEnabled(false);
  BoxCollider2D* crate = Box("Crate", {0, 3}, {1, 1});
  Body(crate);
  ContactLog* crateLog = Log(crate);
  Frames(50);
  EXPECT_TRUE(crateLog->lines.empty());
  // A crate held by the ground would stop at 1, so a height below -2 can only mean that it passed
  // through.
  EXPECT_LT(crate->GetTransform().Position().y, -2) << "it fell through";
}

TEST_F(Contacts, TriggerEntersOncePerEntry) {
  BoxCollider2D* zone = Box("Zone", {0, 0}, {2, 2}, true);
  BoxCollider2D* visitor = Box("Visitor", {-5, 0}, {0.5f, 0.5f});
  // Kinematic, so that gravity does not move the visitor and it goes only where the test puts it.
  Body(visitor, RigidbodyType2D::Kinematic);
  ContactLog* zoneLog = Log(zone);
  ContactLog* visitorLog = Log(visitor);
  Transform& t = visitor->GetTransform();

  Frames(2);
  EXPECT_TRUE(zoneLog->lines.empty());
  t.SetPosition({0, 0});
  Frames(5);
  t.SetPosition({0.3f, 0});  // moving about inside is no new entry
  Frames(5);
  EXPECT_EQ(zoneLog->Count("OnTriggerEnter2D"), 1);
  // Ten frames were spent inside. The first gave the enter message and the other nine a stay each.
  EXPECT_EQ(zoneLog->Count("OnTriggerStay2D"), 9);
  EXPECT_EQ(visitorLog->Count("OnTriggerEnter2D"), 1) << "both sides hear of it";
  EXPECT_EQ(visitorLog->triggerArguments.front(), zone);
  EXPECT_EQ(zoneLog->triggerArguments.front(), visitor);
  EXPECT_EQ(visitorLog->Count("OnCollisionEnter2D"), 0) << "a trigger never collides";

  t.SetPosition({5, 0});
  Frames(3);
  EXPECT_EQ(zoneLog->Count("OnTriggerExit2D"), 1);
  t.SetPosition({0, 0.5f});
  Frames(3);
  EXPECT_EQ(zoneLog->Count("OnTriggerEnter2D"), 2);

  // Switched off while inside: the visitor hears the exit; switched on again, a new entry.
  zone->SetEnabled(false);
  Frames(1);
  // The visitor's second exit comes from switching the zone off. The zone itself keeps its single
  // exit from the earlier move.
  EXPECT_EQ(visitorLog->Count("OnTriggerExit2D"), 2);
  EXPECT_EQ(zoneLog->Count("OnTriggerExit2D"), 1) << "a disabled collider hears nothing";
  zone->SetEnabled(true);
  Frames(1);
  // Nothing has moved: enabling the zone around a visitor already inside counts as an entry.
  EXPECT_EQ(visitorLog->Count("OnTriggerEnter2D"), 3);
}

TEST_F(Contacts, AThrowingContactHandlerLeavesTheOtherSideAndTheSimulationGoing) {
  testing_support::HookFailureRecorder recorder;
  BoxCollider2D* zone = Box("Zone", {0, 0}, {2, 2}, true);
  BoxCollider2D* visitor = Box("Visitor", {-5, 0}, {0.5f, 0.5f});
  Body(visitor, RigidbodyType2D::Kinematic);
  ContactLog* zoneLog = Log(zone);
  ContactLog* visitorLog = Log(visitor);
  // Throws on every message, not just the first. ContactLog records a line before it calls this
  // handler, so the counts below still include the messages that threw.
  zoneLog->then = [](const std::string&, Collider2D*) { throw std::runtime_error("stale piece"); };
  Frames(1);
  visitor->GetTransform().SetPosition({0, 0});
  Frames(3);
  visitor->GetTransform().SetPosition({5, 0});
  Frames(2);
  EXPECT_EQ(visitorLog->Count("OnTriggerEnter2D"), 1);
  EXPECT_EQ(visitorLog->Count("OnTriggerExit2D"), 1);
  EXPECT_EQ(zoneLog->Count("OnTriggerExit2D"), 1) << "the zone keeps hearing after its handler threw";
  // The exceptions do not escape RunFrame but arrive here, with the hook and the object's path.
  // The first belongs to the enter message.
  ASSERT_FALSE(recorder.failures.empty());
  EXPECT_EQ(recorder.failures.front().hook, "OnTriggerEnter2D");
  EXPECT_EQ(recorder.failures.front().objectPath, "Zone");
}

TEST_F(Contacts, TwoStaticSidesNeverTouch) {
  // Touchable objects are static triggers and often overlap each other and static scenery.
  ContactLog* a = Log(Box("A", {0, 0}, {2, 2}, true));
  ContactLog* b = Log(Box("B", {0.5f, 0}, {2, 2}, true));
  ContactLog* c = Log(Box("C", {0, 0.5f}, {2, 2}));
  BoxCollider2D* staticBody = Box("StaticBody", {0, 0}, {1, 1});
  // All four boxes cover the origin, so each pair overlaps. This one checks that a body of static
  // type is treated like a collider without a body.
  Body(staticBody, RigidbodyType2D::Static);
  Frames(5);
  EXPECT_TRUE(a->lines.empty());
  EXPECT_TRUE(b->lines.empty());
  EXPECT_TRUE(c->lines.empty());
}

TEST_F(Contacts, HandlersMayDestroyWhatTheyTouch) {
  BoxCollider2D* ground = Box("Ground", {0, 0}, {20, 1});
  ContactLog* groundLog = Log(ground);
  // Dropped from different heights so that they land one after another: two together first (the
  // ground swallows both at once), then one that takes itself away at the end of the frame, then
  // one that destroys the ground.
  const float heights[] = {2, 2, 3, 5};
  std::vector<ContactLog*> crates;
  // The crates stand 4 units apart so that they do not touch each other. Their centres come to
  // rest at 1, which makes the drops 1, 1, 2 and 4 units long.
  for (int i = 0; i < 4; ++i) {
    BoxCollider2D* crate = Box("Crate" + std::to_string(i), {-6.0f + 4 * i, heights[i]}, {1, 1});
    Body(crate);
    crates.push_back(Log(crate));
  }
  groundLog->then = [](const std::string& message, Collider2D* other) {
    // The collider may be null here, since an exit caused by a destroyed object names none.
    std::string name = other ? other->Owner().Name() : "";
    if (message == "OnCollisionEnter2D" && (name == "Crate0" || name == "Crate1")) DestroyImmediate(&other->Owner());
  };
  // A Ref turns empty once its object is destroyed, so it can be polled later, where a raw pointer
  // would dangle.
  Ref<SceneObject> third = &crates[2]->Owner();
  crates[2]->then = [&](const std::string& message, Collider2D*) {
    // Unlike the DestroyImmediate calls around it, this leaves the crate in place until the frame
    // ends, so the rest of the delivery still sees it.
    if (message == "OnCollisionEnter2D") Destroy(third.Get());
  };
  crates[3]->then = [](const std::string& message, Collider2D* other) {
    if (message == "OnCollisionEnter2D") DestroyImmediate(&other->Owner());  // the ground itself
  };

  ASSERT_TRUE(FramesUntil([&] { return groundLog->Count("OnCollisionEnter2D") == 2; }));
  EXPECT_EQ(SceneObject::Find("Crate0"), nullptr);
  EXPECT_EQ(SceneObject::Find("Crate1"), nullptr);
  // This is where Crate0 touched down, so the query shows that its collider has left the physics
  // world as well as the scene.
  EXPECT_EQ(Physics2D::OverlapPoint({-6, 1}), nullptr);
  // The exits for the destroyed crates are expected within one further frame, not at the moment of
  // destruction.
  Frames(1);
  EXPECT_EQ(groundLog->Count("OnCollisionExit2D:-"), 2) << "every enter gets its exit; a destroyed collider is named as none";

  ASSERT_TRUE(FramesUntil([&] { return !third; }));
  Frames(1);
  EXPECT_EQ(groundLog->Count("OnCollisionExit2D:-"), 3);

  // Taken while the ground still exists. Once it is gone, ground and groundLog must not be used,
  // so the remaining checks read only the last crate.
  Ref<SceneObject> groundObject = &ground->Owner();
  ASSERT_TRUE(FramesUntil([&] { return !groundObject; }));
  Frames(2);
  EXPECT_EQ(crates[3]->Count("OnCollisionEnter2D"), 1);
  // The crate destroyed the ground from inside its own enter handler and still gets the matching
  // exit, with no name.
  EXPECT_EQ(crates[3]->Count("OnCollisionExit2D:-"), 1);
  Frames(100);
  EXPECT_LT(crates[3]->GetTransform().Position().y, -5) << "nothing left to stand on";
}

TEST_F(Contacts, BodyCarriesTheCollidersOfItsChildren) {
  Box("Ground", {0, 0}, {10, 1});
  SceneObject* cart = SceneObject::Create("Cart");
  cart->GetTransform().SetPosition({0, 4});
  Rigidbody2D* body = cart->AddComponent<Rigidbody2D>();
  BoxCollider2D* wheel = Box("Wheel", {0, 0}, {1, 1});
  wheel->GetTransform().SetParent(&cart->GetTransform(), false);
  // The wheel hangs one unit below the cart, which has no collider itself. With the wheel resting
  // at 1, the cart must stand at 2.
  wheel->GetTransform().SetLocalPosition({1, -1, 0});
  ContactLog* wheelLog = Log(wheel);
  // The body is found on the parent as soon as the wheel is attached, before any frame runs.
  EXPECT_EQ(wheel->AttachedRigidbody(), body);

  ASSERT_TRUE(FramesUntil([&] { return wheelLog->Count("OnCollisionEnter2D") == 1; }));
  EXPECT_EQ(wheelLog->collisions.front().ownCollider, wheel);
  Frames(100);
  EXPECT_NEAR(wheel->GetTransform().Position().y, 1.0f, 0.05f) << "the wheel rests on the ground";
  EXPECT_NEAR(cart->GetTransform().Position().y, 2.0f, 0.05f);

  body->SetEnabled(false);
  EXPECT_EQ(wheel->AttachedRigidbody(), nullptr) << "a disabled body leaves its colliders static";
}

TEST(ContactsRepeat, SameSceneSameOutcome) {
  // A pile of crates tumbling onto a slope, run twice from scratch in fresh worlds.
  auto run = [](std::vector<Vector3>& out) {
    // Created inside the lambda, so the first world is gone before the second run starts and
    // cannot influence it.
    Engine engine;
    BoxCollider2D* slope = Box("Slope", {0, 0}, {12, 1});
    slope->GetTransform().SetEulerAngles({0, 0, 15});
    for (int i = 0; i < 12; ++i) {
      // Crates 0.5 wide stand 0.55 apart, so none overlap at the start. Heights cycle through 3.0,
      // 3.6, 4.2 and 4.8 to make them land unevenly.
      BoxCollider2D* crate = Box("Crate", {-3.0f + 0.55f * i, 3.0f + 0.6f * (i % 4)}, {0.5f, 0.5f});
      Body(crate)->SetMass(0.5f + 0.1f * i);
    }
    for (int i = 0; i < 150; ++i) engine.RunFrame(1.0 / 60);
    for (SceneObject* o : engine.AllObjects(false)) out.push_back(o->GetTransform().Position());
  };
  std::vector<Vector3> first, second;
  run(first);
  run(second);
  // The slope and twelve crates.
  ASSERT_EQ(first.size(), 13u);
  // Compared without a tolerance: the simulation has to repeat itself exactly, so any dependence
  // on addresses or leftover state would fail here.
  EXPECT_EQ(first, second);
  // Index 0 is the slope, so index 1 is the first crate, compared with its starting position.
  EXPECT_NE(first[1], (Vector3{-3.0f, 3.0f, 0})) << "the crates did move";
}

TEST_F(Contacts, PausedTimeHoldsTheSimulation) {
  BoxCollider2D* crate = Box("Crate", {0, 5}, {1, 1});
  Body(crate);
  engine.SetTimeScale(0);
  Frames(20);
  EXPECT_EQ(crate->GetTransform().Position().y, 5);
  engine.SetTimeScale(1);
  Frames(20);
  // Twenty frames are 0.4 seconds, a fall of about 0.8 units, which leaves the crate near 4.2.
  EXPECT_LT(crate->GetTransform().Position().y, 4.5f);
}

}  // namespace
