// The GL device sets only the state a draw changes (program, blend, each unit's texture, the
// vertex array, uniform values). Each case runs a sequence of device calls twice, once as is and
// once with the device told before every call that the GL state is unknown (so that it sets all
// of it, as a device without that memory would), and the pixels must match each other and the
// colours the sequence should give. Shaders alike in all that GL sees share one program.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/platform/Gl.h"
#include "engine/render/shaders/BuiltinShaders.h"

namespace engine::test {
namespace {

constexpr int kSize = 8;  // the target, 8 x 8 pixels: four cells 2 pixels wide
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kYellow{255, 255, 0, 255};
constexpr Color32 kCyan{0, 255, 255, 255};

// A second program that multiplies two pictures, on units 0 and 1, and replaces what is drawn: a
// draw after a sprite draw changes program, blend and the units in use.
ShaderProgramDesc SecondUnitShader() {
  ShaderProgramDesc d = SpritesDefaultShader();
  d.name = "Test/SecondUnit";
  d.fragmentSource = std::string(kQuadFragmentHeader) + R"glsl(
uniform sampler2D _Under;
uniform vec4 _Under_ST;
uniform sampler2D _Picture;
uniform vec4 _Picture_ST;
uniform vec4 _Tint;
void main() {
  fragColor = texture(_Under, vTexCoord) * texture(_Picture, vTexCoord) * _Tint;
}
)glsl";
  d.properties = {TextureProperty("_Under"), TextureProperty("_Picture"), ColorProperty("_Tint", Color::White())};
  d.blend = BlendMode::Opaque;
  return d;
}

class GlStateTest : public GlTest {
 protected:
  // What a case can do, on whichever device state the run keeps.
  struct Steps {
    GlStateTest& test;
    bool forget;  // tell the device before every call that the GL state is unknown
    GpuProgram sprite, second;
    GpuRenderTarget target;

    GpuDevice& D() {
      if (forget) test.Device().ForgetGlState();
      return test.Device();
    }
    GpuTexture Picture(Color32 color) {
      const GpuTexture t = D().CreateTexture(2, 2, SamplerState{FilterMode::Point});
      const std::vector<Color32> pixels(4, color);
      D().UpdateTexture(t, {0, 0, 2, 2}, pixels.data(), 2);
      return t;
    }
    void OtherCodeDrew() { test.Device().ForgetGlState(); }
    void Bind(GpuRenderTarget to) { D().BindTarget(to, {0, 0, kSize, kSize}); }
    // Cell 0..3 of the bound target, drawn with `program`.
    void Draw(GpuProgram program, int cell, std::vector<ShaderValue> values) {
      const float x0 = -kSize / 2.0f + 2.0f * cell, x1 = x0 + 2, y0 = -kSize / 2.0f, y1 = kSize / 2.0f;
      const QuadVertex v[4] = {{x0, y0, 0, 0, 0, 0, 0, 255, 255, 255, 255},
                               {x1, y0, 0, 1, 0, 1, 0, 255, 255, 255, 255},
                               {x1, y1, 0, 1, 1, 1, 1, 255, 255, 255, 255},
                               {x0, y1, 0, 0, 1, 0, 1, 255, 255, 255, 255}};
      D().UploadQuads(v, 1);
      D().DrawQuads(program, GpuTest::PixelCamera(kSize), values.data(), 0, 1);
    }
    void DrawSprite(int cell, GpuTexture picture, Color tint) {
      Draw(sprite, cell, {{{1, 1, 0, 0}, picture}, {{tint.r, tint.g, tint.b, tint.a}, {}}});
    }
    void DrawSecond(int cell, GpuTexture under, GpuTexture picture, Color tint) {
      Draw(second, cell, {{{1, 1, 0, 0}, under}, {{1, 1, 0, 0}, picture}, {{tint.r, tint.g, tint.b, tint.a}, {}}});
    }
  };
  struct Case {
    const char* what;
    std::function<void(Steps&)> run;
    std::vector<Color32> cells;  // the colour of each cell of the target afterwards
  };

