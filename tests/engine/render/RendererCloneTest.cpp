// Cloning renderers: a tinted or faded object's copy looks like the original — its own material
// instance with every parameter, the sprite and colour set in code — and stays independent of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Instantiate.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {
namespace {

// The tests set up renderers in code, clone them with Instantiate and compare the copy with the
// original. One clones through a component, the other through the root of a small tree, so both
// ways in are covered. Two kinds of state matter: what the renderer itself holds, such as colour
// and sprite, and the material instance that GetMaterial gives it. The copy must have an instance
// of its own exactly when the original has one, while textures, sprites and the shared material
// stay the same objects.
class RendererClone : public ::testing::Test {
 protected:
  Engine engine;
  Texture picture{4, 4, Color32{10, 20, 30, 255}};
  Texture mask{4, 4, Color32{255, 255, 255, 128}};
  // Made from the picture's address, so it must stay declared after the picture.
  std::unique_ptr<Sprite> sprite = Sprite::Create(&picture);
  Material shared{"Custom/MaskShader"};
};

TEST_F(RendererClone, AnOwnMaterialIsCopiedWithItsParametersAndStaysTheCopysOwn) {
  // A puzzle piece: a quad with its own masked material, a window of the picture and a shadow.
  SceneObject* piece = SceneObject::Create("Piece");
  QuadMesh* quad = piece->AddComponent<QuadMesh>();
  quad->SetSharedMaterial(&shared);
  quad->SetColor({1, 1, 1, 0.5f});
  // This call gives the quad its own instance; the shared material stays assigned beside it, as
  // the check on the copy's SharedMaterial shows.
  Material* own = quad->GetMaterial();
  // Differs from the shared material's shader, so a clone rebuilt from the shared material alone
  // would be noticed.
  own->SetShader("Custom/MaskShadowShader");
  own->SetTexture("_MainTex", &picture);
  own->SetTextureOffset("_MainTex", {0.25f, 0.5f});
  own->SetTextureScale("_MainTex", {0.5f, 0.25f});
  own->SetTexture("_MaskTex", &mask);
  own->SetVector("_ShadowOffset", {0.1f, -0.1f, 0, 0});
  own->SetColor("_ShadowColor", {0, 0, 0, 0.4f});

  // Given a component, Instantiate returns the matching component of the copy.
  QuadMesh* copy = Instantiate(*quad);
  ASSERT_TRUE(copy->HasOwnMaterial()) << "the clone came back with the shared material";
  // Read through DrawingMaterial, because GetMaterial is the call that gives a renderer its own
  // instance and would change what is being checked.
  const Material* m = copy->DrawingMaterial();
  EXPECT_NE(m, own);
  EXPECT_EQ(copy->SharedMaterial(), &shared);
  EXPECT_EQ(m->ShaderName(), "Custom/MaskShadowShader");
  EXPECT_EQ(m->Name(), own->Name());
  EXPECT_EQ(m->GetTexture("_MainTex").Get(), &picture);
  EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(m->GetTextureScale("_MainTex"), (Vector2{0.5f, 0.25f}));
  EXPECT_EQ(m->GetTexture("_MaskTex").Get(), &mask);
  EXPECT_EQ(m->GetVector("_ShadowOffset"), (Vector4{0.1f, -0.1f, 0, 0}));
  EXPECT_EQ(m->GetColor("_ShadowColor"), (Color{0, 0, 0, 0.4f}));
  EXPECT_EQ(copy->GetColor(), (Color{1, 1, 1, 0.5f}));

  // Independence is tried in both directions: first a change to the copy's instance, then one to
  // the original's.
  copy->GetMaterial()->SetColor("_ShadowColor", {0, 0, 0, 0});
  EXPECT_EQ(own->GetColor("_ShadowColor"), (Color{0, 0, 0, 0.4f})) << "fading the copy leaves the original";
  own->SetTextureOffset("_MainTex", {0, 0});
  EXPECT_EQ(copy->DrawingMaterial()->GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
}

TEST_F(RendererClone, ATintedSpriteInAClonedTreeKeepsItsSpriteColourAndMaterial) {
  SceneObject* root = SceneObject::Create("Animal");
  SceneObject* body = SceneObject::Create("Body");
  body->GetTransform().SetParent(&root->GetTransform());
  SpriteRenderer* tinted = body->AddComponent<SpriteRenderer>();
  tinted->SetSprite(sprite.get());  // made in code, not named by any resource path
  tinted->SetColor({1, 0.5f, 0.25f, 0.75f});
  tinted->GetMaterial()->SetMainColor({0.2f, 0.4f, 0.6f, 0.8f});
  SceneObject* shadow = SceneObject::Create("Shadow");
  shadow->GetTransform().SetParent(&root->GetTransform());
  // GetMaterial is never called on this one, so it keeps drawing with the shared material.
  SpriteRenderer* plain = shadow->AddComponent<SpriteRenderer>();

  SceneObject* copy = Instantiate(*root);
  // Children keep their order in the copy: 0 is the body, 1 the shadow. The lookups below depend
  // on both being there.
  ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
  auto* body2 = copy->GetTransform().GetChild(0)->Owner().GetComponent<SpriteRenderer>();
  auto* shadow2 = copy->GetTransform().GetChild(1)->Owner().GetComponent<SpriteRenderer>();
  ASSERT_NE(body2, nullptr);
  ASSERT_NE(shadow2, nullptr);
  EXPECT_EQ(body2->GetSprite(), sprite.get());
  EXPECT_EQ(body2->GetColor(), (Color{1, 0.5f, 0.25f, 0.75f}));
  ASSERT_TRUE(body2->HasOwnMaterial());
  EXPECT_EQ(body2->DrawingMaterial()->MainColor(), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_FALSE(shadow2->HasOwnMaterial()) << "a renderer that had none does not get one";
  // Without an own instance the drawing material is the shared one, and the copy uses the very
  // same object as the original.
  EXPECT_EQ(shadow2->DrawingMaterial(), plain->SharedMaterial());
}

}  // namespace
}  // namespace engine::test
