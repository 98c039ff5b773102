// Sprites: made in code, loaded by resource path with and without their settings file, faults in
// the settings named, and the sprite renderer's quad (size, pivot, flips) and its scene fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneRenderSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"

namespace engine::test {
namespace {

// Small pictures, some built in memory and some written as PNG files under a temporary content
// root, are turned into sprites, and the results are compared with numbers worked out by hand. The
// first tests check the sprite alone, then its loading, then the renderer that turns it into a
// quad, and last a scene document that sets the renderer up. GoogleTest makes a new fixture for
// each test, so each one starts with its own Engine. The sprites made in code hold a plain pointer
// to a local texture, which is declared first and so outlives them.
class Sprites : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(Sprites, MadeInCodeTheyKnowTheirSizeInWorldUnitsAndTheirTextureRectangle) {
  Texture texture(200, 100);
  // With no rectangle, pivot or scale given, the sprite takes the whole picture: 200 / 100 by 100
  // / 100 is 2 x 1 units. The bounds start at (-1, -0.5) because the default pivot is the centre.
  auto whole = Sprite::Create(&texture);
  EXPECT_EQ(whole->GetRect(), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(whole->Size(), (Vector2{2, 1})) << "100 pixels a unit by default";
  EXPECT_EQ(whole->LocalBounds(), (Rect{-1, -0.5f, 2, 1}));
  // 100 x 50 pixels at 50 a unit is again 2 x 1. The pivot is a fraction of the rectangle, so {0,
  // 1} is pixel (0, 50), the top left corner, and the bounds hang below the origin. The texture
  // rectangle divides by the picture's size: 50 / 200, 25 / 100, 100 / 200, 50 / 100.
  auto part = Sprite::Create(&texture, {50, 25, 100, 50}, {0, 1}, 50);
  EXPECT_EQ(part->Size(), (Vector2{2, 1}));
  EXPECT_EQ(part->PivotPixels(), (Vector2{0, 50}));
  EXPECT_EQ(part->LocalBounds(), (Rect{0, -1, 2, 1}));
  EXPECT_EQ(part->TextureRect(), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
  EXPECT_THROW(Sprite::Create(&texture, {150, 0, 100, 10}), std::invalid_argument) << "outside the texture";
  EXPECT_THROW(Sprite::Create(nullptr), std::invalid_argument);
  EXPECT_THROW(Sprite::Create(&texture, {}, {0.5f, 0.5f}, 0), std::invalid_argument);
}

TEST_F(Sprites, LoadedByPathTheyShareThePictureAndReadTheirSettings) {
  TempContentRoot content;
  content.WritePng("Art/Plain", Image(64, 32, {10, 20, 30, 255}));
  content.WritePng("Art/Tiles", Image(64, 64, {10, 20, 30, 255}));
  // The settings file has the picture's path plus ".sprite.json". Its rectangle is the left half
  // of the picture, and 32 x 64 pixels at 32 a unit give the 1 x 2 size expected below.
  content.Write("Art/Tiles.sprite.json",
                R"({"pixelsPerUnit": 32, "pivot": [0, 0], "rect": [0, 0, 32, 64], "wrapMode": "repeat", "filterMode": "point"})");
  Sprite* plain = Resources::Load<Sprite>("Art/Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Name(), "Plain");
  EXPECT_EQ(plain->Size(), (Vector2{0.64f, 0.32f}));
  EXPECT_EQ(plain->Pivot(), (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(plain->GetTexture(), Resources::Load<Texture>("Art/Plain")) << "one picture for both";
  // Pointers are compared, so a second load must return the same sprite and not an equal one.
  EXPECT_EQ(Resources::Load<Sprite>("Art/Plain"), plain);

  Sprite* tiles = Resources::Load<Sprite>("Art/Tiles");
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->Size(), (Vector2{1, 2}));
  EXPECT_EQ(tiles->Pivot(), (Vector2{0, 0}));
  EXPECT_EQ(tiles->GetRect(), (Rect{0, 0, 32, 64}));
  // Wrap and filter modes come from the sprite's settings but are kept on the texture, so they
  // affect whatever else draws that texture.
  EXPECT_EQ(tiles->GetTexture()->GetWrapMode(), WrapMode::Repeat);
  EXPECT_EQ(tiles->GetTexture()->GetFilterMode(), FilterMode::Point);

  // A path with no picture gives null, while a faulty settings file throws, as the next test
  // shows.
  EXPECT_EQ(Resources::Load<Sprite>("Art/Missing"), nullptr);
  EXPECT_NE(Resources::Load<Sprite>("Logo/logo"), nullptr) << "the game's rasterised art";
}

TEST_F(Sprites, AFaultySettingsFileNamesTheFileAndTheSetting) {
  TempContentRoot content;
  // `member` must equal the error's path exactly; `message` need only occur somewhere in its text.
  struct Case {
    const char* settings;
    const char* member;
    const char* message;
  };
  const Case cases[] = {
      {R"({"pixelsPerUnit": 0})", "pixelsPerUnit", "must be positive"},
      {R"({"rect": [0, 0, 128, 16]})", "rect", "outside the 64x32 picture"},
      {R"({"wrapMode": "mirror"})", "wrapMode", "expected \"repeat\" or \"clamp\""},
      {R"({"colorDepth": 24})", "colorDepth", "expected 16 or 32"},
      {R"({"pivot": 1})", "pivot", "expected an array"},
      {R"({"size": 3})", "size", "unknown sprite setting"},
      {R"({"pixelsPerUnit": )", "", "malformed JSON"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Loaded sprites are shared by path, so every row gets a fresh path and cannot be answered
    // with an earlier row's result.
    const std::string path = "Bad/Art" + std::to_string(n++);
    content.WritePng(path, Image(64, 32, {1, 2, 3, 255}));
    content.Write(path + ".sprite.json", c.settings);
    try {
      Resources::Load<Sprite>(path);
      // Reached only if the load returned normally. It records the failure without leaving the
      // test, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const SceneFileError& e) {
      EXPECT_NE(e.File().find(path + ".sprite.json"), std::string::npos) << e.what();
      EXPECT_EQ(e.Path(), c.member);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(Sprites, TheRendererPlacesThePivotAtTheOriginAndFlipsAboutIt) {
  Texture texture(100, 100);
  auto sprite = Sprite::Create(&texture, {}, {0.25f, 0}, 100);  // 1 x 1 unit, pivot at bottom, a quarter in
  SceneObject* o = SceneObject::Create("S");
  o->GetTransform().SetPosition({2, 3, 0});
  o->GetTransform().SetLocalScale({2, 1, 1});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite.get());
  r->SetColor(Color(1, 0, 0, 0.5f));
  struct Case {
    bool flipX, flipY;
    Rect bounds;
    Rect uv;
  };
  // The pivot sits at (2, 3). Scaling makes the sprite 2 wide, with a quarter of that, 0.5, left
  // of the pivot, so x starts at 1.5. Flipped in x, 1.5 lies to the left and x starts at 0.5.
  // Flipped in y, the sprite hangs below its bottom pivot, from 2 to 3. A flip leaves the bounds'
  // size positive and instead starts the uv at 1 with a negative extent.
  const Case cases[] = {
      {false, false, {1.5f, 3, 2, 1}, {0, 0, 1, 1}},
      {true, false, {0.5f, 3, 2, 1}, {1, 0, -1, 1}},
      {false, true, {1.5f, 2, 2, 1}, {0, 1, 1, -1}},
  };
  for (const Case& c : cases) {
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    EXPECT_EQ(r->WorldBounds(), c.bounds) << c.flipX << c.flipY;
    Quad q = r->MakeQuad();
    EXPECT_EQ(q.uv, c.uv);
    EXPECT_EQ(q.texture, &texture);
    EXPECT_EQ(q.color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(q.material, r->SharedMaterial());
  }
  // Called for its effect: from here on the renderer has a material of its own. It has to follow
  // the loop, whose quads are expected to carry the shared one.
  r->GetMaterial();
  EXPECT_EQ(r->MakeQuad().material, r->GetMaterial()) << "its own material once it has one";
  r->SetSprite(nullptr);
  EXPECT_EQ(r->WorldBounds(), Rect{});
}

TEST_F(Sprites, SceneFilesGiveTheRendererItsSpriteColourFlipsAndLayer) {
  auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Logo", "components": [{"type": "SpriteRenderer",
      "sprite": "Logo/logo", "color": [1, 1, 1, 0.25], "flipX": true, "sortingLayerName": "Middle", "sortingOrder": 3}]}]})");
  auto roots = SceneReader::BuildScene(doc, "test.json", engine.Scenes().CreateScene("T"));
  auto* r = roots.at(0)->GetComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  // The reader must resolve the path to the very sprite that Resources hands out, not to a second
  // copy.
  EXPECT_EQ(r->GetSprite(), Resources::Load<Sprite>("Logo/logo"));
  EXPECT_FLOAT_EQ(r->GetColor().a, 0.25f);
  EXPECT_TRUE(r->FlipX());
  EXPECT_EQ(r->SortingLayerName(), "Middle");
  EXPECT_EQ(r->SortingOrder(), 3);
  // Only the sprite path changes, so the error can come from nothing else. Here a missing picture
  // is an error, where Resources::Load would return null.
  doc["objects"][0]["components"][0]["sprite"] = "Logo/none";
  EXPECT_THROW(SceneReader::BuildScene(doc, "test.json", engine.Scenes().CreateScene("U")), SceneFileError);
}

}  // namespace
}  // namespace engine::test
