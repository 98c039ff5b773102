// A picture loaded from a file keeps its pixels in the file until something draws or reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/NullGpuDevice.h"
#include "tests/engine/services/TempFolder.h"

namespace engine {
namespace {

// Checks that loading a texture from a PNG reads just its size, and that the pixels are decoded
// when a draw or a read first needs them. Write saves a patterned picture into the fixture's
// temporary folder, and the tests load it from there. Errors in the header therefore show at Load,
// errors in the pixel data only later.
class PictureDecoding : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        image.At(x, y) = {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y), 255};
    const auto path = folder.Path() / name;
    image.SavePng(path);
    return path;
  }
  testing_support::TempFolder folder;
};

TEST_F(PictureDecoding, OnlyTheSizeIsReadUntilTheFirstDrawOrRead) {
  const auto path = Write("late.png", 30, 20);
  auto drawn = Texture::Load(path);
  EXPECT_EQ(drawn->Width(), 30);
  EXPECT_EQ(drawn->Height(), 20);
  EXPECT_TRUE(drawn->CpuCopyReleased()) << "no pixels in memory before anything needs them";
  // A second texture of the same file, so that reading and drawing are each tried on one that has
  // not been decoded.
  auto read = Texture::Load(path);
  // The pattern in Write gives 3 * 7 = 21, 2 * 5 = 10 and 3 ^ 2 = 1.
  EXPECT_EQ(read->GetPixel(3, 2), (Color32{21, 10, 1, 255}).ToColor());
  EXPECT_FALSE(read->CpuCopyReleased());

  NullGpuDevice device;
  drawn->GpuTextureFor(device);
  EXPECT_TRUE(drawn->HasGpuCopy());
  EXPECT_TRUE(drawn->CpuCopyReleased()) << "drawn only: the copy goes again after the upload";
  // The drawn texture has to supply its pixels again although its copy in memory is gone.
  EXPECT_EQ(drawn->GetPixels32(), read->GetPixels32());
}

TEST_F(PictureDecoding, AFileDamagedAfterItsHeaderIsLoggedAndDrawsTransparent) {
  const auto path = Write("damaged.png", 16, 16);
  // The signature takes 8 bytes and the header chunk 25, which leaves 12 bytes of what follows.
  std::filesystem::resize_file(path, 45);  // the signature, the header chunk and a cut-off data chunk
  auto texture = Texture::Load(path);
  ASSERT_EQ(texture->Width(), 16);
  // Created after Load, so it catches what the draw and the read report.
  testing_support::ErrorCatcher errors;
  NullGpuDevice device;
  EXPECT_NO_THROW(texture->GpuTextureFor(device));
  ASSERT_EQ(errors.errors.size(), 1u);
  EXPECT_NE(errors.errors[0].find("damaged.png"), std::string::npos) << errors.errors[0];
  EXPECT_EQ(texture->GetPixel(5, 5).a, 0.0f);
  EXPECT_EQ(errors.errors.size(), 1u) << "said once";

  const auto notPng = folder.Path() / "text.png";
  // These 50 bytes exceed the 33 of a signature and header, so the content is what fails, not the
  // length.
  testing_support::WriteFile(notPng, "not a picture at all, but long enough for a header");
  EXPECT_THROW(Texture::Load(notPng), ImageError) << "a file that is no picture fails at once";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A picture of a scene that cannot be read (no PNG, or more pixels than any screen needs) is named
// and drawn as a transparent stand-in: the scene goes on.
TEST(PictureFallback, APictureThatCannotBeReadDrawsTransparentAndNamesItself) {
  testing_support::TempFolder folder;
  Engine engine;  // first: the content folder set below is this engine's and goes with it
  Application::SetContentRoots({folder.Path()});
  std::filesystem::create_directories(folder.Path() / "resources" / "Fallback");
  testing_support::WriteFile(folder.Path() / "resources" / "Fallback" / "words.png", "a text, no picture");
  testing_support::WriteFile(folder.Path() / "resources" / "Fallback" / "words.sprite.json", R"({"rect":[0,0,64,64]})");
  {
    testing_support::ErrorCatcher log;
    Sprite* sprite = Resources::Load<Sprite>("Fallback/words");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_TRUE(sprite->GetTexture()->IsStandIn());
    EXPECT_EQ(sprite->GetTexture()->GetPixel(0, 0).a, 0.0f);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("words.png: not a PNG file; it shows as transparent"), std::string::npos) << log.errors[0];
  }
}

}  // namespace
}  // namespace engine
