// A large picture goes to the GPU at the detail it is shown at, and again at more when a use needs
// more; pictures whose pixels matter stay whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

// Fine detail in every channel: only a faithful reduction matches a full-detail draw of it.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.At(x, y) = {static_cast<uint8_t>((x * 37 + y * 11) & 255), static_cast<uint8_t>((x * x + 3 * y) & 255),
                        static_cast<uint8_t>(((x ^ y) * 5) & 255), 255};
  return image;
}

// Remembers the size of every texture it is asked to create.
class SizeRecordingDevice : public NullGpuDevice {
 public:
  GpuTexture CreateTexture(int width, int height, SamplerState sampler) override {
    lastSize = {width, height};
    return NullGpuDevice::CreateTexture(width, height, sampler);
  }
  IntSize lastSize{};
};

TEST(ImageReducedTest, SizesStayWithinThePictureAndNeverReachZero) {
  struct Case {
    int width, height, toWidth, toHeight, wantWidth, wantHeight;
  } cases[] = {
      {2048, 1536, 1280, 960, 1280, 960}, {447, 366, 224, 183, 224, 183}, {5, 3, 0, -1, 1, 1},
      {6, 4, 9, 9, 6, 4},  // never larger than the picture: a copy
  };
  for (const Case& c : cases) {
    const Image reduced = Image(c.width, c.height).Reduced(c.toWidth, c.toHeight);
    EXPECT_EQ(reduced.Width(), c.wantWidth) << c.width << "x" << c.height << " to " << c.toWidth << "x" << c.toHeight;
    EXPECT_EQ(reduced.Height(), c.wantHeight) << c.width << "x" << c.height << " to " << c.toWidth << "x" << c.toHeight;
  }
}

TEST(ImageReducedTest, EachPixelAveragesTheAreaItCovers) {
  Image even(4, 2);
  even.At(0, 0) = {0, 0, 0, 255}, even.At(1, 0) = {100, 0, 0, 255};
  even.At(0, 1) = {200, 0, 0, 255}, even.At(1, 1) = {100, 40, 0, 255};
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) even.At(x, y) = {0, 0, 250, 255};
  const Image half = even.Reduced(2, 1);
  EXPECT_EQ(half.At(0, 0), (Color32{100, 10, 0, 255}));
  EXPECT_EQ(half.At(1, 0), (Color32{0, 0, 250, 255}));

  // Three pixels into two: the middle one is shared half and half, so the picture does not shift.
  Image odd(3, 1);
  odd.At(0, 0) = {90, 0, 0, 255}, odd.At(1, 0) = {0, 0, 0, 255}, odd.At(2, 0) = {0, 0, 0, 255};
  const Image two = odd.Reduced(2, 1);
  ASSERT_EQ(two.Width(), 2);
  EXPECT_EQ(two.At(0, 0), (Color32{60, 0, 0, 255}));  // (90 * 1 + 0 * 0.5) / 1.5
  EXPECT_EQ(two.At(1, 0), (Color32{0, 0, 0, 255}));
}

TEST(ImageReducedTest, EdgesKeepTheirColourAndTransparentPixelsTheirBledColour) {
  // A red shape's edge beside transparent pixels: one coloured by bleeding, one never coloured.
  Image edge(4, 2);
  edge.At(0, 0) = edge.At(0, 1) = {255, 0, 0, 255};
  edge.At(1, 0) = edge.At(1, 1) = {255, 0, 0, 0};  // bled
  const Image half = edge.Reduced(2, 1);
  EXPECT_EQ(half.At(0, 0), (Color32{255, 0, 0, 128})) << "half covered, still red, not darkened";
  EXPECT_EQ(half.At(1, 0), (Color32{0, 0, 0, 0})) << "nothing there stays nothing";

  Image bledOnly(2, 2);
  bledOnly.At(0, 0) = {0, 200, 0, 0};
  EXPECT_EQ(bledOnly.Reduced(1, 1).At(0, 0), (Color32{0, 200, 0, 0})) << "the bled colour, not a quarter of it";
}

