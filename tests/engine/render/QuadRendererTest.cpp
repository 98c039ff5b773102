// The batched quad renderer on every backend: draw-call batching, render targets, the camera,
// textures going to the GPU and back.
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

class QuadRendererTest : public GpuTest {
 protected:
  // Quad i of a row of unit squares across an 8 x 8 pixel view.
  static Quad Cell(int i, int row = 0) { return Quad::FromRect({-4.0f + i, -4.0f + row, 1, 1}); }
};
// The tests that look at pixels run on the GL backends only.
class QuadPixelTest : public QuadRendererTest {};

TEST_P(QuadRendererTest, ConsecutiveQuadsSharingMaterialAndTextureAreOneDrawCall) {
  Material a("Sprites/Default"), b("Sprites/Default");
  Texture t1(2, 2, {255, 255, 255, 255}), t2(2, 2, {255, 255, 255, 255});
  struct Case {
    const char* what;
    std::vector<std::pair<const Material*, Texture*>> quads;
    size_t drawCalls;
  };
  const Case cases[] = {
      {"two quads, one material", {{&a, nullptr}, {&a, nullptr}}, 1},
      {"many quads, one material and texture", {{&a, &t1}, {&a, &t1}, {&a, &t1}, {&a, &t1}}, 1},
      {"a material in between splits", {{&a, nullptr}, {&a, nullptr}, {&b, nullptr}, {&a, nullptr}}, 3},
      {"one material, two textures", {{&a, &t1}, {&a, &t2}, {&a, &t2}}, 2},
      {"the default material batches too", {{nullptr, nullptr}, {nullptr, nullptr}}, 1},
  };
  RenderTexture target(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renderer().ResetStats();
    Device().ResetStats();
    Renderer().Begin(&target);
    Renderer().SetViewProjection(PixelCamera(8));
    int i = 0;
    for (auto [material, texture] : c.quads) {
      Quad q = Cell(i++);
      q.material = material;
      q.texture = texture;
      Renderer().Submit(q);
    }
    Renderer().End();
    EXPECT_EQ(Renderer().GetStats().drawCalls, c.drawCalls);
    EXPECT_EQ(Renderer().GetStats().quads, c.quads.size());
    EXPECT_EQ(Device().DrawCallCount(), c.drawCalls);
  }
}

TEST_P(QuadRendererTest, MaterialChangedBetweenSubmissionsDrawsEachQuadAsSubmitted) {
  Material m("Sprites/Default");
  RenderTexture target(8, 8);
  Renderer().Begin(&target);
  Renderer().Clear(Color::Clear());
  Renderer().SetViewProjection(PixelCamera(8));
  m.SetMainColor({1, 0, 0, 1});
  Quad first = Cell(0);
  first.material = &m;
  Renderer().Submit(first);
  m.SetMainColor({0, 1, 0, 1});
  Quad second = Cell(1);
  second.material = &m;
  Renderer().Submit(second);
  Renderer().End();
  EXPECT_EQ(Renderer().GetStats().drawCalls, 2u);
  if (!IsGl()) return;
  Image out = Renderer().ReadPixels(target);
  EXPECT_TRUE(PixelNear(out, 0, 0, kRed));
  EXPECT_TRUE(PixelNear(out, 1, 0, kGreen));
}

