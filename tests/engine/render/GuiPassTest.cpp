#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gpu/GpuDevice.h"
#include "engine/render/gui/Gizmos.h"
#include "engine/render/gui/GuiPass.h"
#include "tests/engine/render/SceneRenderSupport.h"

using namespace engine;

namespace {

// Draws a window in the GUI pass and remembers what the GUI saw.
class GuiProbe : public Component {
 public:
  bool windowDrawn = false;
  bool pointerDown = false;

 protected:
  void OnGui() override {
    windowDrawn = ImGui::Begin("Probe");
    ImGui::Text("hello");
    ImGui::End();
    // Overwritten at each call, so a test sees the state of the last frame drawn, not whether the
    // pointer was ever down.
    pointerDown = ImGui::GetIO().MouseDown[0];
  }
};

// Reads the pass's events only, as a developer overlay's toggle does.
class EventReader : public Component {
 public:
  size_t seen = 0;
  // With false here the pass still calls OnGui but opens no ImGui frame for it, so this OnGui must
  // keep to the pass's events and make no ImGui calls.
  bool GuiDraws() const override { return false; }

 protected:
  void OnGui() override { seen += GuiPass::Current()->Events().size(); }
};

class NoGui : public Component {};

class GuiPassNull : public ::testing::Test {
 protected:
  GuiPassNull() : _device(CreateNullGpuDevice()) {
    Input::Reset();
    InputSystem::Install();
    RenderSystem::Install(*_device);
    GuiPass::Install(*_device);
  }
  ~GuiPassNull() override {
    Gizmos::SetEnabled(false);
    Input::Reset();
  }
  std::unique_ptr<GpuDevice> _device;
  Engine engine;
};

TEST_F(GuiPassNull, RunsTheGuiHeadlessAndFeedsItTheFirstFinger) {
  ASSERT_EQ(&GuiPass::Install(*_device), GuiPass::Current());  // one per engine
  auto* probe = SceneObject::Create("Probe")->AddComponent<GuiProbe>();
  Input::Queue({0, {100, 100}, FingerAction::Down});
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  EXPECT_TRUE(probe->windowDrawn);
  EXPECT_TRUE(probe->pointerDown);
  EXPECT_FALSE(GuiPass::Current()->Draws());
  EXPECT_EQ(_device->DrawCallCount(), 0u);
  Input::Queue({0, {100, 100}, FingerAction::Up});
  engine.RunFrame(0.02);
  ASSERT_EQ(GuiPass::Current()->Events().size(), 1u);
  EXPECT_EQ(GuiPass::Current()->Events()[0].type, GuiPass::EventType::PointerUp);
}

TEST_F(GuiPassNull, TheGuiFrameOpensOnlyInFramesWhereSomethingDrawsOrGizmosArePainted) {
  GuiPass& gui = *GuiPass::Current();
  auto* reader = SceneObject::Create("Reader")->AddComponent<EventReader>();
  SceneObject::Create("Plain")->AddComponent<NoGui>();
  engine.RunFrame(0.02);  // the plain component's OnGui is not known to be empty yet
  const long long opened = gui.FramesOpened();
  Input::Queue({0, {10, 10}, FingerAction::Down});
  engine.RunFrame(0.02);
  // The first of these frames delivers the Down and this one has no event, so the reader's count
  // stays at 1; events kept from frame to frame would make it 2.
  engine.RunFrame(0.02);
  EXPECT_EQ(gui.FramesOpened(), opened);
  EXPECT_EQ(reader->seen, 1u) << "events reach their readers without a GUI frame";

  SceneObject* probeObject = SceneObject::Create("Probe");
  auto* probe = probeObject->AddComponent<GuiProbe>();
  engine.RunFrame(0.02);
  EXPECT_TRUE(probe->windowDrawn) << "in the very frame it first draws";
  EXPECT_EQ(gui.FramesOpened(), opened + 1);
  probeObject->SetActive(false);
  engine.RunFrame(0.02);
  EXPECT_EQ(gui.FramesOpened(), opened + 1);

  Gizmos::SetEnabled(true);
  engine.RunFrame(0.02);
  EXPECT_EQ(gui.FramesOpened(), opened + 2);
}

TEST_F(GuiPassNull, ColliderGizmosFollowTheirObjectsOnlyWhileGizmosAreOn) {
  SceneObject* cam = SceneObject::Create("Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->SetMain(true);
  SceneObject* box = SceneObject::Create("Box");
  box->GetTransform().SetPosition({2, 1, 0});
  // Size 1 scaled by 2 is 2 wide about x = 2, so the outline runs from 1 to 3. The ring's radius
  // of 0.5 scaled by 3 is 1.5 about the origin.
  box->GetTransform().SetLocalScale({2, 1, 1});
  box->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  SceneObject* ring = SceneObject::Create("Ring");
  ring->GetTransform().SetLocalScale({3, 3, 1});
  auto* circle = ring->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.5f);
  circle->SetIsTrigger(true);

  engine.RunFrame(0.02);
  EXPECT_TRUE(GuiPass::Current()->LastGizmos().Shapes().empty());

  Gizmos::SetEnabled(true);
  engine.RunFrame(0.02);
  const auto& shapes = GuiPass::Current()->LastGizmos().Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  float minX = 1e9f, maxX = -1e9f;
  for (const Vector3& p : shapes[0].points) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  EXPECT_NEAR(minX, 1.0f, 1e-4f);
  EXPECT_NEAR(maxX, 3.0f, 1e-4f);
  for (const Vector3& p : shapes[1].points) EXPECT_NEAR(Vector2(p.x, p.y).Magnitude(), 1.5f, 1e-3f);
  EXPECT_NE(shapes[0].color.r, shapes[1].color.r);  // a trigger is drawn in its own colour

  ring->SetActive(false);
  engine.RunFrame(0.02);
  EXPECT_EQ(GuiPass::Current()->LastGizmos().Shapes().size(), 1u);
}

}  // namespace

// On GL the pass paints over the cameras' frame, on both context kinds, without GL errors (the
// fixture checks them at its end).
namespace {

using namespace engine::test;

class GuiPassPixels : public SceneRenderTest {};

TEST_P(GuiPassPixels, AColliderOutlineIsPaintedOverTheCamerasPicture) {
  engine::test::ScreenSizeGuard screen;
  Screen::SetSize(64, 64);
  GuiPass::Install(Device());
  Camera* camera = CameraAt({0, 0}, 2);
  camera->SetMain(true);
  camera->SetBackgroundColor(Color::Black());
  SceneObject::Create("Box")->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  Gizmos::SetEnabled(true);
  TheEngine().RunFrame(0.02);
  TheEngine().RunFrame(0.02);
  Gizmos::SetEnabled(false);
  ASSERT_TRUE(GuiPass::Current()->Draws());
  const Image frame = Renderer().ReadPixels({0, 0, 64, 64});
  int greenest = 0;
  // With 64 pixels across 2 units, the box's left edge at -0.5 falls on x = 32 - 16 = 16. The
  // greenest of the pixels from 13 to 19 is taken, so the line may land a little to either side.
  for (int x = 13; x <= 19; ++x) greenest = std::max(greenest, int(frame.At(x, 32).g));
  EXPECT_GT(greenest, 150) << "the left edge of the box at a quarter of the width";
  EXPECT_LT(frame.At(32, 32).g, 10) << "inside the outline the camera's black stays";
}

INSTANTIATE_TEST_SUITE_P(Gl, GuiPassPixels, PLUMWICK_GL_BACKENDS);

}  // namespace
