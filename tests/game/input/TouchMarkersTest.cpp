#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/input/TouchComponent.h"

using namespace plumwick;

using namespace engine;

namespace {

class TouchMarkers : public ::testing::Test {
 protected:
  TouchMarkers() {
    // Finger state is static, so touches left down by one test would otherwise reach the next.
    Input::Reset();
    InputSystem::Install();
  }
  ~TouchMarkers() override { Input::Reset(); }

  // A parent with two hidden markers; the overlay camera only when asked.
  SceneObject* Rig(bool withOverlayCamera) {
    if (withOverlayCamera) {
      SceneObject* cam = SceneObject::Create("OverlayCamera");
      cam->GetTransform().SetLocalPosition({0, 0, -10});
      cam->AddComponent<Camera>()->SetOrthographicSize(3.6f);
    }
    SceneObject* parent = SceneObject::Create("Touches");
    // Stays inactive while the rig is assembled, so the parent's component first becomes active
    // with both markers already in place.
    parent->SetActive(false);
    for (const char* name : {"M0", "M1"}) {
      SceneObject* marker = SceneObject::Create(name);
      marker->GetTransform().SetParent(&parent->GetTransform());
      marker->AddComponent<TouchComponent>();
      marker->SetActive(false);
    }
    parent->AddComponent<TouchesComponent>();
    parent->SetActive(true);
    return parent;
  }
  // Relies on Find skipping inactive objects: a hidden marker counts as not found.
  bool Shown(const char* path) { return SceneObject::Find(path) != nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }
  Engine engine;
};

TEST_F(TouchMarkers, WithoutTheOverlayCameraNothingShows) {
  Rig(false);
  Input::Queue({0, {640, 360}, FingerAction::Down});
  Frames(2);
  EXPECT_FALSE(Shown("Touches/M0"));
}

TEST_F(TouchMarkers, MarkersFollowTheFirstFingersAndHideAfterTheLift) {
  Rig(true);
  Input::Queue({0, {740, 360}, FingerAction::Down});
  Input::Queue({1, {640, 460}, FingerAction::Down});
  // A third finger with only two markers, which must not disturb the first two.
  Input::Queue({2, {100, 100}, FingerAction::Down});
  Frames(2);
  ASSERT_TRUE(Shown("Touches/M0"));
  ASSERT_TRUE(Shown("Touches/M1"));
  // With 100 pixels a unit around the centre (640, 360), x = 740 gives 1 for the first marker and
  // y = 460 gives 1 for the second.
  EXPECT_NEAR(SceneObject::Find("Touches/M0")->GetTransform().Position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(SceneObject::Find("Touches/M1")->GetTransform().Position().y, 1.0f, 1e-4f);
  for (int f : {0, 1, 2}) Input::Queue({f, {0, 0}, FingerAction::Up});
  Frames(2);
  // Fifty frames are one second of real time, but no game time passes at scale 0, so the delayed
  // hide must not happen.
  engine.SetTimeScale(0);
  Frames(50);
  EXPECT_TRUE(Shown("Touches/M0")) << "the hide waits for game time";
  engine.SetTimeScale(1);
  // Sixteen frames at normal speed add 0.32 s of game time, enough for the pending hide.
  Frames(16);
  EXPECT_FALSE(Shown("Touches/M0"));
  EXPECT_FALSE(Shown("Touches/M1"));
}

TEST_F(TouchMarkers, AFingerWithoutAMarkerMovesNone) {
  SceneObject* rig = Rig(true);
  auto* touches = rig->GetComponent<TouchesComponent>();
  // Only 0 and 1 have markers. The list covers the values just outside both ends and a distant
  // one, each with a position that is on the screen.
  for (int finger : {-1, 2, 7}) touches->UpdateTouch(finger, {740, 360, 0});
  EXPECT_FALSE(Shown("Touches/M0"));
  EXPECT_FALSE(Shown("Touches/M1"));
}

}  // namespace