class TextureDetail : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _size = IsGl() ? _window->DrawableSize() : IntSize{64, 64};
  }

  std::unique_ptr<Texture> LoadPattern(int width, int height, const std::string& name = "pattern.png") {
    const auto path = _folder.Path() / name;
    Pattern(width, height).SavePng(path);
    return Texture::Load(path);
  }
  // Starts a frame on the window with a projection in window pixels.
  void BeginFrame() {
    Renderer().SetScreenSize(_size.width, _size.height);
    Renderer().Begin(nullptr);
    Renderer().Clear(Color::Black());
    Renderer().SetViewProjection(Matrix4x4::Ortho(0, float(_size.width), 0, float(_size.height), -1, 1));
  }
  // Queues the bottom-left part of `texture` that is `shownPixels` of its pixels wide and high on
  // the window rectangle `onScreen`.
  void Show(Texture& texture, float shownPixels, Rect onScreen) {
    Quad q = Quad::FromRect(onScreen);
    q.texture = &texture;
    q.uv = {0, 0, shownPixels / texture.Width(), shownPixels / texture.Height()};
    Renderer().Submit(q);
  }
  // Draws that part on the whole window alone and reads the window.
  Image Draw(Texture& texture, float shownPixels) {
    BeginFrame();
    Show(texture, shownPixels, {0, 0, float(_size.width), float(_size.height)});
    Renderer().End();
    return Renderer().ReadPixels(RectInt{0, 0, _size.width, _size.height});
  }
  // The largest difference of any channel of any pixel.
  static int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Pixels().size(); ++i) {
      const Color32 p = a.Pixels()[i], q = b.Pixels()[i];
      largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    }
    return largest;
  }

  IntSize _size{};
  testing_support::TempFolder _folder;
};

TEST_P(TextureDetail, APictureShownAtHalfItsDetailIsUploadedAtHalfAndLooksTheSame) {
  ASSERT_EQ(_size.width, _size.height) << "the test draws square parts of square pictures";
  const int side = std::max(Texture::kReducibleSize, 4 * _size.width);
  auto loaded = LoadPattern(side, side);
  Texture whole(Pattern(side, side));  // made in code: always full detail

  const Image reduced = Draw(*loaded, 2.0f * _size.width);
  EXPECT_EQ(loaded->DetailScale(), 0.5f);
  EXPECT_EQ(loaded->Width(), side) << "the picture keeps its own size";
  EXPECT_TRUE(loaded->CpuCopyReleased());
  const Image full = Draw(whole, 2.0f * _size.width);
  EXPECT_EQ(whole.DetailScale(), 1.0f);
  if (IsGl()) {
    EXPECT_LE(LargestDifference(reduced, full), 2);
  }

  // A zoom to one picture pixel per window pixel: the file is read again, the copy is full.
  const Image zoomed = Draw(*loaded, float(_size.width));
  EXPECT_EQ(loaded->DetailScale(), 1.0f);
  EXPECT_EQ(loaded->FileReads(), 2);
  EXPECT_TRUE(loaded->CpuCopyReleased()) << "the pixels go again after the new upload";
  if (IsGl()) {
    EXPECT_LE(LargestDifference(zoomed, Draw(whole, float(_size.width))), 1);
  }
}

TEST_P(TextureDetail, AUseThatNeedsMoreDetailInTheSameFrameDoesNotSpoilTheQuadsBeforeIt) {
  const int side = std::max(Texture::kReducibleSize, 4 * _size.width);
  auto loaded = LoadPattern(side, side);
  Texture whole(Pattern(side, side));
  const float w = float(_size.width), h = float(_size.height);
  Draw(*loaded, 2 * w);  // a half-detail copy exists
  ASSERT_EQ(loaded->DetailScale(), 0.5f);

  // The small use is queued with the half-detail copy; the close-up beside it replaces the copy.
  auto draw = [&](Texture& t) {
    BeginFrame();
    Show(t, w, {0, 0, w / 2, h / 2});           // half size, in the bottom-left quarter
    Show(t, w / 4, {w / 2, 0, w / 2, h});       // a close-up on the right half: full detail
    Renderer().End();
    return Renderer().ReadPixels(RectInt{0, 0, _size.width, _size.height});
  };
  const Image got = draw(*loaded);
  EXPECT_EQ(loaded->DetailScale(), 1.0f);
  EXPECT_EQ(loaded->FileReads(), 2);
  if (IsGl()) {
    EXPECT_LE(LargestDifference(got, draw(whole)), 2);
  }
}

