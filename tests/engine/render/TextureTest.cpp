// Textures and images on the CPU: pixel access, PNG files, what Apply sends to the GPU,
// render textures and their pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/PngReader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/NullGpuDevice.h"

namespace engine {
namespace {

std::filesystem::path TempFile(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("plumwick-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(TextureTest, PixelsReadBackAsWrittenRowsFromTheBottom) {
  Texture t(3, 2);
  EXPECT_EQ(t.GetPixel(1, 1), Color(0, 0, 0, 0));
  t.SetPixel(2, 1, Color(1, 0.5f, 0, 0.1f));
  Color c = t.GetPixel(2, 1);
  EXPECT_NEAR(c.r, 1, 1e-6);
  EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
  EXPECT_NEAR(c.a, 0.1f, 1.0f / 255);
  // GetPixels lists the bottom row first: (2, 1) is the last pixel.
  std::vector<Color> all = t.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[5], c);

  std::vector<Color> written(6);
  for (int i = 0; i < 6; ++i) written[i] = Color(i / 5.0f, 0, 1 - i / 5.0f, 1);
  t.SetPixels(written);
  std::vector<Color> back = t.GetPixels();
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(back[i].r, written[i].r, 0.5f / 255) << i;
    EXPECT_NEAR(back[i].b, written[i].b, 0.5f / 255) << i;
  }
  EXPECT_EQ(t.GetPixel(1, 0), back[1]);
  EXPECT_EQ(t.GetPixel(0, 1), back[3]);
}

TEST(TextureTest, OutOfRangeReadsClampAndWritesAreIgnored) {
  Texture t(2, 2);
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  t.SetPixel(1, 1, Color(0, 0, 1, 1));
  EXPECT_EQ(t.GetPixel(-5, -1), Color(1, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(9, 9), Color(0, 0, 1, 1));
  const auto before = t.GetPixels32();
  t.SetPixel(2, 0, Color(1, 1, 1, 1));
  t.SetPixel(0, -1, Color(1, 1, 1, 1));
  EXPECT_EQ(t.GetPixels32(), before);
}

TEST(TextureTest, PixelArrayOfTheWrongLengthIsRefusedAndChangesNothing) {
  Texture t(2, 2, {9, 9, 9, 9});
  EXPECT_THROW(t.SetPixels(std::vector<Color>(3)), std::invalid_argument);
  EXPECT_THROW(t.SetPixels32(std::vector<Color32>(5)), std::invalid_argument);
  EXPECT_EQ(t.GetPixels32(), std::vector<Color32>(4, Color32{9, 9, 9, 9}));
  EXPECT_THROW(Texture(0, 4), std::invalid_argument);
}

TEST(TextureTest, MaskAlphaAboveOneIsStoredAsOne) {
  // The dirt mask adds brush alpha without clamping; the texture holds 8 bits per channel.
  Texture t(1, 1);
  t.SetPixel(0, 0, Color(0, 0, 0, 1.1f));
  EXPECT_EQ(t.GetPixel(0, 0).a, 1.0f);
}

// Records what reaches the GPU.
class RecordingDevice : public NullGpuDevice {
 public:
  void UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) override {
    NullGpuDevice::UpdateTexture(texture, region, pixels, rowLength);
    updates.push_back(region);
    firstPixels.push_back(*pixels);
  }
  std::vector<RectInt> updates;
  std::vector<Color32> firstPixels;
};

TEST(TextureTest, ApplyUploadsOnlyTheRectangleChangedSinceTheLastApply) {
  RecordingDevice device;
  Texture t(8, 8);
  t.Apply();  // nothing on the GPU yet: nothing to send
  EXPECT_TRUE(device.updates.empty());
  t.GpuTextureFor(device);
  ASSERT_EQ(device.updates.size(), 1u);
  EXPECT_EQ(device.updates[0], (RectInt{0, 0, 8, 8}));  // the first use uploads it whole

  t.SetPixel(2, 3, Color(1, 0, 0, 1));
  t.SetPixel(5, 1, Color(0, 1, 0, 1));
  t.Apply();
  ASSERT_EQ(device.updates.size(), 2u);
  EXPECT_EQ(device.updates[1], (RectInt{2, 1, 4, 3}));
  EXPECT_EQ(device.firstPixels[1], t.GetImage().At(2, 1));
  t.Apply();  // nothing changed since
  EXPECT_EQ(device.updates.size(), 2u);
  t.GpuTextureFor(device);  // already there
  EXPECT_EQ(device.updates.size(), 2u);
}

TEST(TextureTest, TextureOutlivingItsDeviceMovesToTheNextOne) {
  Texture t(2, 2);
  {
    NullGpuDevice first;
    t.GpuTextureFor(first);
    EXPECT_TRUE(t.HasGpuCopy());
    EXPECT_EQ(first.LiveTextureCount(), 1u);
  }
  EXPECT_FALSE(t.HasGpuCopy());
  t.SetFilterMode(FilterMode::Point);  // no device: only remembered
  t.Apply();
  NullGpuDevice second;
  EXPECT_TRUE(t.GpuTextureFor(second));
  EXPECT_EQ(second.LiveTextureCount(), 1u);
}

TEST(ImageTest, PngRoundTripKeepsPixelsAndTheBottomRowAtTheBottom) {
  Image image(3, 2);
  image.At(0, 0) = {255, 0, 0, 255};  // bottom-left
  image.At(2, 1) = {0, 0, 255, 128};  // top-right
  image.At(1, 1) = {10, 20, 30, 0};
  const auto path = TempFile("round-trip.png");
  image.SavePng(path);
  Image back = Image::LoadPng(path);
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Height(), 2);
  EXPECT_EQ(back.Pixels(), image.Pixels());
  // In the file itself the first row is the top one.
  PngReader reader(path);
  uint8_t top[3 * 4], bottom[3 * 4];
  reader.ReadRow(top);
  reader.ReadRow(bottom);
  EXPECT_EQ(top[2 * 4 + 2], 255);  // first row, third pixel: blue
  EXPECT_EQ(bottom[0], 255);       // second row, first pixel: red
}

