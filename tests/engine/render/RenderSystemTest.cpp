// The render system: what is in front (sorting layer, order in layer, creation order), which
// cameras see what (culling mask, enabled and active), the order of cameras, screen drawers and
// the cameras over the interface, a camera photographed once into a pooled texture, and the same
// work on the null device.
#include <gtest/gtest.h>

#include "SceneRenderSupport.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/ScreenDrawer.h"

namespace engine::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};

class RenderOrder : public SceneRenderTest {
 protected:
  // Renders a 2-unit camera at the origin into an 8 x 8 texture, on request, and reads it back.
  Image RenderOnce(Camera* camera) {
    RenderTexture target(8, 8);
    camera->SetTargetTexture(&target);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    return Renderer().ReadPixels(target);  // any quad renderer on the device reads the texture
  }
};
class RenderOrderPixels : public RenderOrder {};

TEST_P(RenderOrderPixels, SortingLayerThenOrderInLayerThenCreationOrderDecideWhatIsInFront) {
  struct Case {
    const char* what;
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    Color32 front;  // A is red and made first, B green and made second
  };
  const Case cases[] = {
      {"same layer and order: the later one", "Middle", 0, "Middle", 0, kGreen},
      {"same layer: the higher order", "Middle", 1, "Middle", 0, kRed},
      {"same layer: a negative order is behind", "Middle", 0, "Middle", -3, kRed},
      {"a later layer beats creation order", "Forward1", 0, "Background", 0, kRed},
      {"the layer beats the order", "Background", 10, "Forward1", -5, kGreen},
      {"an unknown layer name is Default, the first", "NoSuchLayer", 5, "Background", 0, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer* a = SpriteAt("A", kRed, {0, 0, 0}, 2);
    SpriteRenderer* b = SpriteAt("B", kGreen, {0, 0, 0}, 2);
    a->SetSortingLayerName(c.layerA);
    a->SetSortingOrder(c.orderA);
    b->SetSortingLayerName(c.layerB);
    b->SetSortingOrder(c.orderB);
    Camera* camera = CameraAt({0, 0}, 2);
    Image out = RenderOnce(camera);
    EXPECT_TRUE(PixelNear(out, 4, 4, c.front));
    DestroyImmediate(&a->Owner());
    DestroyImmediate(&b->Owner());
    DestroyImmediate(&camera->Owner());
  }
}

TEST_P(RenderOrderPixels, TheLayersDrawingOrderCountsNotTheirIdentifiers) {
  struct RestoreSettings {
    ~RestoreSettings() { ProjectSettings::LoadFromContent(); }
  } restore;  // after the temporary content is gone
  TempContentRoot content;
  // "Front" has the smaller identifier but comes later in the drawing order.
  content.Write("../project.json", R"({"sortingLayers": [{"name": "Default", "id": 0},
    {"name": "Back", "id": 7}, {"name": "Front", "id": 3}]})");
  ProjectSettings::LoadFromContent();
  SpriteRenderer* front = SpriteAt("Front", kRed, {0, 0, 0}, 2);
  SpriteRenderer* back = SpriteAt("Back", kGreen, {0, 0, 0}, 2);
  front->SetSortingLayerName("Front");
  back->SetSortingLayerName("Back");
  EXPECT_EQ(front->SortingLayerID(), 3);
  Image out = RenderOnce(CameraAt({0, 0}, 2));
  EXPECT_TRUE(PixelNear(out, 4, 4, kRed));
}

TEST_P(RenderOrderPixels, ACameraRenderedOnRequestMatchesTheExpectedPicture) {
  // An 8 x 8 world unit view onto a 16 x 16 texture: two pixels a unit.
  Camera* camera = CameraAt({0, 0}, 8);
  camera->SetBackgroundColor(Color(0, 0, 1, 1));
  SpriteAt("Left", kRed, {-2, 0, 0}, 4);                                   // x -4..0, y -2..2
  SpriteAt("TopRight", kGreen, {2, 2, 0}, 2);                               // x 1..3, y 1..3
  SpriteRenderer* glass = SpriteAt("Glass", {255, 255, 255, 255}, {2, -3, 0}, 2);  // x 1..3, y -4..-2
  glass->SetColor({1, 1, 0, 0.5f});

  RenderTexture target(16, 16);
  camera->SetTargetTexture(&target);
  camera->Render();
  Image out = Renderer().ReadPixels(target);

  Image expected(16, 16, kBlue);
  auto fill = [&](float x0, float y0, float x1, float y1, Color32 c) {
    for (int y = static_cast<int>((y0 + 4) * 2); y < static_cast<int>((y1 + 4) * 2); ++y)
      for (int x = static_cast<int>((x0 + 4) * 2); x < static_cast<int>((x1 + 4) * 2); ++x) expected.At(x, y) = c;
  };
  fill(-4, -2, 0, 2, kRed);
  fill(1, 1, 3, 3, kGreen);
  fill(1, -4, 3, -2, {128, 128, 128, 255});  // half yellow over blue
  int wrong = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (!PixelNear(out, x, y, expected.At(x, y), 3)) {
        if (++wrong < 5) ADD_FAILURE() << PixelNear(out, x, y, expected.At(x, y), 3).message();
      }
  EXPECT_EQ(wrong, 0);
}

