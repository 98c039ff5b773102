// The puzzle piece shaders and the dirt shader, drawn on the GPU and read back pixel by pixel.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

constexpr Color32 kClear{0, 0, 0, 0};

// A 4x4 picture in which every pixel has its own colour: red = 40 + 60x, green = 40 + 60y.
std::unique_ptr<Texture> Picture4x4() {
  auto t = std::make_unique<Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color32{uint8_t(40 + 60 * x), uint8_t(40 + 60 * y), 200, 255}.ToColor());
  t->SetFilterMode(FilterMode::Point);
  return t;
}

std::unique_ptr<Texture> MaskFromAlpha(const std::vector<uint8_t>& alphaRowsFromBottom, int size) {
  auto t = std::make_unique<Texture>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, Color32{255, 255, 255, alphaRowsFromBottom[y * size + x]}.ToColor());
  t->SetFilterMode(FilterMode::Point);
  return t;
}

class MaskShaderTest : public GlTest {
 protected:
  // Draws one quad covering a size x size render texture (cleared transparent) and reads it back.
  Image DrawFullQuad(const Material& material, int size = 4) {
    RenderTexture target(size, size);
    Renderer().Begin(&target);
    Renderer().Clear(Color::Clear());
    Renderer().SetViewProjection(PixelCamera(size));
    Quad q = FullView(size);
    q.material = &material;
    Renderer().Submit(q);
    Renderer().End();
    return Renderer().ReadPixels(target);
  }
};

TEST_P(MaskShaderTest, ShowsTheWindowOfThePictureGivenByOffsetFromTheTopLeftAndScale) {
  auto picture = Picture4x4();
  Material m("Custom/MaskShader");
  m.SetTexture("_MainTex", picture.get());
  struct Case {
    Vector2 offset, scale;
    int firstX, firstY;  // picture pixel shown by the bottom-left output pixel
    int step;            // picture pixels per output pixel, times two
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, 0, 0, 2},        // the whole picture, pixel for pixel
      {{0.5f, 0}, {0.5f, 0.5f}, 2, 2, 1},  // the top-right quarter: offset y counts from the top
      {{0, 0.5f}, {0.5f, 0.5f}, 0, 0, 1},  // the bottom-left quarter
      {{0.25f, 0.25f}, {0.5f, 0.5f}, 1, 1, 1},  // the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " scale " << c.scale);
    m.SetTextureOffset("_MainTex", c.offset);
    m.SetTextureScale("_MainTex", c.scale);
    Image out = DrawFullQuad(m);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        int px = c.firstX + x * c.step / 2, py = c.firstY + y * c.step / 2;
        EXPECT_TRUE(PixelNear(out, x, y, picture->GetImage().At(px, py)));
      }
  }
}

TEST_P(MaskShaderTest, MaskAlphaCutsThePieceAndIsSampledOverTheWholeQuad) {
  auto picture = Picture4x4();
  // Offset and scale of the picture do not move the mask.
  auto mask = MaskFromAlpha({0, 255, 255, 0,  //
                             255, 255, 255, 255,  //
                             255, 128, 255, 255,  //
                             0, 255, 255, 0},
                            4);
  Material m("Custom/MaskShader");
  m.SetTexture("_MainTex", picture.get());
  m.SetTextureOffset("_MainTex", {0.5f, 0});
  m.SetTextureScale("_MainTex", {0.5f, 0.5f});
  m.SetTexture("_MaskTex", mask.get());
  Image out = DrawFullQuad(m);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      Color32 source = picture->GetImage().At(2 + x / 2, 2 + y / 2);
      uint8_t a = mask->GetImage().At(x, y).a;
      // Straight alpha over a transparent target: colour × alpha, alpha.
      Color32 expected{uint8_t(source.r * a / 255), uint8_t(source.g * a / 255), uint8_t(source.b * a / 255), a};
      EXPECT_TRUE(PixelNear(out, x, y, expected, 3)) << "mask alpha " << int(a);
    }
}