TEST(ImageTest, UnreadablePicturesGiveAClearError) {
  const auto missing = TempFile("missing.png");
  try {
    Image::LoadPng(missing);
    FAIL() << "no error";
  } catch (const ImageError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos);
  }
  const auto garbage = TempFile("garbage.png");
  std::ofstream(garbage) << "not a picture";
  EXPECT_THROW(Image::LoadPng(garbage), ImageError);
  EXPECT_THROW(Texture::Load(garbage), ImageError);
  EXPECT_THROW(Image().SavePng(TempFile("empty.png")), ImageError);
}

TEST(ImageTest, LoadedTexturesSpreadEdgeColourIntoTransparentPixels) {
  Image image(4, 1);
  image.At(0, 0) = {200, 100, 50, 255};
  const auto path = TempFile("edge.png");
  image.SavePng(path);
  auto t = Texture::Load(path);
  EXPECT_EQ(t->Name(), "edge");
  const Image& p = t->GetImage();
  EXPECT_EQ(p.At(0, 0), (Color32{200, 100, 50, 255}));
  EXPECT_EQ(p.At(1, 0), (Color32{200, 100, 50, 0}));  // coloured, still invisible
  EXPECT_EQ(p.At(2, 0), (Color32{200, 100, 50, 0}));
  EXPECT_EQ(p.At(3, 0).a, 0);
}