TEST_P(TextureDetail, ATweensOvershootKeepsTheCopyAndALargerUseReplacesIt) {
  const int side = Texture::kReducibleSize * 2;
  struct Case {
    float shown;  // screen pixels per picture pixel
    float scale;  // of the GPU copy's sides
    int fileReads;
  } steps[] = {
      {0.25f, 0.25f, 1},   // a quarter
      {0.28f, 0.25f, 1},   // the tween overshoots by a tenth: nothing happens
      {0.5f, 0.5f, 2},     // twice the size: read again at half
      {0.55f, 0.5f, 2},
      {0.6f, 0.625f, 3},   // more than the margin over half: the next eighth that shows it all
      {0.9f, 1.0f, 4},     // nearly its own size: whole
      {0.25f, 1.0f, 4},    // shown small again: the whole copy stays
  };
  auto loaded = LoadPattern(side, side);
  for (const Case& step : steps) {
    BeginFrame();
    const float onScreen = step.shown * side;
    Show(*loaded, float(side), {0, 0, onScreen, onScreen});
    Renderer().End();
    EXPECT_EQ(loaded->DetailScale(), step.scale) << "shown at " << step.shown;
    EXPECT_EQ(loaded->FileReads(), step.fileReads) << "shown at " << step.shown;
  }
}

