// Animation clips drive renderers: colour channels of a sprite renderer (or of a plain quad) and
// the sprite itself by resource path.
#include <gtest/gtest.h>

#include "../anim/AnimTestSupport.h"
#include "SceneRenderSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Resources.h"
#include "engine/render/QuadMesh.h"

namespace engine::test {
namespace {

// The tests write an animation controller as JSON into a temporary content root, load it through
// Resources and give it to an Animator on an object made in code. They then run the engine for a
// known time and compare what the renderers hold with the values the curves have at that moment.
// Nothing is drawn: only the renderers' colour and sprite are read.
class RendererAnimation : public ::testing::Test {
 protected:
  void Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Declared before the engine, so it is destroyed after it and the folder outlives everything
  // loaded from it.
  TempContentRoot content;
  Engine engine;
};

TEST_F(RendererAnimation, ClipsFadeAndTintSpritesAndPlainQuads) {
  // A curve's path names a child of the animated object, and a key is a time in seconds and a
  // value.
  content.Write("Anim/Fade.json", R"({"clips": [{"name": "Fade", "length": 1, "curves": [
      {"path": "Sprite", "property": "color.a", "keys": [[0, 1], [1, 0]]},
      {"path": "Sprite", "property": "color.g", "keys": [[0, 1], [1, 0.5]]},
      {"path": "Quad", "property": "color.r", "keys": [[0, 0], [1, 1]]}]}],
    "layers": [{"states": [{"name": "Fade", "clip": "Fade"}]}]})");
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* sprite = SceneObject::Create("Sprite");
  SceneObject* quad = SceneObject::Create("Quad");
  sprite->GetTransform().SetParent(&root->GetTransform());
  quad->GetTransform().SetParent(&root->GetTransform());
  auto* sr = sprite->AddComponent<SpriteRenderer>();
  auto* qm = quad->AddComponent<QuadMesh>();
  root->AddComponent<Animator>()->SetController(Resources::Load<AnimatorController>("Anim/Fade"));
  EXPECT_FLOAT_EQ(sr->GetColor().a, 1);
  // Half a second of a one second clip: alpha from 1 to 0 gives 0.5, green from 1 to 0.5 gives
  // 0.75, and the quad's red from 0 to 1 gives 0.5.
  Frames(5, 0.1);
  EXPECT_NEAR(sr->GetColor().a, 0.5f, 1e-4f);
  EXPECT_NEAR(sr->GetColor().g, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(sr->GetColor().r, 1) << "channels nobody keys stay";
  EXPECT_NEAR(qm->GetColor().r, 0.5f, 1e-4f);
}

TEST_F(RendererAnimation, ClipsSwapSpritesByResourcePath) {
  content.WritePng("Art/Open", Image(8, 8, {255, 255, 255, 255}));
  content.WritePng("Art/Shut", Image(8, 8, {0, 0, 0, 255}));
  // With no path the curve drives the Animator's own object.
  content.Write("Anim/Blink.json", R"({"clips": [{"name": "Blink", "length": 1, "curves": [
      {"property": "sprite", "keys": [[0, "Art/Open"], [0.5, "Art/Shut"], [0.8, "Art/Gone"]]}]}],
    "layers": [{"states": [{"name": "Blink", "clip": "Blink"}]}]})");
  animtest::LogCatcher log;
  SceneObject* eye = SceneObject::Create("Eye");
  auto* r = eye->AddComponent<SpriteRenderer>();
  eye->AddComponent<Animator>()->SetController(Resources::Load<AnimatorController>("Anim/Blink"));
  // The first key already applies when the controller is set, before a frame has run.
  EXPECT_EQ(r->GetSprite(), Resources::Load<Sprite>("Art/Open"));
  // Three steps of 0.2 reach 0.6 s, between the keys at 0.5 and 0.8; a sprite is held until the
  // next key, not blended.
  Frames(3, 0.2);
  EXPECT_EQ(r->GetSprite(), Resources::Load<Sprite>("Art/Shut"));
  // On to about 0.9 s, past the last key.
  Frames(3, 0.1);
  EXPECT_EQ(r->GetSprite(), nullptr) << "a missing picture shows nothing";
  ASSERT_EQ(log.warnings.size(), 1u) << "said once, not every frame";
  EXPECT_EQ(log.warnings[0], "Animation: no sprite \"Art/Gone\"");
}

}  // namespace
}  // namespace engine::test