TEST_P(RenderOrderPixels, TheCullingMaskAndTheActiveAndEnabledFlagsDecideWhatACameraSees) {
  Camera* camera = CameraAt({0, 0}, 2);
  camera->SetBackgroundColor(Color(0, 0, 1, 1));
  SpriteRenderer* water = SpriteAt("Water", kRed, {0, 0, 0}, 2);
  water->Owner().SetLayer(LayerMask::NameToLayer("Water"));
  EXPECT_TRUE(PixelNear(RenderOnce(camera), 4, 4, kRed)) << "every layer by default";
  camera->SetCullingMask(~(1 << LayerMask::NameToLayer("Water")));
  EXPECT_TRUE(PixelNear(RenderOnce(camera), 4, 4, kBlue)) << "the layer is masked out";
  camera->SetCullingMask(1 << LayerMask::NameToLayer("Water"));
  EXPECT_TRUE(PixelNear(RenderOnce(camera), 4, 4, kRed));
  water->SetEnabled(false);
  EXPECT_TRUE(PixelNear(RenderOnce(camera), 4, 4, kBlue)) << "a disabled renderer";
  water->SetEnabled(true);
  SceneObject* parent = SceneObject::Create("Parent");
  water->GetTransform().SetParent(&parent->GetTransform());
  parent->SetActive(false);
  EXPECT_TRUE(PixelNear(RenderOnce(camera), 4, 4, kBlue)) << "an object inactive in the hierarchy";
}

// Draws a yellow band over the left half of the screen.
struct LeftBand : ScreenDrawer {
  void DrawScreen(QuadRenderer& out, int w, int h) override {
    Quad q = Quad::FromRect({0, 0, w / 2.0f, static_cast<float>(h)});
    q.color = Color(1, 1, 0, 1);
    out.Submit(q);
  }
};

TEST_P(RenderOrderPixels, TheFrameDrawsCamerasByDepthThenTheInterfaceThenTheCamerasOverIt) {
  ScreenSizeGuard screen;
  const IntSize size = _window->DrawableSize();
  Screen::SetSize(size.width, size.height);
  // Three cameras onto the whole window, made in the opposite order of their depths.
  Camera* over = CameraAt({0, 0}, 2, "Over");
  over->SetDepth(-5);  // depth does not matter: it comes after the interface anyway
  over->SetAfterInterface(true);
  over->SetClearsBackground(false);
  over->SetCullingMask(1 << LayerMask::NameToLayer("Overlay"));
  Camera* top = CameraAt({0, 0}, 2, "Top");
  top->SetDepth(2);
  top->SetClearsBackground(false);
  top->SetCullingMask(1 << LayerMask::NameToLayer("Water"));
  Camera* bottom = CameraAt({0, 0}, 2, "Bottom");
  bottom->SetDepth(1);
  bottom->SetBackgroundColor(Color(0, 0, 1, 1));
  bottom->SetCullingMask(1 << LayerMask::NameToLayer("Default"));

  SpriteAt("Low", kRed, {0, 0, 0}, 2);  // Default layer, whole view
  SpriteRenderer* high = SpriteAt("High", kGreen, {0.5f, 0, 0}, 1);  // right half's middle
  high->Owner().SetLayer(LayerMask::NameToLayer("Water"));
  high->SetSortingOrder(-100);  // drawn by the later camera: the order in layer does not matter
  SpriteRenderer* overlay = SpriteAt("Overlay", kBlue, {-0.5f, 0.5f, 0}, 1);  // top-left quarter
  overlay->Owner().SetLayer(LayerMask::NameToLayer("Overlay"));
  LeftBand band;
  ScreenDrawer::Register(&band);
  TheEngine().RunFrame(0.02);
  Image frame = Renderer().ReadPixels({0, 0, size.width, size.height});
  ScreenDrawer::Unregister(&band);
  const int w = size.width, h = size.height;
  EXPECT_TRUE(PixelNear(frame, w * 3 / 4, h / 8, kRed)) << "the first camera's sprite";
  EXPECT_TRUE(PixelNear(frame, w * 3 / 4, h / 2, kGreen)) << "the second camera draws over the first";
  EXPECT_TRUE(PixelNear(frame, w / 4, h / 4, kYellow)) << "the interface over the cameras";
  EXPECT_TRUE(PixelNear(frame, w / 4, h * 3 / 4, kBlue)) << "the camera over the interface";
  EXPECT_EQ(System().LastFrame().cameras, 3);
}

