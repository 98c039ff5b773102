// Cameras without pixels: screen, viewport and world conversions, the aspect from the viewport,
// the main camera and the list of cameras, and scene-file fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneRenderSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"

namespace engine::test {
namespace {

::testing::AssertionResult Near(Vector3 got, Vector3 expected, float tolerance = 1e-3f) {
  // Compares each axis by itself. The tolerance is in the units of the vectors passed in, so
  // callers raise it when they compare pixels.
  if (std::fabs(got.x - expected.x) <= tolerance && std::fabs(got.y - expected.y) <= tolerance &&
      std::fabs(got.z - expected.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << expected;
}

// The screen guard is declared before the engine and so is destroyed after it, once the cameras'
// engine is gone.
class CameraTest : public ::testing::Test {
 protected:
  // The size is half the height of the view in world units: 3.6 shows 7.2 units from bottom to
  // top.
  Camera* Make(Vector3 position, float size, const std::string& name = "Camera") {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    Camera* c = o->AddComponent<Camera>();
    c->SetOrthographicSize(size);
    return c;
  }
  ScreenSizeGuard screen;
  Engine engine;
};

TEST_F(CameraTest, ScreenPixelsMapToTheWorldTheCameraShows) {
  Screen::SetSize(1280, 720);
  // 720 pixels for 7.2 units make 100 pixels a unit, and half the width is 3.6 * 1280 / 720 = 6.4
  // units. The z of a screen point is its distance in front of the camera, so 10 from z = -10
  // lands on z = 0. The pixel 960, 180 lies 320 right of and 180 below the centre, which gives 3.2
  // and -1.8 units.
  Camera* c = Make({1, 2, -10}, 3.6f);
  EXPECT_FLOAT_EQ(c->Aspect(), 1280.0f / 720.0f);
  struct Case {
    Vector3 screen, world;
  };
  const Case cases[] = {
      {{640, 360, 10}, {1, 2, 0}},                 // the centre, 10 in front of the camera
      {{0, 0, 10}, {1 - 6.4f, 2 - 3.6f, 0}},       // bottom-left corner
      {{1280, 720, 0}, {1 + 6.4f, 2 + 3.6f, -10}}, // top-right corner, on the camera's plane
      {{960, 180, 10}, {1 + 3.2f, 2 - 1.8f, 0}},
  };
  for (const Case& k : cases) {
    EXPECT_TRUE(Near(c->ScreenToWorldPoint(k.screen), k.world));
    // A pixel is a hundredth of a unit here, so rounding errors come out a hundred times larger
    // than in world units, hence the wider tolerance.
    EXPECT_TRUE(Near(c->WorldToScreenPoint(k.world), k.screen, 0.05f));
  }
  EXPECT_TRUE(Near(c->ViewportToWorldPoint({0.5f, 1, 10}), {1, 5.6f, 0}));
  EXPECT_TRUE(Near(c->WorldToViewportPoint({1 - 6.4f, 2, 0}), {0, 0.5f, 10}));
  EXPECT_EQ(c->WorldRect(), (Rect{1 - 6.4f, 2 - 3.6f, 12.8f, 7.2f}));
}

TEST_F(CameraTest, ConversionsRoundTripForRotatedCamerasViewportsAndTargets) {
  Screen::SetSize(1024, 768);
  RenderTexture target(300, 200);
  struct Case {
    const char* what;
    Vector3 position;
    float angle;
    float size;
    Rect viewport;
    bool toTexture;
  };
  const Case cases[] = {
      {"plain", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, false},
      {"turned a quarter", {3, -1, -10}, 90, 2.5f, {0, 0, 1, 1}, false},
      {"turned oddly, right half of the screen", {-2, 4, -5}, 33, 4, {0.5f, 0, 0.5f, 1}, false},
      {"into a texture, lower band", {1, 1, -10}, -20, 3, {0, 0, 1, 0.5f}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Camera* c = Make(k.position, k.size);
    c->GetTransform().SetEulerAngles({0, 0, k.angle});
    c->SetViewportRect(k.viewport);
    if (k.toTexture) c->SetTargetTexture(&target);
    // The pixels come from the target texture if there is one, otherwise from the screen. The
    // right half of 1024 by 768 is 512 by 768, and the lower half of the 300 by 200 texture is 300
    // by 100, an aspect of 3.
    const Rect pixels = c->PixelRect();
    EXPECT_FLOAT_EQ(c->Aspect(), pixels.width / pixels.height);
    // The points differ in depth as well, and some lie outside the view: the conversions must not
    // clamp.
    for (Vector3 world : {Vector3{0, 0, 0}, Vector3{2.5f, -1.25f, 0}, Vector3{-7, 3, 4}}) {
      EXPECT_TRUE(Near(c->ScreenToWorldPoint(c->WorldToScreenPoint(world)), world));
      EXPECT_TRUE(Near(c->ViewportToWorldPoint(c->WorldToViewportPoint(world)), world));
    }
    // The viewport's centre always shows the camera's own position.
    const Vector3 centre = c->ViewportToScreenPoint({0.5f, 0.5f, 0});
    EXPECT_NEAR(centre.x, pixels.x + pixels.width / 2, 1e-3f);
    // The centre was converted with z = 0, the camera's own plane, so the result must match the
    // camera's position in depth too.
    EXPECT_TRUE(Near(c->ScreenToWorldPoint(centre), c->GetTransform().Position()));
    // The camera goes before the next case, and the last one must not outlive the local texture it
    // points to.
    DestroyImmediate(&c->Owner());
  }
}

TEST_F(CameraTest, AnAspectSetByHandWinsUntilReset) {
  Screen::SetSize(800, 600);
  Camera* c = Make({0, 0, -10}, 3);
  EXPECT_FLOAT_EQ(c->Aspect(), 4.0f / 3.0f);
  c->SetAspect(2);
  EXPECT_FLOAT_EQ(c->Aspect(), 2);
  // Half the width is size times aspect, 3 * 2 = 6, whatever the shape of the screen.
  EXPECT_TRUE(Near(c->ViewportToWorldPoint({1, 0.5f, 10}), {6, 0, 0}));
  c->ResetAspect();
  // The screen changes only after the reset, so an aspect worked out once at the reset and then
  // kept would fail here.
  Screen::SetSize(600, 600);
  EXPECT_FLOAT_EQ(c->Aspect(), 1) << "follows the screen as it changes";
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneWithTheMainFlag) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* plain = Make({0, 0, -10}, 5, "Plain");
  Camera* first = Make({0, 0, -10}, 5, "First");
  Camera* second = Make({0, 0, -10}, 5, "Second");
  EXPECT_EQ(Camera::Main(), nullptr) << "no flag, no main camera: names do not count";
  first->SetMain(true);
  second->SetMain(true);
  EXPECT_EQ(Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  // The list holds cameras with or without the main flag, but leaves out the disabled one.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{plain, second}));
  // Deactivating the object takes its camera out just as disabling the component does.
  second->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{plain, first})) << "creation order, not enabling order";
  // The second camera still has its flag but sits on an inactive object, so no main camera is
  // left.
  DestroyImmediate(&first->Owner());
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, SceneFilesSetEveryFieldAndNameLayersInTheCullingMask) {
  // Wraps the JSON of one component into a whole scene document with a single object. That is why
  // the error path below starts with objects/0/components/0.
  auto build = [&](const std::string& camera) {
    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Cam", "components": [)" + camera + "]}]}");
    return SceneReader::BuildScene(doc, "test.json", engine.Scenes().CreateScene("T"));
  };
  auto roots = build(R"({"type": "Camera", "orthographicSize": 3.6, "depth": 2, "main": true, "aspect": 1.5,
      "rect": [0, 0.5, 1, 0.5], "backgroundColor": "#ff000080", "clearBackground": false,
      "nearClipPlane": 1, "farClipPlane": 50, "afterInterface": true, "cullingMask": ["Water", "UI"]})");
  Camera* c = roots.at(0)->GetComponent<Camera>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->OrthographicSize(), 3.6f);
  EXPECT_FLOAT_EQ(c->Depth(), 2);
  EXPECT_TRUE(c->IsMain());
  EXPECT_FLOAT_EQ(c->Aspect(), 1.5f);
  EXPECT_EQ(c->ViewportRect(), (Rect{0, 0.5f, 1, 0.5f}));
  EXPECT_FALSE(c->ClearsBackground());
  // The alpha byte 0x80 is 128 of 255, about 0.502, hence the tolerance.
  EXPECT_NEAR(c->BackgroundColor().a, 0.5f, 0.01f);
  EXPECT_TRUE(c->AfterInterface());
  // Listed names set only their own bits: Water is layer 4 and UI layer 5, so the mask is 16 + 32
  // = 48.
  EXPECT_EQ(c->CullingMask(), (1 << 4) | (1 << 5));
  EXPECT_FALSE(c->SeesLayer(0));

  // The except form works the other way round: it starts from all layers and clears the named
  // ones, here Overlay on bit 9. Layer 31 checks the topmost bit of the mask.
  c = build(R"({"type": "Camera", "cullingMask": {"except": ["Overlay"]}})").at(0)->GetComponent<Camera>();
  EXPECT_TRUE(c->SeesLayer(0));
  EXPECT_TRUE(c->SeesLayer(31));
  EXPECT_FALSE(c->SeesLayer(9));

  try {
    // Water is known, so it is the second name that fails, and the path names the field rather
    // than the entry in the list.
    build(R"({"type": "Camera", "cullingMask": ["Water", "Lava"]})");
    ADD_FAILURE() << "an unknown layer name";
  } catch (const SceneFileError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown render layer \"Lava\""), std::string::npos) << e.what();
    EXPECT_EQ(e.Path(), "objects/0/components/0/cullingMask");
  }
}

}  // namespace
}  // namespace engine::test
