// Materials as content: every kind of property read from the file, renderers naming one in a
// scene file share it, and faults name the file and the member.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneRenderSupport.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"
#include "engine/render/QuadMesh.h"

namespace engine::test {
namespace {

// Each test gets a new instance of this fixture, so files written and materials loaded by one test
// go through its own content root and engine.
class MaterialFiles : public ::testing::Test {
 protected:
  // Declared before the engine, so it is destroyed after it: members go in reverse order, and the
  // content root outlives everything the engine still holds.
  TempContentRoot content;
  Engine engine;
};

TEST_F(MaterialFiles, AFileSetsTheShaderAndEveryKindOfPropertyAndRenderersShareIt) {
  content.WritePng("Art/Mask", Image(8, 8, {255, 255, 255, 255}));
  content.WritePng("Art/Picture", Image(8, 8, {255, 0, 0, 255}));
  // The two textures are written in the two accepted forms: a bare resource name, and an object
  // that adds offset and scale.
  content.Write("Materials/Piece.json", R"({"material": {"shader": "Custom/MaskShadowShader",
      "textures": {"_MaskTex": "Art/Mask", "_MainTex": {"texture": "Art/Picture", "offset": [0.25, 0.5], "scale": [0.5, 0.25]}},
      "colors": {"_ShadowColor": "#00000080"}, "vectors": {"_ShadowOffset": [0.05, -0.05, 0, 0]},
      "floats": {"_Strength": 0.75}}})");
  Material* m = Resources::Load<Material>("Materials/Piece");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Name(), "Piece");
  EXPECT_EQ(m->ShaderName(), "Custom/MaskShadowShader");
  // Compares pointers, not pixels: the material must hold the very texture that loading the same
  // name gives.
  EXPECT_EQ(m->GetTexture("_MaskTex").Get(), Resources::Load<Texture>("Art/Mask"));
  EXPECT_EQ(m->MainTexture().Get(), Resources::Load<Texture>("Art/Picture"));
  EXPECT_EQ(m->MainTextureOffset(), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(m->MainTextureScale(), (Vector2{0.5f, 0.25f}));
  // Alpha 0x80 is 128 of 255, about 0.502, hence the tolerance instead of an exact 0.5.
  EXPECT_NEAR(m->GetColor("_ShadowColor").a, 0.5f, 0.01f);
  EXPECT_EQ(m->GetVector("_ShadowOffset"), (Vector4{0.05f, -0.05f, 0, 0}));
  EXPECT_FLOAT_EQ(m->GetFloat("_Strength"), 0.75f);

  // Object A names the material by a plain string, B by an object with a "resource" member; both
  // must lead to the one loaded material.
  auto doc = nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "QuadMesh", "material": "Materials/Piece"}]},
      {"name": "B", "components": [{"type": "QuadMesh", "material": {"resource": "Materials/Piece"}}]}]})");
  auto roots = SceneReader::BuildScene(doc, "test.json", engine.Scenes().CreateScene("T"));
  auto* a = roots.at(0)->GetComponent<QuadMesh>();
  auto* b = roots.at(1)->GetComponent<QuadMesh>();
  EXPECT_EQ(a->SharedMaterial(), m);
  EXPECT_EQ(b->SharedMaterial(), m);
  // GetMaterial gives the renderer an instance of its own to change, unlike SharedMaterial, so the
  // scale set here must not reach m.
  a->GetMaterial()->SetMainTextureScale({1, 1});
  EXPECT_EQ(m->MainTextureScale(), (Vector2{0.5f, 0.25f})) << "an own instance leaves the shared one alone";
}

TEST_F(MaterialFiles, FaultsNameTheFileAndTheMember) {
  struct Case {
    const char* text;
    const char* path;
    const char* message;
  };
  // The path is the chain of member names down to the fault, joined by slashes; it is empty when
  // the fault lies in the top level of the file.
  const Case cases[] = {
      {R"({"material": {"shader": "Custom/Nothing"}})", "material/shader", "no shader \"Custom/Nothing\""},
      {R"({"material": {}})", "material/shader", "a material names its shader"},
      {R"({"material": {"shader": "Sprites/Default", "textures": {"_MainTex": "Art/None"}}})", "material/textures/_MainTex",
       "no resource \"Art/None\""},
      {R"({"material": {"shader": "Sprites/Default", "colours": {}}})", "material/colours", "unknown member"},
      {R"({"material": {"shader": "Sprites/Default", "floats": {"_X": "one"}}})", "material/floats/_X", "expected a number"},
      {R"({"object": {"name": "NotAMaterial"}})", "", "a material file holds"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case gets a file name of its own, Bad0, Bad1 and so on, so no case can be answered by
    // what an earlier one loaded.
    const std::string path = "Materials/Bad" + std::to_string(n++);
    content.Write(path + ".json", c.text);
    try {
      Resources::Load<Material>(path);
      // Reached only when the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const SceneFileError& e) {
      // Searched for rather than compared, so the reported file may carry a folder in front of the
      // content path.
      EXPECT_NE(e.File().find(path + ".json"), std::string::npos);
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that does not exist is no fault: the load returns null, while a file with wrong content
  // throws.
  EXPECT_EQ(Resources::Load<Material>("Materials/Missing"), nullptr);
}

}  // namespace
}  // namespace engine::test
