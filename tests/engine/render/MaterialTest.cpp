// Materials without a GPU: named properties, shader defaults, shader switches, copies.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

TEST(ShaderTest, EveryShaderTheContentNamesIsBuiltIn) {
  for (const char* name : {"Sprites/Default", "UI/Default", "UI/Text", "Custom/MaskShader", "Custom/MaskShadowShader",
                           "Custom/DirtShader"}) {
    Ref<Shader> s = Shader::Find(name);
    // Must be fatal, because the next lines go through s, which is empty when the shader is not
    // found.
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->Name(), name);
    EXPECT_TRUE(s->FindProperty("_MainTex")) << name;
    EXPECT_TRUE(s->FindProperty("_Color")) << name;
  }
  EXPECT_FALSE(Shader::Find("Custom/NoSuchShader"));
  EXPECT_FALSE(Shader::Find("custom/maskshader"));  // names are exact
}

// Nothing is set on the material here, so each getter has to fall back to what the shader
// declares: white for _Color, half-transparent black for the shadow. A texture without a value
// reads as none, with offset 0 and scale 1, which show the whole picture.
TEST(MaterialTest, UnsetPropertiesReadTheShadersDefaults) {
  Material m("Custom/MaskShadowShader");
  EXPECT_EQ(m.GetColor("_Color"), Color::White());
  EXPECT_EQ(m.GetColor("_ShadowColor"), Color(0, 0, 0, 0.5f));
  EXPECT_EQ(m.GetVector("_ShadowOffset"), Vector4(0.04f, -0.04f, 0, 0));
  EXPECT_FALSE(m.GetTexture("_MainTex"));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0, 0));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
  // Neither declared nor set: zero.
  EXPECT_EQ(m.GetVector("_Nothing"), Vector4());
  EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
}

TEST(MaterialTest, PropertiesReadBackWhatWasSet) {
  Material m("Custom/MaskShader");
  Texture picture(2, 2), mask(3, 3);
  m.SetTexture("_MainTex", &picture);
  m.SetTexture("_MaskTex", &mask);
  m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
  m.SetTextureScale("_MainTex", {0.1f, 0.2f});
  m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
  // A property the shader does not declare, as the next test checks, is stored and read back all
  // the same.
  m.SetVector("_ShadowOffset", {1, 2, 3, 4});
  m.SetFloat("_Strength", 0.75f);
  EXPECT_EQ(m.GetTexture("_MainTex"), &picture);
  // MainTexture, MainTextureScale and MainColor are other ways to the properties _MainTex and
  // _Color, so values set by name must show through them.
  EXPECT_EQ(m.MainTexture(), &picture);
  EXPECT_EQ(m.GetTexture("_MaskTex"), &mask);
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m.MainTextureScale(), Vector2(0.1f, 0.2f));
  EXPECT_EQ(m.GetTextureScale("_MaskTex"), Vector2(1, 1));  // the mask keeps its own
  EXPECT_EQ(m.MainColor(), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetVector("_ShadowOffset"), Vector4(1, 2, 3, 4));
  EXPECT_EQ(m.GetFloat("_Strength"), 0.75f);
  // A colour and a vector of one name are the same four numbers.
  EXPECT_EQ(m.GetVector("_Color"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetColor("_ShadowOffset"), Color(1, 2, 3, 4));
}

TEST(MaterialTest, HasPropertyCoversDeclaredAndSetProperties) {
  Material m("Custom/MaskShader");
  EXPECT_TRUE(m.HasProperty("_MaskTex"));       // declared
  EXPECT_FALSE(m.HasProperty("_ShadowOffset"));  // not read by this shader, not set
  m.SetVector("_ShadowOffset", {0.1f, 0.1f, 0, 0});
  EXPECT_TRUE(m.HasProperty("_ShadowOffset"));  // set
  EXPECT_FALSE(Material("Sprites/Default").HasProperty("_MaskTex"));
}