TEST_P(RenderOrderPixels, TheWindowIsBlackWhereTheFirstCameraDoesNotPaintIt) {
  // The black under the cameras is left out when the first camera clears all of the window.
  ScreenSizeGuard screen;
  const IntSize size = _window->DrawableSize();
  Screen::SetSize(size.width, size.height);
  const int w = size.width, h = size.height;
  struct Case {
    const char* what;
    Rect viewport;
    Color32 left, right;
  } cases[] = {
      {"the whole window", {0, 0, 1, 1}, kBlue, kBlue},
      {"the right half", {0.5f, 0, 0.5f, 1}, {0, 0, 0, 255}, kBlue},
  };
  Camera* camera = CameraAt({0, 0}, 2);
  camera->SetBackgroundColor(Color(0, 0, 1, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->SetViewportRect(c.viewport);
    TheEngine().RunFrame(0.02);
    const Image frame = Renderer().ReadPixels({0, 0, w, h});
    EXPECT_TRUE(PixelNear(frame, w / 8, h / 2, c.left));
    EXPECT_TRUE(PixelNear(frame, w * 7 / 8, h / 2, c.right));
  }
}

TEST_P(RenderOrderPixels, ACameraRenderedOnceIntoATemporaryTextureOfTheScreensSizeShowsWhatTheWindowShows) {
  // The puzzle's freeze: the main camera photographed once into a pooled texture.
  ScreenSizeGuard screen;
  const IntSize size = _window->DrawableSize();
  Screen::SetSize(size.width, size.height);
  Camera* main = CameraAt({1, -1}, 4);
  main->SetBackgroundColor(Color(0, 0, 1, 1));
  SpriteAt("Left", kRed, {-0.5f, -1.5f, 0}, 1);
  SpriteAt("TopRight", kGreen, {2.5f, 0.5f, 0}, 1);
  SpriteAt("Middle", kYellow, {1, -1, 0}, 0.5f);
  TheEngine().RunFrame(0.02);
  const Image window = Renderer().ReadPixels({0, 0, size.width, size.height});

  Ref<RenderTexture> frozen = RenderTexture::GetTemporary(Screen::Width(), Screen::Height());
  main->SetTargetTexture(frozen.Get());
  main->Render();
  main->SetTargetTexture(nullptr);
  const Image picture = Renderer().ReadPixels(*frozen);
  ASSERT_EQ(picture.Width(), size.width);
  ASSERT_EQ(picture.Height(), size.height);
  int wrong = 0;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (!PixelNear(picture, x, y, window.At(x, y), 2) && ++wrong < 5)
        ADD_FAILURE() << PixelNear(picture, x, y, window.At(x, y), 2).message();
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(PixelNear(picture, size.width / 8, size.height * 3 / 8, kRed)) << "the picture is not blank";

  RenderTexture::ReleaseTemporary(frozen);
  EXPECT_EQ(RenderTexture::GetTemporary(size.width, size.height).Get(), frozen.Get()) << "given back for reuse";
  RenderTexture::ReleaseTemporary(frozen);
  TheEngine().RunFrame(0.02);
  EXPECT_TRUE(PixelNear(Renderer().ReadPixels({0, 0, size.width, size.height}), size.width / 8, size.height * 3 / 8, kRed))
      << "the window is drawn again";
  RenderTexture::TrimTemporary();
}

TEST_P(RenderOrder, EveryBackendDoesTheSameWorkForAFrame) {
  ScreenSizeGuard screen;
  Screen::SetSize(64, 64);
  CameraAt({0, 0}, 2);
  Camera* second = CameraAt({0, 0}, 2);
  second->SetDepth(1);
  second->SetCullingMask(1 << 4);
  SpriteAt("A", kRed, {0, 0, 0});
  SpriteAt("B", kGreen, {0, 0, 0})->Owner().SetLayer(4);
  SpriteAt("C", kBlue, {0, 0, 0})->SetEnabled(false);
  TheEngine().RunFrame(0.02);
  const RenderSystem::FrameStats& stats = System().LastFrame();
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.renderers, 3u) << "A and B for the first camera, B for the second";
  EXPECT_EQ(stats.quads, 3u);
  EXPECT_EQ(stats.drawCalls, 3u) << "three different textures";
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderOrder, PLUMWICK_ALL_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Gl, RenderOrderPixels, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
