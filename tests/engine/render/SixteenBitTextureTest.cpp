// Opaque pictures held on the GPU in 16-bit RGB 5-6-5: the ordered dither that converts them, the
// sprite setting that asks for it, and what such a texture draws and reads on every backend.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "SceneRenderSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/Dither.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

// The widest step between two neighbouring levels, in 8-bit units: 5 bits (red, blue), 6 (green).
constexpr int kFiveBitStep = 9;
// Six bits split 255 into 63 steps of about 4.05, so rounded neighbours lie 4 or 5 apart; five
// bits make 31 steps of about 8.23, so 8 or 9.
constexpr int kSixBitStep = 5;
// Indexed by the same channel number that Channel takes: 0 red, 1 green, 2 blue.
constexpr int kStep[3] = {kFiveBitStep, kSixBitStep, kFiveBitStep};

int Channel(Color32 c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; }

// The picture as a PNG without alpha (colour type 2), as the art rasteriser writes opaque art.
std::string OpaquePng(const Image& image) {
  // Packed three bytes a pixel with no padding, which the stride of width * 3 below relies on.
  std::vector<uint8_t> rgb;
  for (int y = image.Height() - 1; y >= 0; --y)  // PNG rows run top-down
    for (int x = 0; x < image.Width(); ++x) {
      const Color32 c = image.At(x, y);
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  std::string png;
  // The writer may hand over its output in several pieces, so each is appended; the first argument
  // is the string passed as context.
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
  };
  stbi_write_png_to_func(append, &png, image.Width(), image.Height(), 3, rgb.data(), image.Width() * 3);
  return png;
}

// A slow gradient in every channel, as a sky is: over the picture each climbs a few levels, so
// that plain rounding would draw bands many pixels wide.
Image Gradient(int width, int height) {
  // Both sides must be at least 2, since the positions are divided by width - 1 and height - 1.
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float t = float(x) / float(width - 1), s = float(y) / float(height - 1);
      // Red climbs from 60 to 90, green from 130 to 148 and blue falls from 230 to 205, all far
      // from 0 and 255, so no channel is clamped.
      image.At(x, y) = {static_cast<uint8_t>(std::lround(60 + 30 * t)),
                        static_cast<uint8_t>(std::lround(130 + 12 * t + 6 * s)),
                        static_cast<uint8_t>(std::lround(230 - 25 * t)), 255};
    }
  return image;
}

TEST(Dither, ColoursThatSixteenBitsHoldConvertExactlyAtEveryPlace) {
  // An int counter, because a uint16_t would wrap to 0 after 65535 and the loop would not end.
  for (int v = 0; v < 65536; ++v) {
    const Color32 c = Rgb565ToColor32(static_cast<uint16_t>(v));
    // One 8 x 8 block covers every place in the dither pattern.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (DitherToRgb565(c, x, y) != v) {
          ADD_FAILURE() << "5-6-5 value " << v << " came back as " << DitherToRgb565(c, x, y) << " at " << x
                        << ", " << y;
          // Stops at the first mismatch; a broken conversion could otherwise report up to 65536 *
          // 64 failures.
          return;
        }
  }
  EXPECT_EQ(Rgb565ToColor32(0x0000), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Rgb565ToColor32(0xffff), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(Rgb565ToColor32(0xf800), (Color32{255, 0, 0, 255})) << "red in the top bits";
  EXPECT_EQ(Rgb565ToColor32(0x07e0), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Rgb565ToColor32(0x001f), (Color32{0, 0, 255, 255}));
}

TEST(Dither, EveryFlatColourAveragesToItselfOverABlockFromItsTwoNearestLevels) {
  for (int v = 0; v < 256; ++v) {
    // Grey puts the same value through all three channels, so one pass tests five and six bits
    // together.
    const Color32 flat{static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255};
    double sum[3] = {};
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The offsets are multiples of 8, so this is a whole block away from the origin and also
        // shows that the pattern repeats.
        const Color32 shown = Rgb565ToColor32(DitherToRgb565(flat, x + 16, y + 8));
        for (int k = 0; k < 3; ++k) {
          sum[k] += Channel(shown, k);
          // A value lies between two levels, so its distance to either is less than a step. For
          // 100 in five bits the levels are 99 and 107, at distances 1 and 7, both below 9.
          ASSERT_LT(std::abs(Channel(shown, k) - v), kStep[k]) << "value " << v << ", channel " << k;
        }
      }
    // The mix of levels must make up the value: for 100, 56 pixels of 99 and 8 of 107 sum to 6400,
    // and 6400 / 64 is 100.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k] / 64, v, 0.1) << "value " << v << ", channel " << k;
  }
}