TEST_P(MaskShaderTest, PieceShowsThePartOfTheFrozenPictureAtItsPlace) {
  // The board's arithmetic: the level is rendered once into a screen-sized texture; a piece whose
  // outline is w x h world units and whose place is centred at s gets
  //   offset = ((s.x − w/2 − (c.x − hw)) / 2hw, (c.y + hh − (s.y + h/2)) / 2hh),
  //   scale  = (w / 2hw, h / 2hh).
  // Drawn at its place, the piece must look exactly like the frozen picture there.
  constexpr int kSize = 8;  // the view is 8 x 8 world units on 8 x 8 pixels
  auto scene = std::make_unique<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) scene->SetPixel(x, y, Color32{uint8_t(20 + 30 * x), uint8_t(20 + 30 * y), 90, 255}.ToColor());
  scene->SetFilterMode(FilterMode::Point);

  RenderTexture frozen(kSize, kSize);
  frozen.SetFilterMode(FilterMode::Point);
  Renderer().Begin(&frozen);
  Renderer().SetViewProjection(PixelCamera(kSize));
  Quad background = FullView(kSize);
  background.texture = scene.get();
  Renderer().Submit(background);
  Renderer().End();

  const float hw = 4, hh = 4, cx = 0, cy = 0;
  const Vector2 s{1, 2};
  const float w = 2, h = 2;
  Material piece("Custom/MaskShader");
  piece.SetTexture("_MainTex", &frozen);
  piece.SetTextureOffset("_MainTex", {(s.x - w / 2 - (cx - hw)) / (2 * hw), (cy + hh - (s.y + h / 2)) / (2 * hh)});
  piece.SetTextureScale("_MainTex", {w / (2 * hw), h / (2 * hh)});

  RenderTexture out(kSize, kSize);
  Renderer().Begin(&out);
  Renderer().Clear(Color::Clear());
  Quad q = Quad::FromRect({s.x - w / 2, s.y - h / 2, w, h});
  q.material = &piece;
  Renderer().Submit(q);
  Renderer().End();
  Image got = Renderer().ReadPixels(out);

  // World x 0..2 and y 1..3 are pixels 4..5 and 5..6.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool inside = x >= 4 && x < 6 && y >= 5 && y < 7;
      EXPECT_TRUE(PixelNear(got, x, y, inside ? scene->GetImage().At(x, y) : kClear));
    }
}

TEST_P(MaskShaderTest, ShadowFallsAtTheOffsetUnderThePieceWithTheShadowColour) {
  auto mask = MaskFromAlpha({0, 0, 0, 0,  //
                             0, 255, 255, 0,  //
                             0, 255, 255, 0,  //
                             0, 0, 0, 0},
                            4);
  Material m("Custom/MaskShadowShader");
  m.SetTexture("_MaskTex", mask.get());  // the picture is plain white
  m.SetVector("_ShadowOffset", {0.25f, -0.25f, 0, 0});  // one pixel right, one down
  m.SetColor("_ShadowColor", {0, 0, 0.5f, 0.5f});
  Image out = DrawFullQuad(m);
  const Color32 white{255, 255, 255, 255};
  const Color32 shadow{0, 0, 64, 128};
  const Color32 expected[4][4] = {
      // rows from the bottom
      {kClear, kClear, shadow, shadow},
      {kClear, white, white, shadow},
      {kClear, white, white, kClear},
      {kClear, kClear, kClear, kClear},
  };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelNear(out, x, y, expected[y][x], 3));
}

