/*
 * Builds a scene from JSON text and checks that the collider and body fields written there take
 * effect in queries and in the simulation. Objects are first built and then awakened, after which
 * the test reads the fields back, probes the shapes and runs frames. At the end it clones one
 * object to see that the copy has the same settings and its own place in the world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsTestKit.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using namespace physicstest;

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<SceneObject*> Build(const char* text) {
    Scene* scene = engine.Scenes().CreateScene("Physics");
    auto roots = SceneReader::BuildScene(nlohmann::json::parse(text), "physics.json", scene);
    // Building alone does not wake the objects, so each root is awakened here, after the whole
    // text has been read and all objects exist.
    for (SceneObject* root : roots) engine.Awaken(root);
    return roots;
  }
};

TEST_F(SceneFiles, ConfigureCollidersAndBodiesByFieldName) {
  auto roots = Build(R"({"objects": [
    {"name": "Door", "transform": {"type": "Transform", "localPosition": [4, 0, 0]},
     "components": [{"type": "BoxCollider2D", "size": [2, 4], "offset": [1, 0], "isTrigger": true,
                     "friction": 0.1, "bounciness": 0.5}]},
    {"name": "Ball", "transform": {"type": "Transform", "localPosition": [0, 3, 0]},
     "components": [{"type": "CircleCollider2D", "radius": 0.25},
                    {"type": "Rigidbody2D", "bodyType": 1, "mass": 2, "gravityScale": 0, "velocity": [1, 0]}]},
    {"name": "Wedge", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [2, 0], [0, 2]], "enabled": false}]}
  ]})");
  auto* door = roots[0]->GetComponent<BoxCollider2D>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->Size(), (Vector2{2, 4}));
  EXPECT_TRUE(door->IsTrigger());
  EXPECT_FLOAT_EQ(door->Bounciness(), 0.5f);
  // The door stands at x = 4 with an offset of 1, so its centre is at 5 and it spans 4 to 6 and -2
  // to 2. This point is just inside a corner.
  EXPECT_EQ(Physics2D::OverlapPoint({5.9f, 1.9f}), door) << "offset and size in place";
  EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 0}), nullptr);

  auto* body = roots[1]->GetComponent<Rigidbody2D>();
  // The file gives the body type as the number 1, so the numeric values of the enumerators are
  // part of the file format.
  EXPECT_EQ(body->BodyType(), RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(body->Mass(), 2);
  EXPECT_EQ(body->Velocity(), (Vector2{1, 0}));
  EXPECT_FLOAT_EQ(roots[1]->GetComponent<CircleCollider2D>()->Radius(), 0.25f);
  // Fifty frames make one second, so a velocity of 1 moves the ball from x = 0 to 1 while its
  // height stays at 3.
  for (int i = 0; i < 50; ++i) engine.RunFrame(0.02);
  EXPECT_NEAR(roots[1]->GetTransform().Position().x, 1.0f, 1e-3f) << "a kinematic body moves by its velocity";
  EXPECT_NEAR(roots[1]->GetTransform().Position().y, 3.0f, 1e-3f);

  auto* wedge = roots[2]->GetComponent<PolygonCollider2D>();
  // A disabled component still has its fields filled in, so enabling it later is enough to give it
  // its shape.
  EXPECT_EQ(wedge->Points().size(), 3u);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr) << "disabled in the file";
  wedge->SetEnabled(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), wedge);

  // A clone carries the fields over and takes part where it is put.
  SceneObject* copy = engine.Clone(*roots[0], nullptr, true);
  copy->GetTransform().SetPosition({-10, 0});
  auto* copied = copy->GetComponent<BoxCollider2D>();
  // The copy keeps the offset and size, so at -10 it spans -10 to -8, far from the original at 4
  // to 6.
  EXPECT_EQ(Physics2D::OverlapPoint({-8.1f, 1.9f}), copied);
  EXPECT_TRUE(copied->IsTrigger());
}

}  // namespace