TEST(Dither, ASmoothGradientKeepsItsLocalMeanAndStepsByNoMoreThanALevel) {
  const int width = 203, height = 21;  // odd: partial blocks at the right and the top
  const Image source = Gradient(width, height);
  // A copy, because the conversion consumes the image it is given and the source is needed for the
  // comparisons.
  Image converted = source;
  const Rgb565Pixels packed = DitherToRgb565(std::move(converted));
  ASSERT_EQ(packed.Width(), width);
  ASSERT_EQ(packed.Height(), height);
  EXPECT_TRUE(converted.Empty()) << "its storage went into the 16-bit pixels";
  auto shown = [&](int x, int y) { return Rgb565ToColor32(packed.At(x, y)); };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(packed.At(x, y), DitherToRgb565(source.At(x, y), x, y)) << "the pattern belongs to the place";

  // Plain rounding would miss the mean of a block by up to half a level (4 of 255) in a band.
  double worst = 0;
  // Only whole blocks have a meaningful mean: 25 across and 2 up, leaving out the last 3 columns
  // and 5 rows.
  for (int by = 0; by + 8 <= height; by += 8)
    for (int bx = 0; bx + 8 <= width; bx += 8)
      for (int k = 0; k < 3; ++k) {
        double in = 0, out = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) in += Channel(source.At(x, y), k), out += Channel(shown(x, y), k);
        // Both sums run over 64 pixels, so their difference over 64 is the error of the block's
        // mean in 8-bit units.
        worst = std::max(worst, std::abs(in - out) / 64);
      }
  EXPECT_LT(worst, 1.0);
  // Neighbours may sit on adjacent levels, hence a full step is allowed here. This pass includes
  // the partial blocks.
  for (int y = 0; y < height; ++y)
    for (int x = 1; x < width; ++x)
      for (int k = 0; k < 3; ++k)
        ASSERT_LE(std::abs(Channel(shown(x, y), k) - Channel(shown(x - 1, y), k)), kStep[k])
            << x << ", " << y;
}

class SixteenBitTexture : public GpuTest {
 protected:
  std::unique_ptr<Texture> Load(const std::string& png, const char* name) {
    const auto path = _folder.Path() / name;
    testing_support::WriteFile(path, png);
    return Texture::Load(path);
  }
  // Draws the whole square picture onto a target of its size, a texel a pixel, and reads it.
  Image DrawWhole(Texture& texture) {
    const int side = texture.Width();
    RenderTexture target(side, side);
    Renderer().Begin(&target);
    Renderer().Clear(Color::Clear());
    Renderer().SetViewProjection(PixelCamera(side));
    Quad q = FullView(side);
    q.texture = &texture;
    Renderer().Submit(q);
    Renderer().End();
    return Renderer().ReadPixels(target);
  }

  testing_support::TempFolder _folder;
};

TEST_P(SixteenBitTexture, AnOpaquePictureDrawsItsDitheredPixelsAndReadersGetTheFilesOwn) {
  const int side = 37;  // odd: its 16-bit rows are not a multiple of 4 bytes long
  const Image source = Gradient(side, side);
  auto texture = Load(OpaquePng(source), "sky.png");
  EXPECT_FALSE(texture->HasAlphaChannel());
  // Only a request, made before the first draw; which format the texture really got is known after
  // the upload that drawing causes.
  texture->SetGpuFormat(TextureFormat::Rgb565);

  const Image drawn = DrawWhole(*texture);
  EXPECT_EQ(texture->GpuFormat(), IsGl() ? TextureFormat::Rgb565 : TextureFormat::Rgba8)
      << "a device without 16-bit textures gets RGBA8";
  EXPECT_TRUE(texture->CpuCopyReleased()) << "converted where they lay and gone after the upload";
  if (IsGl()) {
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // The same conversion at the same place gives the exact level expected; the tolerance of 1
        // is for the way through the GPU.
        Color32 want = Rgb565ToColor32(DitherToRgb565(source.At(x, y), x, y));
        ASSERT_TRUE(PixelNear(drawn, x, y, want, 1));
        // The dither picks a level less than one step away, so the widest possible error is 8.
        ASSERT_TRUE(PixelNear(drawn, x, y, source.At(x, y), kFiveBitStep - 1)) << "within the 5-6-5 error";
      }
  }

  // A reader gets the file's 8-bit pixels; from then on the picture goes up as RGBA8.
  EXPECT_EQ(texture->GetPixels32(), source.Pixels());
  // On GL the 16-bit upload is now due to be replaced. The null device already holds RGBA8, so its
  // answer is not checked.
  EXPECT_TRUE(texture->ReplacesGpuCopy(Device()) || !IsGl());
  // Drawing again performs the second upload, and the result is compared with the source itself,
  // no longer with dithered levels.
  const Image again = DrawWhole(*texture);
  EXPECT_EQ(texture->GpuFormat(), TextureFormat::Rgba8);
  EXPECT_FALSE(texture->CpuCopyReleased()) << "pixels that were read stay";
  if (IsGl()) {
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) ASSERT_TRUE(PixelNear(again, x, y, source.At(x, y), 1));
  }
}