// A loaded picture gives up its CPU copy once uploaded, and a reader gets the same pixels back
// from the file (a second device gets them too); one read before its upload keeps its copy.
TEST(TextureTest, ALoadedPictureOnlyDrawnKeepsNoCpuCopyButReadsBackTheSame) {
  Image image(3, 2);
  image.At(0, 0) = {10, 20, 30, 255};
  image.At(2, 1) = {200, 100, 50, 128};
  const auto path = TempFile("drawn.png");
  image.SavePng(path);

  auto drawn = Texture::Load(path);
  {
    RecordingDevice first;
    drawn->GpuTextureFor(first);
    EXPECT_TRUE(drawn->CpuCopyReleased());
    RecordingDevice second;
    drawn->GpuTextureFor(second);
    ASSERT_EQ(second.firstPixels.size(), 1u);
    EXPECT_EQ(second.firstPixels[0], (Color32{10, 20, 30, 255})) << "a new device is given the picture";
  }
  EXPECT_EQ(drawn->GetPixels32()[5], (Color32{200, 100, 50, 128}));
  EXPECT_FALSE(drawn->CpuCopyReleased());
  NullGpuDevice third;
  drawn->GpuTextureFor(third);
  EXPECT_FALSE(drawn->CpuCopyReleased()) << "a picture that was read keeps its copy";

  auto read = Texture::Load(path);
  read->GetPixel(0, 0);
  NullGpuDevice device;
  read->GpuTextureFor(device);
  EXPECT_FALSE(read->CpuCopyReleased());

  Texture made(2, 2);  // made in code: there is no file to read back from
  made.GpuTextureFor(device);
  EXPECT_FALSE(made.CpuCopyReleased());
}

TEST(RenderTexturePoolTest, ReleasedTexturesAreReusedBySize) {
  RenderTexturePool pool;
  Ref<RenderTexture> a = pool.Get(64, 32);
  Ref<RenderTexture> b = pool.Get(64, 32);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Width(), 64);
  EXPECT_EQ(a->Height(), 32);
  pool.Release(a);
  EXPECT_EQ(pool.Get(32, 64) == a, false);  // another size: a new one
  EXPECT_EQ(pool.Get(64, 32), a);           // the released one comes back
  EXPECT_EQ(pool.InUseCount(), 3u);

  Log::SetEchoToStderr(false);
  pool.Release(b);
  pool.Release(b);  // twice: ignored
  RenderTexture foreign(4, 4);
  pool.Release(&foreign);  // not from the pool: ignored
  Log::SetEchoToStderr(true);
  EXPECT_EQ(pool.FreeCount(), 1u);
  pool.Trim();
  EXPECT_FALSE(b);  // destroyed
  EXPECT_TRUE(a);
  EXPECT_EQ(pool.FreeCount(), 0u);
}

// A scene change releases what nothing uses: a screen-sized picture given back stays no longer.
TEST(RenderTexturePoolTest, ReleasingUnusedAssetsDestroysTheTemporariesGivenBack) {
  std::unique_ptr<GpuDevice> device = CreateNullGpuDevice();
  Engine engine;
  RenderSystem::Install(*device);
  Ref<RenderTexture> kept = RenderTexture::GetTemporary(16, 8);
  Ref<RenderTexture> given = RenderTexture::GetTemporary(16, 8);
  RenderTexture::ReleaseTemporary(given);
  Resources::ReleaseUnused();
  EXPECT_FALSE(given);
  EXPECT_TRUE(kept);
  RenderTexture::ReleaseTemporary(kept);
  RenderTexture::TrimTemporary();
}

TEST(RenderTextureTest, CpuPixelsAppliedBeforeFirstUseBecomeItsContents) {
  RecordingDevice device;
  RenderTexture t(2, 2);
  t.SetPixel(1, 1, Color(1, 1, 1, 1));
  t.Apply();
  t.GpuTargetFor(device);
  ASSERT_EQ(device.updates.size(), 1u);
  EXPECT_EQ(device.updates[0], (RectInt{0, 0, 2, 2}));
  RenderTexture untouched(2, 2);
  untouched.GpuTargetFor(device);
  EXPECT_EQ(device.updates.size(), 1u);
  EXPECT_EQ(device.LiveRenderTargetCount(), 2u);
}

}  // namespace
}  // namespace engine
