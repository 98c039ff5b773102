// Pictures needed at once decode together on worker threads, each once, to the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneRenderSupport.h"
#include "engine/core/Resources.h"
#include "engine/render/TextureDecoding.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

// A picture that differs from picture `seed + 1`, with a transparent corner for the bleeding.
Image Picture(int seed, int width = 96, int height = 80) {
  Image image(width, height);
  // The casts wrap each channel at 256, and the seed shifts red, green and blue by different
  // steps. Alpha is 0 only where x and y are both below 10, so a pixel such as (50, 50) is opaque
  // in every picture.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.At(x, y) = {static_cast<uint8_t>(x * 3 + seed * 40), static_cast<uint8_t>(y * 2 + seed),
                        static_cast<uint8_t>((x ^ y) + seed * 7), static_cast<uint8_t>(x < 10 && y < 10 ? 0 : 255)};
  return image;
}

// Each test gets its own folder, which lives as long as the fixture, so textures can read their
// files again late in a test.
class TextureDecodingTest : public ::testing::Test {
 protected:
  // The path at index i belongs to the picture made with seed i, and its name ends in that number.
  std::vector<std::filesystem::path> WritePictures(int count) {
    std::vector<std::filesystem::path> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(folder.Path() / ("picture" + std::to_string(i) + ".png"));
      Picture(i).SavePng(paths.back());
    }
    return paths;
  }
  testing_support::TempFolder folder;
};

TEST_F(TextureDecodingTest, TogetherGivesThePixelsOfOneByOneAndDecodesEachOnce) {
  const auto paths = WritePictures(6);
  // Two separate textures are made for each file. Those in `alone` are never passed to
  // DecodeTogether, so they decode singly when their pixels are asked for and serve as the
  // reference.
  std::vector<std::unique_ptr<Texture>> together, alone;
  std::vector<Texture*> list;
  for (const auto& path : paths) {
    together.push_back(Texture::Load(path));
    alone.push_back(Texture::Load(path));
    list.push_back(together.back().get());
  }
  // The list now has seven entries for six textures, and the count returned must still be six.
  list.push_back(together[2].get());  // listed twice
  EXPECT_EQ(DecodeTogether(list), paths.size());

  NullGpuDevice device;
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_FALSE(together[i]->CpuCopyReleased()) << paths[i];
    together[i]->GpuTextureFor(device);  // the draw finds the pixels there
    EXPECT_EQ(together[i]->GetPixels32(), alone[i]->GetPixels32()) << paths[i];
    EXPECT_EQ(together[i]->FileReads(), 2) << "once together; once more to be read after the upload let go";
  }
  EXPECT_EQ(DecodeTogether(list), 0u) << "nothing waits any more";
}

TEST_F(TextureDecodingTest, ADamagedPictureAmongOthersIsLoggedOnceAndTheOthersDecode) {
  const auto paths = WritePictures(3);
  // A PNG's signature and header chunk take 33 bytes, so 45 keep the picture's size readable but
  // cut off its data. The file is cut before Load, which must still succeed, so the fault appears
  // only on decoding.
  std::filesystem::resize_file(paths[1], 45);  // the header survives, the pixels do not
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<Texture*> list;
  for (const auto& path : paths) {
    textures.push_back(Texture::Load(path));
    list.push_back(textures.back().get());
  }
  testing_support::ErrorCatcher errors;
  DecodeTogether(list);
  // Stops the test unless there is exactly one error, because the next line indexes it.
  ASSERT_EQ(errors.errors.size(), 1u);
  EXPECT_NE(errors.errors[0].find("picture1.png"), std::string::npos) << errors.errors[0];
  // This pixel is opaque in the picture as written, so zero alpha can only come from the failed
  // decode.
  EXPECT_EQ(textures[1]->GetPixel(50, 50).a, 0.0f) << "it shows as transparent";
  for (size_t i : {0u, 2u}) EXPECT_EQ(textures[i]->GetPixels32(), Texture::Load(paths[i])->GetPixels32()) << paths[i];
  // Counted again after the reads above, so asking for the damaged picture's pixels must not log a
  // second error.
  EXPECT_EQ(errors.errors.size(), 1u) << "said once";
}

