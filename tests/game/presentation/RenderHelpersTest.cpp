// The presentation helpers that work on renderers and cameras: render order, tiling, camera size,
// tint, hiding on wide screens, and the sprite list asset.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/CameraSize.h"
#include "game/presentation/HideIfWide.h"
#include "game/presentation/RendererLayer.h"
#include "game/presentation/SpriteResourcesRefs.h"
#include "game/presentation/TiledSprite.h"
#include "game/presentation/TintColor.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/render/SceneRenderSupport.h"

using namespace plumwick;

using namespace engine;

namespace {

class RenderHelpers : public ::testing::Test {
 protected:
  // Declared before the engine, so it is made first and destroyed last, after the engine is gone.
  engine::test::ScreenSizeGuard screen;
  Engine engine;
};

TEST_F(RenderHelpers, CameraSizeKeepsTheVisibleWidthOnEveryScreen) {
  struct Case {
    int w, h;
    float expected;
  };
  // The expected half height is 6.4 * h / w: 6.4 * 1080 / 1920 = 3.6, 6.4 * 768 / 1024 = 4.8, and
  // a square screen gives 6.4 itself.
  const Case cases[] = {{1920, 1080, 3.6f}, {1280, 720, 3.6f}, {1024, 768, 4.8f}, {2048, 1536, 4.8f}, {1000, 1000, 6.4f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    SceneObject* o = SceneObject::Create("Main Camera");
    Camera* camera = o->AddComponent<Camera>();
    o->AddComponent<CameraSize>()->size = 6.4f;
    engine.RunFrame(0.02);
    EXPECT_NEAR(camera->OrthographicSize(), c.expected, 1e-5f) << c.w << "x" << c.h;
    EXPECT_NEAR(camera->WorldRect().width, 12.8f, 1e-4f);
    // Destroyed at once, so the next screen size starts without this camera.
    DestroyImmediate(o);
  }
  // It follows a resize in the next frame.
  Screen::SetSize(1280, 720);
  SceneObject* o = SceneObject::Create("Main Camera");
  Camera* camera = o->AddComponent<Camera>();
  o->AddComponent<CameraSize>()->size = 6.4f;
  engine.RunFrame(0.02);
  // The first frame has already set 3.6 for 16:9. The size must be worked out again after the
  // resize, not just once at the start.
  Screen::SetSize(1024, 768);
  engine.RunFrame(0.02);
  EXPECT_NEAR(camera->OrthographicSize(), 4.8f, 1e-5f);
}

TEST_F(RenderHelpers, HideIfWideKeepsTheObjectOnlyOnFourByThreeScreens) {
  struct Case {
    int w, h;
    bool kept;
  };
  // 1024 x 768 and 2048 x 1536 are both 4:3. 1280 x 800 is 1.6 and goes, and so does the upright
  // 768 x 1024: the test is for the 4:3 shape, not for a width below some limit.
  const Case cases[] = {{1024, 768, true}, {2048, 1536, true}, {1920, 1080, false}, {1280, 800, false}, {768, 1024, false}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    SceneObject* o = SceneObject::Create("Frame");
    o->AddComponent<HideIfWide>();
    // No frame has run, so the choice is made as soon as the component is added.
    EXPECT_EQ(o->ActiveSelf(), c.kept) << c.w << "x" << c.h;
    DestroyImmediate(o);
  }
}

TEST_F(RenderHelpers, RendererLayerGivesEveryRendererTheFirstOnesLayerAndItsOrder) {
  SceneObject* piece = SceneObject::Create("Piece");
  auto* quad = piece->AddComponent<QuadMesh>();
  auto* outline = piece->AddComponent<SpriteRenderer>();
  SceneObject* child = SceneObject::Create("Child");
  child->GetTransform().SetParent(&piece->GetTransform());
  auto* childRenderer = child->AddComponent<SpriteRenderer>();
  // The quad was added first, so its layer is the one that counts. The outline gets a different
  // layer and order to show that both are overwritten.
  quad->SetSortingLayerName("Puzzle");
  outline->SetSortingLayerName("Background");
  outline->SetSortingOrder(7);

  auto* layer = piece->AddComponent<RendererLayer>();  // enabled at once: gathers and applies
  ASSERT_EQ(layer->Renderers().size(), 2u) << "its own renderers, not its children's";
  EXPECT_EQ(outline->SortingLayerName(), "Puzzle");
  // The outline's own order of 7 is replaced by the component's, which starts at 0.
  EXPECT_EQ(outline->SortingOrder(), 0);
  EXPECT_EQ(childRenderer->SortingLayerName(), "Default");
  // Changes the order alone; the layer gathered before must stay as it was.
  layer->UpdateLayerOrder(1);
  EXPECT_EQ(quad->SortingOrder(), 1);
  EXPECT_EQ(outline->SortingOrder(), 1);
  EXPECT_EQ(quad->SortingLayerName(), "Puzzle");
  layer->UpdateLayer("Forward2", 4);
  EXPECT_EQ(outline->SortingLayerName(), "Forward2");
  // Gathering again reads the layer from the first renderer, which UpdateLayer has just changed,
  // so it does not fall back to Puzzle.
  EXPECT_EQ(layer->GatherRenderers(), "Forward2");
}

TEST_F(RenderHelpers, RendererLayerWithoutRenderersKeepsItsLayerAndSetsNothing) {
  SceneObject* empty = SceneObject::Create("Empty");
  auto* layer = empty->AddComponent<RendererLayer>();
  layer->SetEnabled(false);
  SceneObject* child = SceneObject::Create("Child");
  child->GetTransform().SetParent(&empty->GetTransform());
  auto* childRenderer = child->AddComponent<SpriteRenderer>();
  childRenderer->SetSortingLayerName("Middle");
  // The only renderer is on the child and is not gathered, so the list stays empty and the update
  // below has nothing to write to.
  EXPECT_EQ(layer->GatherRenderers(), "");
  layer->UpdateLayer("Forward1", 3);
  EXPECT_EQ(childRenderer->SortingLayerName(), "Middle");
  EXPECT_TRUE(layer->Renderers().empty());
}

TEST_F(RenderHelpers, TiledSpriteRepeatsTheTextureOncePerWorldUnitOfScale) {
  Material shared("Sprites/Default");
  // A starting value unlike the expected result, so the test fails if nothing is written.
  shared.SetMainTextureScale({5, 5});
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform().SetLocalScale({2, 1, 1});
  SceneObject* floor = SceneObject::Create("Floor");
  floor->GetTransform().SetParent(&parent->GetTransform());
  // The parent's scale multiplies in: 2 * 3 = 6 across and 1 * 0.5 = 0.5 up. The local scale alone
  // would give 3 across.
  floor->GetTransform().SetLocalScale({3, 0.5f, 1});
  auto* r = floor->AddComponent<SpriteRenderer>();
  r->SetSharedMaterial(&shared);
  floor->AddComponent<TiledSprite>();
  engine.RunFrame(0.02);
  // The tiling goes to the shared material, so every renderer that uses this material gets the
  // same repeat.
  EXPECT_EQ(shared.MainTextureScale(), (Vector2{6, 0.5f})) << "the world scale, on the shared material";
}

TEST_F(RenderHelpers, TintColorSetsTheOwnMaterialsColoursEveryFrame) {
  SceneObject* o = SceneObject::Create("Tinted");
  Material shared("Sprites/Default");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SetSharedMaterial(&shared);
  o->AddComponent<TintColor>();
  engine.RunFrame(0.02);
  // The tint must go to a copy owned by this renderer; written to the shared material, it would
  // colour every other object that uses it.
  ASSERT_TRUE(r->HasOwnMaterial());
  EXPECT_EQ(r->GetMaterial()->MainColor(), Color::White());
  EXPECT_EQ(r->GetMaterial()->GetColor("_Black"), Color::Black());
  EXPECT_EQ(shared.GetColor("_Black"), Color::Clear()) << "the shared material is left alone";
  // A colour set by hand lasts only until the next frame, so other code cannot tint this renderer
  // through the material while the component runs.
  r->GetMaterial()->SetMainColor(Color(1, 0, 0, 1));
  engine.RunFrame(0.02);
  EXPECT_EQ(r->GetMaterial()->MainColor(), Color::White()) << "written again every frame";
}

TEST_F(RenderHelpers, SpriteListsGiveTheLaterOfTwoSpritesWithOneName) {
  Texture t(4, 4);
  auto first = Sprite::Create(&t);
  auto second = Sprite::Create(&t);
  auto other = Sprite::Create(&t);
  first->SetName("cat");
  second->SetName("cat");
  other->SetName("dog");
  SpriteResourcesRefs refs;
  EXPECT_EQ(refs.GetCount(), 0);
  // The list is handed plain pointers and the handles above remain the owners, so they must live
  // as long as the list is used.
  refs.AddSprite(first.get());
  refs.AddSprite(second.get());
  refs.AddSprite(other.get());
  // Both sprites named cat are counted; the shared name matters only when a sprite is looked up.
  EXPECT_EQ(refs.GetCount(), 3);
  EXPECT_EQ(refs.GetSprite("cat"), second.get());
  EXPECT_EQ(refs.GetSprite("dog"), other.get());
  // Set up after the successful lookups, so the single warning expected below belongs to the
  // missing name.
  animtest::LogCatcher log;
  EXPECT_EQ(refs.GetSprite("cow"), nullptr);
  ASSERT_EQ(log.warnings.size(), 1u);
  EXPECT_EQ(log.warnings[0], "[SpriteResourcesRefs.GetSprite] Sprite with key: cow wasn't found!");
}

TEST_F(RenderHelpers, SpriteListsLoadFromContentAndNameTheirFaults) {
  engine::test::TempContentRoot content;
  content.WritePng("Animals/cat", Image(4, 4, {1, 1, 1, 255}));
  content.WritePng("Animals/dog", Image(4, 4, {1, 1, 1, 255}));
  // An entry may be a plain path or an object with a "resource" field, and the two forms may be
  // mixed in one list.
  content.Write("Lists/Animals.json", R"({"_resourcesList": ["Animals/cat", {"resource": "Animals/dog"}]})");
  // No picture is written for the cow, so the second entry cannot be loaded.
  content.Write("Lists/Broken.json", R"({"_resourcesList": ["Animals/cat", "Animals/cow"]})");
  auto* refs = Resources::Load<SpriteResourcesRefs>("Lists/Animals");
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(refs->GetCount(), 2);
  // A loaded sprite is found by the last part of its path, and it is the same object that a direct
  // load gives.
  EXPECT_EQ(refs->GetSprite("dog"), Resources::Load<Sprite>("Animals/dog"));
  try {
    Resources::Load<SpriteResourcesRefs>("Lists/Broken");
    // Reached only if the load returns; without it the test would pass when no exception is
    // thrown.
    ADD_FAILURE() << "a missing sprite";
  } catch (const SceneFileError& e) {
    // The path counts from 0, so 1 names the second entry, the cow. A whole list is refused for
    // one bad entry.
    EXPECT_EQ(e.Path(), "_resourcesList/1");
  }
}

}  // namespace