TEST_P(TextureDetail, PicturesWhosePixelsMatterStayWhole) {
  const float half = 0.5f;
  struct Case {
    std::string what;
    int width, height;
    std::function<void(Texture&)> before;  // before the half-size draw
    std::function<void(Texture&)> after;   // after it; the picture is drawn once more
  } cases[] = {
      {"read before it was drawn", 512, 512, [](Texture& t) { t.GetPixel(0, 0); }, nullptr},
      {"read after a half-size upload", 512, 512, nullptr, [](Texture& t) { t.GetPixels32(); }},
      {"written and applied after a half-size upload", 512, 512, nullptr,
       [](Texture& t) {
         t.SetPixel(1, 1, Color(1, 1, 1, 1));
         t.Apply();
       }},
      {"point filtered", 512, 512, [](Texture& t) { t.SetFilterMode(FilterMode::Point); }, nullptr},
      {"filtered by points after a half-size upload", 512, 512, nullptr,
       [](Texture& t) { t.SetFilterMode(FilterMode::Point); }},
      {"small", Texture::kReducibleSize - 1, Texture::kReducibleSize - 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    auto loaded = LoadPattern(c.width, c.height, "case.png");
    if (c.before) c.before(*loaded);
    for (int pass = 0; pass < (c.after ? 2 : 1); ++pass) {
      if (pass == 1) c.after(*loaded);
      BeginFrame();
      Show(*loaded, float(c.width), {0, 0, half * c.width, half * c.height});
      Renderer().End();
    }
    EXPECT_EQ(loaded->DetailScale(), 1.0f) << c.what;
  }
}

TEST_P(TextureDetail, APictureDrawnIntoARenderTextureStaysWhole) {
  auto loaded = LoadPattern(512, 512);
  RenderTexture target(64, 64);
  Renderer().Begin(&target);
  Renderer().SetViewProjection(Matrix4x4::Ortho(0, 64, 0, 64, -1, 1));
  Show(*loaded, 512, {0, 0, 64, 64});  // an eighth of its size
  Renderer().End();
  EXPECT_EQ(loaded->DetailScale(), 1.0f);
}

TEST_P(TextureDetail, AnApplyAfterAHalfSizeUploadShowsAtFullDetail) {
  auto loaded = LoadPattern(512, 512);
  Texture whole(Pattern(512, 512));
  const float w = float(_size.width);
  Draw(*loaded, 2 * w);
  ASSERT_EQ(loaded->DetailScale(), 0.5f);
  for (Texture* t : {loaded.get(), &whole}) {
    t->SetPixel(0, 0, Color(1, 1, 1, 1));
    t->Apply();
  }
  const Image got = Draw(*loaded, w);
  EXPECT_EQ(loaded->DetailScale(), 1.0f);
  if (IsGl()) {
    EXPECT_TRUE(PixelNear(got, 0, 0, {255, 255, 255, 255}));
    EXPECT_LE(LargestDifference(got, Draw(whole, w)), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(All, TextureDetail, PLUMWICK_ALL_BACKENDS);

TEST(TextureDetailSizes, TheGpuCopyHasTheReducedSizeAndTheTextureItsOwn) {
  testing_support::TempFolder folder;
  struct Case {
    int width, height;
    float shown;
    IntSize gpu;
  } cases[] = {
      {512, 256, 0.5f, {256, 128}}, {301, 257, 0.5f, {151, 129}}, {1024, 300, 0.2f, {256, 75}},
      {512, 512, 0.01f, {128, 128}},     // never below a quarter
      {512, 512, 0.51f, {320, 320}},     // a little more than half: five eighths
      {2048, 1536, 0.62f, {1280, 960}},  // tablet art in a 720-line window
      {512, 512, 0.9f, {512, 512}},
  };
  for (const Case& c : cases) {
    const auto path = folder.Path() / "sized.png";
    Pattern(c.width, c.height).SavePng(path);
    auto texture = Texture::Load(path);
    SizeRecordingDevice device;
    texture->NoteDetailNeeded(c.shown);
    texture->GpuTextureFor(device);
    EXPECT_EQ(device.lastSize.width, c.gpu.width) << c.width << "x" << c.height << " at " << c.shown;
    EXPECT_EQ(device.lastSize.height, c.gpu.height) << c.width << "x" << c.height << " at " << c.shown;
    EXPECT_EQ(texture->Width(), c.width);
  }
  // Never noted, or made in code: whole.
  const auto path = folder.Path() / "plain.png";
  Pattern(512, 512).SavePng(path);
  SizeRecordingDevice device;
  Texture::Load(path)->GpuTextureFor(device);
  EXPECT_EQ(device.lastSize.width, 512);
  Texture made(Pattern(512, 512));
  made.NoteDetailNeeded(0.25f);
  made.GpuTextureFor(device);
  EXPECT_EQ(device.lastSize.width, 512);
}

// Decoded before its draw (as the render system does), a picture is read from its file already
// reduced to the detail noted, goes to the GPU without a second read, and a reader afterwards
// still gets every pixel of the file.
TEST(TextureDetailSizes, APictureDecodedForItsDrawIsReadAtItsDetailAndReadersStillGetItWhole) {
  testing_support::TempFolder folder;
  const auto path = folder.Path() / "early.png";
  const Image pattern = Pattern(600, 300);
  pattern.SavePng(path);
  auto texture = Texture::Load(path);
  texture->NoteDetailNeeded(0.5f);
  EXPECT_EQ(texture->DecodePixels(), "");
  SizeRecordingDevice device;
  texture->GpuTextureFor(device);
  EXPECT_EQ(device.lastSize.width, 300);
  EXPECT_EQ(device.lastSize.height, 150);
  EXPECT_EQ(texture->FileReads(), 1) << "the reduced pixels went up as they were read";
  EXPECT_TRUE(texture->CpuCopyReleased());

  auto early = Texture::Load(path);
  early->NoteDetailNeeded(0.5f);
  early->DecodePixels();
  EXPECT_EQ(early->GetPixels32(), Image::LoadPng(path).Pixels()) << "a reader before the upload gets them whole";
  early->GpuTextureFor(device);
  EXPECT_EQ(device.lastSize.width, 600) << "read on the CPU: the picture stays whole";
}

}  // namespace
}  // namespace engine::test