TEST_P(QuadPixelTest, DrawsIntoARenderTargetInSubmissionOrderAndReadsItBack) {
  RenderTexture target(8, 8);
  Renderer().Begin(&target);
  Renderer().Clear(Color(0, 0, 1, 1));
  Renderer().SetViewProjection(PixelCamera(8));
  Quad left = Quad::FromRect({-4, -4, 4, 8});  // the left half
  left.color = Color(1, 0, 0, 1);
  Renderer().Submit(left);
  Quad overlap = Quad::FromRect({-1, -1, 2, 2});  // over the middle, drawn after
  overlap.color = Color(0, 1, 0, 0.5f);
  Renderer().Submit(overlap);
  Renderer().End();

  Image out = Renderer().ReadPixels(target);
  ASSERT_EQ(out.Width(), 8);
  EXPECT_TRUE(PixelNear(out, 0, 0, kRed));
  EXPECT_TRUE(PixelNear(out, 2, 7, kRed));
  EXPECT_TRUE(PixelNear(out, 7, 0, kBlue));
  EXPECT_TRUE(PixelNear(out, 3, 3, {128, 128, 0, 255}));  // half green over red
  EXPECT_TRUE(PixelNear(out, 4, 4, {0, 128, 128, 255}));  // half green over blue
  // The render texture is a Texture: its pixels read back what was drawn.
  EXPECT_EQ(target.GetImage().Pixels(), out.Pixels());
  EXPECT_TRUE(PixelNear(target.GetImage(), 0, 0, kRed));
}

TEST_P(QuadPixelTest, ViewportLimitsDrawingAndClearingToItsRectangle) {
  RenderTexture target(8, 8);
  Renderer().Begin(&target);
  Renderer().Clear(Color(0, 0, 1, 1));
  Renderer().Begin(&target, {4, 0, 4, 4});  // the bottom-right quarter
  Renderer().Clear(Color(1, 0, 0, 1));
  Renderer().SetViewProjection(PixelCamera(4));
  Quad q = Quad::FromRect({-2, 0, 2, 2});  // the viewport's top-left quarter
  q.color = Color(0, 1, 0, 1);
  Renderer().Submit(q);
  Renderer().End();
  Image out = Renderer().ReadPixels(target);
  EXPECT_TRUE(PixelNear(out, 0, 0, kBlue));
  EXPECT_TRUE(PixelNear(out, 3, 3, kBlue));
  EXPECT_TRUE(PixelNear(out, 7, 0, kRed));
  EXPECT_TRUE(PixelNear(out, 4, 2, kGreen));
  EXPECT_TRUE(PixelNear(out, 5, 3, kGreen));
  EXPECT_TRUE(PixelNear(out, 6, 2, kRed));
  EXPECT_TRUE(PixelNear(out, 7, 7, kBlue));
}

TEST_P(QuadPixelTest, CameraPositionSizeAndAspectPlaceTheWorld) {
  // A 16 x 8 target seen by a camera of size 2 (4 units high, 8 wide) at (10, 5).
  RenderTexture target(16, 8);
  Renderer().Begin(&target);
  Renderer().Clear(Color::Clear());
  Renderer().SetViewProjection(OrthographicViewProjection(Vector3{10, 5, -10}, 2, 2));
  Quad q = Quad::FromRect({10, 5, 4, 2});  // the view's top-right quarter
  q.color = Color(1, 0, 0, 1);
  Renderer().Submit(q);
  Quad behind = Quad::FromRect({6, 3, 8, 4}, -20);  // behind the camera: clipped
  behind.color = Color(0, 1, 0, 1);
  Renderer().Submit(behind);
  Renderer().End();
  Image out = Renderer().ReadPixels(target);
  EXPECT_TRUE(PixelNear(out, 8, 4, kRed));
  EXPECT_TRUE(PixelNear(out, 15, 7, kRed));
  EXPECT_TRUE(PixelNear(out, 7, 4, {0, 0, 0, 0}));
  EXPECT_TRUE(PixelNear(out, 8, 3, {0, 0, 0, 0}));
}