// Values belong to the material and not to its shader. The shader in the middle does not declare
// the shadow properties, so dropping undeclared values on a switch would lose them on the way
// back.
TEST(MaterialTest, SwitchingShadersKeepsEveryProperty) {
  Texture picture(2, 2);
  Material m("Custom/MaskShadowShader");
  m.SetTexture("_MainTex", &picture);
  m.SetTextureOffset("_MainTex", {0.3f, 0.1f});
  m.SetVector("_ShadowOffset", {0.02f, -0.03f, 0, 0});
  m.SetColor("_ShadowColor", {0, 0, 0, 0.25f});
  m.SetShader("Custom/MaskShader");
  m.SetShader("Custom/MaskShadowShader");
  EXPECT_EQ(m.GetShader()->Name(), "Custom/MaskShadowShader");
  EXPECT_EQ(m.GetTexture("_MainTex"), &picture);
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.3f, 0.1f));
  EXPECT_EQ(m.GetVector("_ShadowOffset"), Vector4(0.02f, -0.03f, 0, 0));
  EXPECT_EQ(m.GetColor("_ShadowColor").a, 0.25f);
}

// A copy takes over the shader and the values but gets an id of its own. It refers to the same
// texture object, and setting another texture, colour or shader on it must leave the source as it
// was.
TEST(MaterialTest, ACopyIsIndependentOfItsSource) {
  Texture a(1, 1), b(1, 1);
  Material shared("Sprites/Default");
  shared.SetMainTexture(&a);
  shared.SetMainColor({1, 0, 0, 1});
  Material own(shared);
  EXPECT_NE(own.InstanceId(), shared.InstanceId());
  EXPECT_EQ(own.MainTexture(), &a);
  own.SetMainColor({0, 1, 0, 1});
  own.SetMainTexture(&b);
  own.SetShader("Custom/DirtShader");
  EXPECT_EQ(shared.MainColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(shared.MainTexture(), &a);
  EXPECT_EQ(shared.GetShader()->Name(), "Sprites/Default");

  // Assignment differs from copying in one point: the target already has an identity and keeps its
  // id, while shader and values are replaced by those of the source.
  Material assigned("UI/Text");
  const uint64_t id = assigned.InstanceId();
  assigned = shared;
  EXPECT_EQ(assigned.InstanceId(), id);
  EXPECT_EQ(assigned.GetShader()->Name(), "Sprites/Default");
  EXPECT_EQ(assigned.MainColor(), Color(1, 0, 0, 1));
}

TEST(MaterialTest, EveryChangeGivesANewVersion) {
  Material m("Sprites/Default");
  // Read again before each change, so every step is compared with the state just before it.
  // Versions are only tested for being different; no order between them is assumed.
  uint64_t v = m.Version();
  m.SetFloat("_X", 1);
  EXPECT_NE(m.Version(), v);
  v = m.Version();
  m.SetTextureScale("_MainTex", {2, 2});
  EXPECT_NE(m.Version(), v);
  v = m.Version();
  m.SetShader("UI/Default");
  EXPECT_NE(m.Version(), v);
  Material copy(m);
  EXPECT_NE(copy.Version(), m.Version());  // batches never mistake one for the other
}

TEST(MaterialTest, ATextureDestroyedElsewhereReadsAsNone) {
  Material m("Sprites/Default");
  {
    // The texture dies at the end of this block while the material still refers to it. The check
    // inside the block shows that the reference was really set, so the empty result afterwards
    // comes from the destruction.
    Texture t(1, 1);
    m.SetMainTexture(&t);
    EXPECT_TRUE(m.MainTexture());
  }
  EXPECT_FALSE(m.MainTexture());
}

TEST(MaterialTest, UnknownShaderIsReportedAndDrawsWithTheDefault) {
  std::vector<std::string> errors;
  // Keeps only errors, and copies each message into a string because a view may not outlive the
  // call. The listener refers to the local vector, so it has to be removed before the test
  // returns.
  int id = Log::AddListener([&](std::string_view message, LogLevel level) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  // The error is expected, so it is kept off the console. Echo and listener are put back before
  // the first ASSERT, which would leave the test early and skip them.
  Log::SetEchoToStderr(false);
  Material m("Custom/Missing");
  Log::SetEchoToStderr(true);
  Log::RemoveListener(id);
  // Exactly one report is wanted, and the check is fatal because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Custom/Missing"), std::string::npos);
  // The material remembers the name it was asked for, while GetShader gives the default it really
  // draws with.
  EXPECT_EQ(m.ShaderName(), "Custom/Missing");
  EXPECT_EQ(m.GetShader()->Name(), "Sprites/Default");
}

}  // namespace
}  // namespace engine
