// Drawing a canvas into a render target the way the render system does (a pixel-space
// projection, DrawScreen), on OpenGL 3.3 core and ES 3.0: images in hierarchy order, masks,
// the reference resolution scaled to the screen, and text in three scripts.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gpu/GpuDevice.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

// Screen, render target and projection all use this size, so a reference unit, a pixel and a probe
// point can be converted by hand.
constexpr int kWidth = 320, kHeight = 180;
constexpr Color32 kBlack{0, 0, 0, 255};

class CanvasDrawTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    // A skip or fatal failure raised in the base SetUp returns only from that function, so without
    // this check the canvas would be set up for a test that cannot run.
    if (IsSkipped() || HasFatalFailure()) return;
    Screen::SetSize(kWidth, kHeight);
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({640, 360});  // drawn at half size on the 320 x 180 target
  }
  void TearDown() override {
    // The screen size is static and outlives the fixture. It is put back here so that later tests
    // do not inherit 320 x 180.
    Screen::SetSize(1280, 720);
    GpuTest::TearDown();
  }

  // An element placed in reference units from the canvas's bottom-left corner.
  SceneObject* Element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    // With no parent given the element hangs on the canvas. Passing false keeps the local values
    // instead of preserving the world position.
    rt.SetParent(&(parent ? parent : canvasObject)->GetTransform(), false);
    // Both anchors and the pivot sit at the bottom-left corner, so the size delta is the plain
    // size and the anchored position is the lower-left corner. With a parent element, that corner
    // is measured from the parent's corner.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({r.width, r.height});
    rt.SetAnchoredPosition({r.x, r.y});
    return o;
  }
  UiImage* Colour(const std::string& name, Rect r, Color c, SceneObject* parent = nullptr) {
    UiImage* image = Element(name, r, parent)->AddComponent<UiImage>();
    image->SetColor(c);
    return image;
  }
  Image Draw() {
    RenderTexture target(kWidth, kHeight);
    Renderer().Begin(&target);
    Renderer().Clear(Color::Black());
    // One unit is one pixel, with y running up from the bottom edge. The canvas does its own
    // scaling from reference units in DrawScreen.
    Renderer().SetViewProjection(Matrix4x4::Ortho(0, kWidth, 0, kHeight, -1, 1));
    canvas->DrawScreen(Renderer(), kWidth, kHeight);
    Renderer().End();
    // The pixels are read only after End has closed the frame. The target is new and cleared to
    // black for each call, so nothing carries over between two draws in one test.
    return Renderer().ReadPixels(target);
  }
  // Counts the pixels of r with a channel above 128. The upper edges are excluded, so {20, 20,
  // 200, 60} covers x 20 to 219 and y 20 to 79.
  static int Bright(const Image& image, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
        Color32 p = image.At(x, y);
        n += p.r > 128 || p.g > 128 || p.b > 128;
      }
    return n;
  }

  // Constructed with the fixture and therefore in place before SetUp creates the first object. The
  // two pointers below do not own what they point to.
  Engine engine;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

class CanvasPixelTest : public CanvasDrawTest {};