  // Runs `c` on a fresh target and program pair; returns the target's pixels.
  Image Run(const Case& c, bool forget) {
    Steps s{*this, forget, {}, {}, {}};
    s.sprite = Device().CreateProgram(SpritesDefaultShader());
    s.second = Device().CreateProgram(SecondUnitShader());
    s.target = Device().CreateRenderTarget(kSize, kSize, SamplerState{FilterMode::Point});
    s.Bind(s.target);
    s.D().Clear(Color(0, 0, 0, 1));
    c.run(s);
    Image pixels = Device().ReadPixels(s.target, {0, 0, kSize, kSize});
    Device().DestroyRenderTarget(s.target);
    Device().DestroyProgram(s.sprite);
    Device().DestroyProgram(s.second);
    return pixels;
  }
};

TEST_P(GlStateTest, DrawsTheSamePixelsAsADeviceThatSetsAllStateEachCall) {
  const Color white = Color::White();
  const Case cases[] = {
      {"programs alternate, each keeping its own uniform values",
       [&](Steps& s) {
         const GpuTexture w = s.Picture({255, 255, 255, 255}), g = s.Picture(kGreen);
         s.DrawSprite(0, {}, Color(1, 0, 0, 1));
         s.DrawSecond(1, w, g, white);
         s.DrawSprite(2, {}, Color(1, 0, 0, 1));  // the sprite program's colour is still red
         s.DrawSecond(3, w, g, Color(0, 0, 1, 1));  // a changed tint: blue on green is black
       },
       {kRed, kGreen, kRed, {0, 0, 0, 255}}},
      {"the same texture on unit 0 for one program and on unit 1 for the other",
       [&](Steps& s) {
         const GpuTexture w = s.Picture({255, 255, 255, 255}), y = s.Picture(kYellow), c = s.Picture(kCyan);
         s.DrawSprite(0, y, white);
         s.DrawSecond(1, y, c, white);  // yellow times cyan
         s.DrawSecond(2, c, w, white);
         s.DrawSprite(3, c, white);
       },
       {kYellow, kGreen, kCyan, kCyan}},
      {"targets switched, one drawn into between draws that sample it",
       [&](Steps& s) {
         const GpuRenderTarget other = s.D().CreateRenderTarget(kSize, kSize, SamplerState{FilterMode::Point});
         const GpuTexture picture = s.D().RenderTargetTexture(other);
         s.Bind(other);
         s.D().Clear(Color(0, 1, 0, 1));
         s.Bind(s.target);
         s.DrawSprite(0, picture, white);
         s.Bind(other);
         for (int cell = 0; cell < 4; ++cell) s.DrawSprite(cell, {}, Color(0, 0, 1, 1));
         s.Bind(s.target);
         s.DrawSprite(1, picture, white);
         s.DrawSprite(2, {}, Color(1, 0, 0, 1));
         s.D().DestroyRenderTarget(other);
       },
       {kGreen, kBlue, kRed, {0, 0, 0, 255}}},
      {"a texture deleted after it was drawn and another made, which may get its GL name",
       [&](Steps& s) {
         const GpuTexture r = s.Picture(kRed);
         s.DrawSprite(0, r, white);
         s.DrawSecond(1, r, r, white);
         s.D().DestroyTexture(r);
         const GpuTexture g = s.Picture(kGreen), b = s.Picture(kBlue);
         s.DrawSprite(2, b, white);
         s.DrawSprite(3, g, white);
       },
       {kRed, kRed, kBlue, kGreen}},
      {"a texture written while the unit of another program's picture is active",
       [&](Steps& s) {
         const GpuTexture b = s.Picture(kBlue), y = s.Picture(kYellow), w = s.Picture({255, 255, 255, 255});
         s.DrawSecond(0, w, b, white);  // leaves unit 1 active
         const GpuTexture r = s.Picture(kRed);
         s.DrawSecond(1, w, b, white);
         s.DrawSprite(2, y, white);
         s.DrawSprite(3, r, white);
       },
       {kBlue, kBlue, kYellow, kRed}},
      {"other code drawing on GL in between (the GUI's renderer)",
       [&](Steps& s) {
         const GpuTexture b = s.Picture(kBlue), w = s.Picture({255, 255, 255, 255});
         s.DrawSecond(0, w, b, white);
         s.DrawSprite(1, b, white);  // leaves blending on
         // What a GUI renderer leaves changed when it does not put it back.
         GLuint other = 0;
         glGenTextures(1, &other);
         for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
           glActiveTexture(unit);
           glBindTexture(GL_TEXTURE_2D, other);
         }
         glUseProgram(0);
         glBindVertexArray(0);
         glDisable(GL_BLEND);
         s.OtherCodeDrew();
         s.DrawSprite(2, b, Color(1, 1, 1, 0.5f));  // blended again: half blue on black
         s.DrawSecond(3, w, b, white);
         glDeleteTextures(1, &other);
       },
       {kBlue, kBlue, {0, 0, 128, 255}, kBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Image kept = Run(c, false);
    const Image reference = Run(c, true);
    EXPECT_EQ(kept.Pixels(), reference.Pixels());
    for (int cell = 0; cell < 4; ++cell) {
      EXPECT_TRUE(PixelNear(kept, 2 * cell, 0, c.cells[cell])) << "cell " << cell;
      EXPECT_TRUE(PixelNear(kept, 2 * cell + 1, kSize - 1, c.cells[cell])) << "cell " << cell;
    }
  }
}

TEST_P(GlStateTest, ShadersOfTheSameSourcesShareOneProgramUntilTheLastOfThemGoes) {
  ShaderProgramDesc opaque = SpritesDefaultShader();
  opaque.blend = BlendMode::Opaque;
  ShaderProgramDesc renamedProperty = SpritesDefaultShader();
  renamedProperty.properties[1].name = "_Tint";
  const GpuProgram sprite = Device().CreateProgram(SpritesDefaultShader());
  const GpuProgram ui = Device().CreateProgram(UiDefaultShader());
  const GpuProgram text = Device().CreateProgram(UiTextShader());
  EXPECT_EQ(ui, sprite);
  EXPECT_EQ(text, sprite);
  const GpuProgram others[] = {Device().CreateProgram(opaque), Device().CreateProgram(renamedProperty),
                               Device().CreateProgram(SecondUnitShader())};
  for (const GpuProgram& other : others) EXPECT_NE(other, sprite);

  Steps s{*this, false, sprite, {}, Device().CreateRenderTarget(kSize, kSize, SamplerState{FilterMode::Point})};
  s.Bind(s.target);
  s.D().Clear(Color(0, 0, 0, 1));
  Device().DestroyProgram(sprite);
  Device().DestroyProgram(ui);
  s.DrawSprite(0, {}, Color(1, 0, 0, 1));  // the text shader still holds it
  Device().DestroyProgram(text);
  EXPECT_THROW(s.DrawSprite(1, {}, Color(0, 1, 0, 1)), GpuError);
  s.sprite = Device().CreateProgram(UiDefaultShader());  // made again after the last one went
  s.DrawSprite(2, {}, Color(0, 0, 1, 1));
  const Image pixels = Device().ReadPixels(s.target, {0, 0, kSize, kSize});
  EXPECT_TRUE(PixelNear(pixels, 0, 0, kRed));
  EXPECT_TRUE(PixelNear(pixels, 2, 0, {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(pixels, 4, 0, kBlue));
  Device().DestroyProgram(s.sprite);
  for (const GpuProgram& other : others) Device().DestroyProgram(other);
  Device().DestroyRenderTarget(s.target);
}

// The device that holds a frame's drawing back learns each program's properties when it is made:
// while one of two alike descriptions is still held, drawing with the shared program keeps them.
TEST_P(GlStateTest, HeldDrawingWithASharedProgramKeepsItsPropertiesWhenAnAlikeOneGoes) {
  DeferredGpuDevice held(Device());
  const GpuProgram sprite = held.CreateProgram(SpritesDefaultShader());
  const GpuProgram ui = held.CreateProgram(UiDefaultShader());
  ASSERT_EQ(ui, sprite);
  held.DestroyProgram(ui);
  const GpuRenderTarget target = Device().CreateRenderTarget(kSize, kSize, SamplerState{FilterMode::Point});
  held.BindTarget(target, {0, 0, kSize, kSize});
  held.Clear(Color(0, 0, 0, 1));
  const QuadVertex v[4] = {{-4, -4, 0, 0, 0, 0, 0, 255, 255, 255, 255}, {4, -4, 0, 1, 0, 1, 0, 255, 255, 255, 255},
                           {4, 4, 0, 1, 1, 1, 1, 255, 255, 255, 255}, {-4, 4, 0, 0, 1, 0, 1, 255, 255, 255, 255}};
  held.UploadQuads(v, 1);
  const ShaderValue red[] = {{{1, 1, 0, 0}, {}}, {{1, 0, 0, 1}, {}}};
  held.DrawQuads(sprite, PixelCamera(kSize), red, 0, 1);
  held.Submit();
  EXPECT_TRUE(PixelNear(Device().ReadPixels(target, {0, 0, kSize, kSize}), 0, 0, kRed));
  held.DestroyProgram(sprite);
  Device().DestroyRenderTarget(target);
}

INSTANTIATE_TEST_SUITE_P(Gl, GlStateTest, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
