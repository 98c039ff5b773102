#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/ChildLite.h"
#include "game/presentation/CloudMove.h"
#include "game/presentation/SelfDestroy.h"

using namespace plumwick;

using namespace engine;

namespace {

class Presentation : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(Presentation, SelfDestroyWithoutNoticeGoesAtTheEndOfTheFrameAfterItsTime) {
  for (float time : {0.0f, 0.1f}) {
    SceneObject* o = SceneObject::Create("Sound");
    o->AddComponent<SelfDestroy>()->timeToDestroy = time;
    Ref<SceneObject> handle = o;
    engine.RunFrame(0.02);
    int frames = 1;
    // The limit of 100 ends the loop if the object never goes, and the count below then fails.
    while (handle && frames < 100) {
      engine.RunFrame(0.02);
      ++frames;
    }
    // 0.1 s is five steps of 0.02 s, and the object goes in the sixth frame. With a time of 0 it
    // goes within the first.
    EXPECT_EQ(frames, time == 0 ? 1 : 6) << time;
  }
}

TEST_F(Presentation, SelfDestroyWithNoticeSendsPreDestroyJustBeforeItGoes) {
  struct Listener : Component {
    // The count lives outside the component, because the component is destroyed with its object
    // and the test reads the count afterwards.
    int* heard;
    explicit Listener(int* h) : heard(h) {}
    void OnCreate() override { ListenMessage("PreDestroy", [this](const std::any&) { ++*heard; }); }
  };
  int heard = 0;
  SceneObject* o = SceneObject::Create("Balloon");
  o->AddComponent<Listener>(&heard);
  SelfDestroy* self = o->AddComponent<SelfDestroy>();
  self->timeToDestroy = 0.04f;
  self->withNotify = true;
  Ref<SceneObject> handle = o;
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  // Two frames add up to the 0.04 s, but the notice and the destruction both belong to the third.
  EXPECT_EQ(heard, 0);
  engine.RunFrame(0.02);
  EXPECT_FALSE(handle);
  EXPECT_EQ(heard, 1);
}

TEST_F(Presentation, CloudsWrapAroundTheBound) {
  SceneObject* cloud = SceneObject::Create("Cloud");
  cloud->GetTransform().SetLocalPosition({-7.99f, 1, 2});
  cloud->AddComponent<CloudMove>();
  // The cloud drifts 0.02 to the left in 0.2 s. It comes back at 8.01 and not at 8, so the bit
  // beyond the bound is not lost.
  engine.RunFrame(0.2);
  Vector3 p = cloud->GetTransform().LocalPosition();
  EXPECT_NEAR(p.x, 8.01f, 1e-5f) << "moved to -8.01, beyond the bound, and placed on the other side";
  EXPECT_EQ(p.y, 1);
  EXPECT_EQ(p.z, 2);
}

TEST_F(Presentation, ChildLiteFollowsItsEnabledState) {
  SceneObject* child = SceneObject::Create("Child");
  child->SetActive(false);
  SceneObject* holder = SceneObject::Create("Holder");
  // The holder stays inactive until the child is set, so the component is first enabled with its
  // target in place.
  holder->SetActive(false);
  ChildLite* lite = holder->AddComponent<ChildLite>();
  lite->child = &child->GetTransform();
  holder->SetActive(true);
  EXPECT_TRUE(child->ActiveSelf());
  // Only the component is switched off. The holder stays active, and the child still has to
  // follow.
  lite->SetEnabled(false);
  EXPECT_FALSE(child->ActiveSelf());
}

}  // namespace