TEST_P(MaskShaderTest, ShadowVanishesWithZeroOffsetOrZeroAlphaAndMatchesThePlainMask) {
  auto picture = Picture4x4();
  auto mask = MaskFromAlpha({0, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 128, 0}, 4);
  Material plain("Custom/MaskShader");
  plain.SetTexture("_MainTex", picture.get());
  plain.SetTexture("_MaskTex", mask.get());
  const Image reference = DrawFullQuad(plain);

  Material shadowed(plain);
  shadowed.SetShader("Custom/MaskShadowShader");
  shadowed.SetColor("_ShadowColor", {0, 0, 0, 0.6f});
  shadowed.SetVector("_ShadowOffset", {0, 0, 0, 0});  // what the landing tween ends on
  const Image noOffset = DrawFullQuad(shadowed);
  shadowed.SetVector("_ShadowOffset", {0.25f, -0.25f, 0, 0});
  shadowed.SetColor("_ShadowColor", {0, 0, 0, 0});
  const Image noAlpha = DrawFullQuad(shadowed);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_TRUE(PixelNear(noAlpha, x, y, reference.At(x, y)));
      // Under a half-transparent piece pixel the shadow shows through; elsewhere it is hidden.
      if (mask->GetImage().At(x, y).a == 255 || mask->GetImage().At(x, y).a == 0) {
        EXPECT_TRUE(PixelNear(noOffset, x, y, reference.At(x, y)));
      }
    }
}

TEST_P(MaskShaderTest, DirtFadesWhereTheMaskIsPaintedAndWithTheColourAlpha) {
  auto dirt = std::make_unique<Texture>(4, 1, Color32{120, 80, 40, 255});
  // Mask alphas: fresh (0.1), half rubbed, clean (above 0.9), no alpha at all.
  auto mask = std::make_unique<Texture>(4, 1);
  const uint8_t alphas[4] = {26, 128, 240, 0};
  for (int x = 0; x < 4; ++x) mask->SetPixel(x, 0, Color32{0, 0, 0, alphas[x]}.ToColor());
  mask->SetFilterMode(FilterMode::Point);
  Material m("Custom/DirtShader");
  m.SetTexture("_MainTex", dirt.get());
  m.SetTexture("_MaskTex", mask.get());

  struct Case {
    float colourAlpha;
    uint8_t expectedAlpha[4];
  };
  // 0.5 lies 0.467 of the way from 0.15 to 0.9: smoothstep gives 0.450, so 55 % of the dirt stays.
  const Case cases[] = {{1.0f, {255, 140, 0, 255}}, {0.5f, {128, 70, 0, 128}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "_Color alpha " << c.colourAlpha);
    m.SetColor("_Color", {1, 1, 1, c.colourAlpha});
    RenderTexture target(4, 4);
    Renderer().Begin(&target);
    Renderer().Clear(Color::Clear());
    Renderer().SetViewProjection(PixelCamera(4));
    Quad q = FullView(4);
    q.material = &m;
    Renderer().Submit(q);
    Renderer().End();
    Image out = Renderer().ReadPixels(target);
    for (int x = 0; x < 4; ++x) {
      uint8_t a = c.expectedAlpha[x];
      Color32 expected{uint8_t(120 * a / 255), uint8_t(80 * a / 255), uint8_t(40 * a / 255), a};
      EXPECT_TRUE(PixelNear(out, x, 2, expected, 3)) << "mask alpha " << int(alphas[x]);
    }
  }
}

TEST_P(MaskShaderTest, DirtWithoutAMaskIsWhole) {
  Material m("Custom/DirtShader");
  m.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
  Image out = DrawFullQuad(m);
  EXPECT_TRUE(PixelNear(out, 1, 1, Color32{51, 102, 153, 255}));
}

INSTANTIATE_TEST_SUITE_P(Gl, MaskShaderTest, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test

// The game's shaders are registered from its own files, after the engine's built-in ones; a name
// can be taken once only.
namespace engine::test {
namespace {

TEST(ShaderRegistry, TheGamesShadersFollowTheBuiltInOnesAndANameIsTakenOnce) {
  const std::vector<std::string> names = Shader::Names();
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(names[0], "Sprites/Default");
  for (const char* name : {"Custom/MaskShader", "Custom/MaskShadowShader", "Custom/DirtShader"})
    EXPECT_TRUE(Shader::Find(name)) << name;
  ShaderProgramDesc again = Shader::Find("Custom/DirtShader")->Desc();
  EXPECT_THROW(Shader::Register(again), std::logic_error);
  EXPECT_EQ(Shader::Names(), names);
}

}  // namespace
}  // namespace engine::test