TEST_P(CanvasPixelTest, ImagesDrawInHierarchyOrderAtTheScaledPlaceAndMasksClipWhatIsBelowThem) {
  UiImage* panel = Colour("Panel", {40, 40, 400, 200}, {1, 0, 0, 1});         // pixels (20, 20) .. (220, 120)
  // Its position counts from the panel's corner: 40 + 20 = 60 reference units, which is pixels
  // (30, 30) .. (80, 80). The probe at (40, 40) is therefore green while (25, 25) stays red.
  Colour("Inside", {20, 20, 100, 100}, {0, 1, 0, 1}, &panel->Owner());         // a child: over its parent
  Colour("Over", {200, 100, 100, 100}, {0, 0, 1, 1});                          // a later sibling: over both
  SceneObject* clip = Element("Clip", {500, 200, 100, 100});
  clip->AddComponent<RectMask>();
  // Starts 100 units left of the clip, so unmasked it would cover pixels (200, 100) .. (350, 150).
  // The probe at (245, 110) lies in the part that only the mask removes.
  Colour("Wide", {-100, 0, 300, 100}, {1, 1, 1, 1}, clip);                     // cut to (250, 100) .. (300, 150)
  // Would cover pixels (0, 150) .. (50, 180) if it were active, which is where the probe at (10,
  // 170) looks.
  UiImage* hidden = Colour("Hidden", {0, 300, 100, 60}, {1, 1, 1, 1});
  hidden->Owner().SetActive(false);

  Image out = Draw();
  EXPECT_TRUE(PixelNear(out, 25, 25, {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(out, 40, 40, {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(out, 115, 75, {0, 0, 255, 255})) << "inside the child and the later sibling";
  EXPECT_TRUE(PixelNear(out, 215, 25, {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(out, 225, 25, kBlack)) << "right of the panel";
  EXPECT_TRUE(PixelNear(out, 260, 110, {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(out, 245, 110, kBlack)) << "the masked image is cut at the mask's edge";
  EXPECT_TRUE(PixelNear(out, 10, 170, kBlack)) << "inactive objects are not drawn";

  canvas->SetEnabled(false);
  EXPECT_TRUE(PixelNear(Draw(), 25, 25, kBlack)) << "a disabled canvas draws nothing";
}

TEST_P(CanvasPixelTest, TextLabelsShowEnglishRussianAndJapaneseInTheirColour) {
  struct Case {
    const char* text;
    bool fallback;
  };
  // The flag says whether the text is expected to need the fallback font: Latin and Cyrillic do
  // not, Japanese does.
  const Case cases[] = {{"Play", false}, {"Играть", false}, {"あそぶ", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SceneObject* o = Element("Label", {40, 40, 400, 120});  // pixels (20, 20) .. (220, 80)
    TextLabel* label = o->AddComponent<TextLabel>();
    label->SetText(c.text);
    label->SetFontSize(60);
    label->SetColor({0, 1, 0, 1});
    label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    RenderedText rendered = label->Render();
    EXPECT_EQ(rendered.usedFallback, c.fallback);
    // Font size 60 at half scale is 30 pixels. The margin of 8 leaves room for the line metrics of
    // different fonts, yet still rejects text rasterised at 60.
    EXPECT_NEAR(rendered.lineHeight, 30, 8) << "rasterised at the size it has on the screen";

    Image out = Draw();
    EXPECT_GT(Bright(out, {20, 20, 200, 60}), 150) << "glyphs inside the label";
    EXPECT_EQ(Bright(out, {0, 100, 320, 80}), 0) << "nothing above it";
    int green = 0, other = 0;
    for (Color32 p : out.Pixels()) {
      // Smoothed glyph edges are a darker green such as (0, 120, 0) and fall into neither count.
      // Only red or blue above 40 counts as a foreign colour.
      if (p.g > 200 && p.r < 40 && p.b < 40) ++green;
      else if (p.r > 40 || p.b > 40) ++other;
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0) << "drawn in the label's colour only";
    // Removed before the next case, because a label left behind would add its own glyphs to that
    // case's counts.
    DestroyImmediate(o);
  }
}

INSTANTIATE_TEST_SUITE_P(Gl, CanvasPixelTest, PLUMWICK_GL_BACKENDS);

TEST(CanvasScaleTest, TheReferenceResolutionScalesToTheScreenMatchingWidthAndHeightEvenly) {
  Engine engine;
  Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
  canvas->SetReferenceResolution({1280, 720});
  struct Case {
    int width, height;
    float scale;
  };
  // The scale is the geometric mean of the two ratios. 1024 x 768 gives 0.8 and 1.0667, and the
  // root of their product is 0.92376. 720 x 1280 gives 0.5625 and 1.7778, which cancel to 1; an
  // arithmetic mean would give about 1.17.
  const Case cases[] = {{1280, 720, 1}, {2560, 1440, 2}, {640, 360, 0.5f},
                        {1024, 768, 0.92376f}, {720, 1280, 1}, {1920, 1080, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_NEAR(canvas->ScaleFor(c.width, c.height), c.scale, 1e-4f);
    // The layout has to be updated for this size before the corners are read. Corner 0 is the
    // bottom left and corner 2 the top right.
    canvas->UpdateLayout(c.width, c.height);
    auto corners = RectTransform::Of(canvas->Owner())->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.width, 1e-2f) << "the canvas covers the screen in pixels";
    EXPECT_NEAR(corners[2].y, c.height, 1e-2f);
  }
  canvas->SetScaleWithScreenSize(false);
  EXPECT_EQ(canvas->ScaleFor(2560, 1440), 1);
}

// Says it moves ambiently while `ambient` is set.
class Sway : public Component {
 public:
  // A plain field that notifies nobody when it changes, so a canvas can learn of a new answer only
  // by asking again.
  bool ambient = false;
  bool MovesAmbiently() const override { return ambient; }
};

// Which of a canvas's quads count as ambient motion follows the components of the objects above
// each graphic frame by frame, whatever changed since the graphics were listed.
TEST(CanvasAmbientTest, AGraphicMovesAmbientlyWhileAComponentAtOrAboveItSaysSo) {
  Engine engine;
  Screen::SetSize(kWidth, kHeight);
  auto device = CreateNullGpuDevice();
  QuadRenderer renderer(*device);
  renderer.SetScreenSize(kWidth, kHeight);
  SceneObject* stage = SceneObject::Create("Stage");
  SceneObject* canvasObject = SceneObject::Create("Canvas");
  // The canvas gets a parent of its own so that a component above the canvas can be tested too.
  canvasObject->GetTransform().SetParent(&stage->GetTransform(), false);
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  const auto element = [&](const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetParent(&parent->GetTransform(), false);
    rt.SetSizeDelta({40, 40});
    return o;
  };
  SceneObject* cloudGroup = element("Clouds", canvasObject);
  Sway* cloudSway = cloudGroup->AddComponent<Sway>();
  // The inner call runs first, giving Clouds > Puff > Cloud. Only Cloud and Title carry an image,
  // so two quads are the most that can count at this point.
  element("Cloud", element("Puff", cloudGroup))->AddComponent<UiImage>();
  element("Title", canvasObject)->AddComponent<UiImage>();
  // Draws one complete frame and returns how many of its quads counted as ambient. The canvas is
  // told nothing between calls.
  const auto ambientQuads = [&] {
    renderer.ResetFingerprint();
    renderer.Begin(nullptr);
    renderer.SetViewProjection(Matrix4x4::Ortho(0, kWidth, 0, kHeight, -1, 1));
    canvas->DrawScreen(renderer, kWidth, kHeight);
    renderer.End();
    return renderer.AmbientQuads().size();
  };

  EXPECT_EQ(ambientQuads(), 0u);
  cloudSway->ambient = true;  // no change of structure: only the answer changed
  EXPECT_EQ(ambientQuads(), 1u) << "the cloud two levels below";
  Sway* stageSway = stage->AddComponent<Sway>();
  stageSway->ambient = true;
  // Cloud now has two moving components above it but still counts once; Title is the second quad.
  EXPECT_EQ(ambientQuads(), 2u) << "everything below the canvas's own parent";
  // A disabled component no longer counts although its flag is still set. Cloud remains, through
  // the Sway on Clouds.
  stageSway->SetEnabled(false);
  EXPECT_EQ(ambientQuads(), 1u);
  cloudSway->ambient = false;
  Sway* late = element("Late", canvasObject)->AddComponent<Sway>();
  late->ambient = true;
  element("Bird", &late->Owner())->AddComponent<UiImage>();
  EXPECT_EQ(ambientQuads(), 1u) << "a graphic added below a moving object";
  // Puff takes Cloud along to its new parent. The Sway on Clouds is already off, so Cloud counts
  // only because of Late, next to Bird.
  SceneObject::Find("Puff")->GetTransform().SetParent(&late->Owner().GetTransform(), false);
  EXPECT_EQ(ambientQuads(), 2u) << "a graphic moved below a moving object";
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace engine::test