TEST(QuadTest, ModelMatrixPivotAndRotationPlaceAQuad) {
  Quad q = Quad::FromMatrix(Matrix4x4::TRS({1, 2, 0}, Quaternion::Euler(0, 0, 90), {2, 1, 1}), {1, 1}, {0, 0});
  // Scaled to 2 x 1, turned a quarter: its bottom-left corner at the pivot, the rest to the left.
  const Vector3 expected[4] = {{1, 2, 0}, {1, 4, 0}, {0, 4, 0}, {0, 2, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.corners[i].x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(q.corners[i].y, expected[i].y, 1e-5) << i;
  }
}

TEST_P(QuadRendererTest, TexturePixelsRoundTripThroughTheGpu) {
  Texture t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color32{uint8_t(x * 80), uint8_t(y * 80), 77, 255}.ToColor());
  t.SetFilterMode(FilterMode::Point);
  RenderTexture target(4, 4);
  auto draw = [&] {
    Renderer().Begin(&target);
    Renderer().SetViewProjection(PixelCamera(4));
    Quad q = FullView(4);
    q.texture = &t;
    Renderer().Submit(q);
    Renderer().End();
    return Renderer().ReadPixels(target);
  };
  Image first = draw();
  if (IsGl()) {
    EXPECT_EQ(first.Pixels(), t.GetImage().Pixels());
  }

  // Written and applied: seen. Written only: not yet.
  t.SetPixel(1, 2, Color(1, 1, 1, 1));
  t.Apply();
  t.SetPixel(3, 3, Color(0, 0, 0, 1));
  Image second = draw();
  if (!IsGl()) return;
  EXPECT_TRUE(PixelNear(second, 1, 2, {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(second, 3, 3, {240, 240, 77, 255}));
  t.Apply();
  EXPECT_TRUE(PixelNear(draw(), 3, 3, {0, 0, 0, 255}));
}

// Deleting a picture that was just drawn makes the driver let go of it at once: that must not
// touch a pixel nor lose the scissor set before, and the next draw samples its own picture.
TEST_P(QuadPixelTest, DeletingAPictureJustDrawnChangesNoPixelAndKeepsTheScissor) {
  RenderTexture target(8, 8);
  auto picture = std::make_unique<Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) picture->SetPixel(x, y, Color(1, 0, 0, 1));
  picture->Apply();
  Texture next(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) next.SetPixel(x, y, Color(0, 1, 0, 1));
  next.Apply();
  const auto draw = [&](Texture* texture) {
    Renderer().Begin(&target);
    Renderer().SetViewProjection(PixelCamera(8));
    Quad q = FullView(8);
    q.texture = texture;
    Renderer().Submit(q);
    Renderer().End();
  };
  Renderer().Begin(&target);
  Renderer().Clear(Color(0, 0, 1, 1));
  Renderer().End();
  draw(picture.get());
  const Image drawn = Renderer().ReadPixels(target);
  ASSERT_TRUE(PixelNear(drawn, 0, 0, kRed));

  Device().SetScissor({0, 0, 4, 8});  // the left half
  picture.reset();
  EXPECT_EQ(Renderer().ReadPixels(target).Pixels(), drawn.Pixels());

  draw(&next);
  const Image after = Renderer().ReadPixels(target);
  EXPECT_TRUE(PixelNear(after, 0, 0, kGreen));
  EXPECT_TRUE(PixelNear(after, 3, 7, kGreen));
  EXPECT_TRUE(PixelNear(after, 4, 0, kRed));
  EXPECT_TRUE(PixelNear(after, 7, 7, kRed));
  Device().SetScissor({});
}

TEST_P(QuadPixelTest, ScreenIsTheDefaultTargetWithItsSize) {
  IntSize size = _window->DrawableSize();
  Renderer().SetScreenSize(size.width, size.height);
  Renderer().Begin(nullptr);
  Renderer().Clear(Color(0, 0, 1, 1));
  Renderer().SetViewProjection(OrthographicViewProjection(Vector3{0, 0, -10}, 1, float(size.width) / size.height));
  Quad q = Quad::FromRect({-10, -1, 20, 1});  // the lower half
  q.color = Color(1, 0, 0, 1);
  Renderer().Submit(q);
  Renderer().End();
  Image out = Renderer().ReadPixels(RectInt{0, 0, size.width, size.height});
  EXPECT_TRUE(PixelNear(out, 0, 0, kRed));
  EXPECT_TRUE(PixelNear(out, size.width - 1, size.height - 1, kBlue));
}

INSTANTIATE_TEST_SUITE_P(All, QuadRendererTest, PLUMWICK_ALL_BACKENDS);
INSTANTIATE_TEST_SUITE_P(Gl, QuadPixelTest, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