TEST_F(TextureDecodingTest, EachGroupIsHandedOverBeforeTheNextIsDecoded) {
  const auto paths = WritePictures(5);
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<Texture*> list;
  for (const auto& path : paths) {
    textures.push_back(Texture::Load(path));
    list.push_back(textures.back().get());
  }
  // Four bytes a pixel: 30720 bytes for one picture. The limit of twice that passed below splits
  // the five pictures into groups of two, two and one.
  const size_t pictureBytes = 96 * 80 * 4;
  NullGpuDevice device;
  std::vector<Texture*> handed;
  size_t mostInMemory = 0;
  // The callback counts the textures that hold pixels before it uploads its own. The first of a
  // pair sees two and the second sees one. If the upload were left out, the first group's pixels
  // would still be held when the next group arrived and the count would pass two.
  DecodeTogether(
      list,
      [&](Texture& t) {
        const size_t inMemory = static_cast<size_t>(std::count_if(
            list.begin(), list.end(), [](Texture* u) { return !u->CpuCopyReleased(); }));
        mostInMemory = std::max(mostInMemory, inMemory);
        handed.push_back(&t);
        t.GpuTextureFor(device);  // lets the pixels go
      },
      2 * pictureBytes);
  EXPECT_EQ(mostInMemory, 2u) << "two pictures to a group";
  // Both lists are sorted by address, so the order of handing over does not matter, but a picture
  // left out or handed over twice still makes them differ.
  std::sort(handed.begin(), handed.end());
  std::sort(list.begin(), list.end());
  EXPECT_EQ(handed, list) << "every picture handed over once";
  for (Texture* t : list) EXPECT_EQ(t->FileReads(), 1) << t->Name();
}

class FirstFrameDecoding : public SceneRenderTest {};

TEST_P(FirstFrameDecoding, TheFirstFrameDecodesItsPicturesTogetherOnceAndAtTheDetailShown) {
  ScreenSizeGuard guard;
  const IntSize size = IsGl() ? _window->DrawableSize() : IntSize{64, 64};
  Screen::SetSize(size.width, size.height);
  TempContentRoot content;
  const int side = Texture::kReducibleSize;
  ASSERT_LE(size.height, side) << "each picture shows at most a quarter of its detail";
  for (int i = 0; i < 3; ++i) content.WritePng("Decode/picture" + std::to_string(i), Picture(i, side, side));
  // 100 pixels per unit by default: each picture 2.56 units; the camera shows four of them
  // top to bottom, so each is a quarter of the window's height, at most a quarter of its detail.
  CameraAt({0, 0}, 4 * 2.56f);
  std::vector<Texture*> textures;
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = SceneObject::Create("Picture" + std::to_string(i));
    o->GetTransform().SetPosition({(i - 1) * 2.6f, 0, 0});
    Sprite* sprite = Resources::Load<Sprite>("Decode/picture" + std::to_string(i));
    ASSERT_NE(sprite, nullptr);
    o->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    textures.push_back(sprite->GetTexture());
  }
  SceneObject* hidden = SceneObject::Create("Hidden");
  content.WritePng("Decode/hidden", Picture(9, side, side));
  hidden->AddComponent<SpriteRenderer>()->SetSprite(Resources::Load<Sprite>("Decode/hidden"));
  hidden->SetActive(false);
  // Above the camera's view, as the sky for tall screens waits above a wide one.
  SceneObject* above = SceneObject::Create("Above");
  content.WritePng("Decode/above", Picture(8, side, side));
  above->AddComponent<SpriteRenderer>()->SetSprite(Resources::Load<Sprite>("Decode/above"));
  above->GetTransform().SetPosition({0, 4 * 2.56f, 0});
  Texture* abovePicture = Resources::Load<Sprite>("Decode/above")->GetTexture();

  System().Render();
  for (Texture* t : textures) {
    EXPECT_EQ(t->FileReads(), 1) << t->Name();
    EXPECT_TRUE(t->HasGpuCopy()) << t->Name();
    EXPECT_TRUE(t->CpuCopyReleased()) << t->Name() << ": drawn only, so the pixels go after the upload";
    EXPECT_EQ(t->DetailScale(), 0.25f) << t->Name();
  }
  EXPECT_EQ(Resources::Load<Sprite>("Decode/hidden")->GetTexture()->FileReads(), 0) << "not drawn, not decoded";
  EXPECT_EQ(abovePicture->FileReads(), 0) << "outside the view: not decoded";
  EXPECT_FALSE(abovePicture->HasGpuCopy()) << "outside the view: not drawn, so not on the GPU";
  above->GetTransform().SetPosition({0, 0, 0});
  System().Render();
  EXPECT_TRUE(abovePicture->HasGpuCopy()) << "drawn as soon as it comes into view";
  if (IsGl()) {
    const Image frame = System().Quads().ReadPixels(RectInt{0, 0, size.width, size.height});
    EXPECT_NE(frame.At(size.width / 2, size.height / 2), (Color32{0, 0, 0, 255})) << "the middle picture shows";
  }
}

// TEST_P bodies run only when instantiated; this runs the suite once for each backend in the list.
INSTANTIATE_TEST_SUITE_P(All, FirstFrameDecoding, PLUMWICK_ALL_BACKENDS);

}  // namespace
}  // namespace engine::test