TEST_P(SixteenBitTexture, APictureWithAlphaStaysAtThirtyTwoBitsAndKeepsItsTransparency) {
  Image cloud(16, 16, {200, 220, 240, 255});
  cloud.At(3, 3) = {200, 220, 240, 0};
  const auto path = _folder.Path() / "cloud.png";
  cloud.SavePng(path);  // RGBA
  auto texture = Texture::Load(path);
  EXPECT_TRUE(texture->HasAlphaChannel());
  texture->SetGpuFormat(TextureFormat::Rgb565);
  const Image drawn = DrawWhole(*texture);
  EXPECT_EQ(texture->GpuFormat(), TextureFormat::Rgba8);
  if (IsGl()) {
    EXPECT_EQ(drawn.At(3, 3).a, 0);
    EXPECT_TRUE(PixelNear(drawn, 8, 8, {200, 220, 240, 255}, 1));
  }
}

TEST_P(SixteenBitTexture, TheDeviceTakesOnlyTheKindOfPixelsATextureHolds) {
  if (!IsGl()) {
    EXPECT_FALSE(Device().HoldsRgb565());
    // A device without 16-bit textures refuses to make one instead of substituting another format;
    // choosing RGBA8 is up to the texture.
    EXPECT_THROW(Device().CreateRgb565Texture(4, 4, {}), GpuError);
    return;
  }
  ASSERT_TRUE(Device().HoldsRgb565()) << Device().BackendName();
  const GpuTexture sixteen = Device().CreateRgb565Texture(3, 3, {});
  const GpuTexture rgba = Device().CreateTexture(3, 3, {});
  const std::vector<uint16_t> values(9, 0xf800);
  const std::vector<Color32> colours(9, {1, 2, 3, 4});
  // Each kind of pixels is offered to the texture of the other kind, and both must be refused.
  EXPECT_THROW(Device().UpdateTexture(sixteen, {0, 0, 3, 3}, colours.data(), 3), GpuError);
  EXPECT_THROW(Device().UpdateRgb565Texture(rgba, {0, 0, 3, 3}, values.data(), 3), GpuError);
  // The right kind this time, but a 3 x 3 area starting at (1, 1) reaches 4 in a texture only 3
  // wide.
  EXPECT_THROW(Device().UpdateRgb565Texture(sixteen, {1, 1, 3, 3}, values.data(), 3), GpuError);

  // The device that holds a frame back passes them through, and counts the upload as a change.
  DeferredGpuDevice deferred(Device());
  EXPECT_TRUE(deferred.HoldsRgb565());
  const GpuTexture through = deferred.CreateRgb565Texture(3, 3, {});
  // Takes away any change noted so far, so the flag checked below can come only from the upload.
  deferred.TakeChanged();
  deferred.UpdateRgb565Texture(through, {0, 0, 3, 3}, values.data(), 3);
  EXPECT_TRUE(deferred.TakeChanged());
  for (GpuTexture t : {sixteen, rgba, through}) Device().DestroyTexture(t);
}

// Runs the tests above on the null device too, which is why they branch on IsGl.
INSTANTIATE_TEST_SUITE_P(All, SixteenBitTexture, PLUMWICK_ALL_BACKENDS);

// No GPU device is made here, so only the requested format is checked, not what an upload would
// hold.
TEST(SixteenBitSprites, ColorDepthSixteenAsksForItAndAPictureWithAlphaIsLoggedAndStaysAtThirtyTwo) {
  Engine engine;
  TempContentRoot content;
  // A sprite's settings lie beside its picture, under the same name with .sprite.json.
  content.Write("SixteenBit/Sky.png", OpaquePng(Gradient(32, 32)));
  content.Write("SixteenBit/Sky.sprite.json", R"({"pixelsPerUnit": 32, "colorDepth": 16})");
  content.WritePng("SixteenBit/Cloud", Image(32, 32, {255, 255, 255, 128}));
  content.Write("SixteenBit/Cloud.sprite.json", R"({"colorDepth": 16})");
  content.Write("SixteenBit/Ground.png", OpaquePng(Gradient(32, 32)));
  content.Write("SixteenBit/Ground.sprite.json", R"({"colorDepth": 32})");

  // In place before the first load, so it sees the errors of all three pictures.
  testing_support::ErrorCatcher log;
  Sprite* sky = Resources::Load<Sprite>("SixteenBit/Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetTexture()->RequestedGpuFormat(), TextureFormat::Rgb565);
  EXPECT_EQ(sky->PixelsPerUnit(), 32) << "the other settings still apply";
  EXPECT_EQ(Resources::Load<Sprite>("SixteenBit/Ground")->GetTexture()->RequestedGpuFormat(),
            TextureFormat::Rgba8);
  // Checked before the cloud is loaded, so the single error counted later must be the cloud's.
  EXPECT_TRUE(log.errors.empty());

  Sprite* cloud = Resources::Load<Sprite>("SixteenBit/Cloud");
  ASSERT_NE(cloud, nullptr) << "the picture loads all the same";
  EXPECT_EQ(cloud->GetTexture()->RequestedGpuFormat(), TextureFormat::Rgba8);
  ASSERT_EQ(log.errors.size(), 1u);
  // The message must name the settings file to edit as well as the reason, not just report a
  // failure.
  EXPECT_NE(log.errors[0].find("SixteenBit/Cloud.sprite.json"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[0].find("alpha channel"), std::string::npos) << log.errors[0];
}

}  // namespace
}  // namespace engine::test
