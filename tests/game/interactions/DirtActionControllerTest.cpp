#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/interactions/DirtActionController.h"
#include "game/interactions/DirtMask.h"
#include "game/tween/TweenObject.h"
#include "tests/game/interactions/MiniGameFixture.h"

using plumwick::DirtActionController;
using plumwick::DirtMask;
using State = DirtActionController::State;

namespace {

// Dirt of 200 x 200 pixels (2 x 2 world units) centred on the origin, rubbed with a 20 x 20 rag.
constexpr const char* kScene = R"({"objects": [
  {"name": "Dirt",
   "components": [{"type": "DirtActionController", "_stageOrder": 0, "_dirtRenderer": {"object": "Dirt/Picture"},
                   "_ragRenderer": {"object": "Dirt/Rag"}, "_gridSize": 10, "_clearThreshold": 0.8},
                  {"type": "BoxCollider2D", "size": [2, 2], "isTrigger": true},
                  {"type": "RecordAction"}],
   "children": [
     {"name": "Picture", "components": [{"type": "SpriteRenderer", "material": "MiniGames/DirtMaterial"}]},
     {"name": "Rag", "active": false, "components": [{"type": "SpriteRenderer"}]}]}
]})";

class DirtTest : public MiniGameFixture {
 protected:
  // `ragColumn0Only`: the rag is opaque only in its leftmost column (to see the mirroring).
  void Make(bool ragColumn0Only = false, bool withRag = true) {
    dirtTexture = std::make_unique<engine::Texture>(200, 200, engine::Color32{120, 90, 40, 255});
    dirtSprite = engine::Sprite::Create(dirtTexture.get());
    ragTexture = std::make_unique<engine::Texture>(20, 20, engine::Color32{255, 255, 255, 255});
    // Column 0 keeps its alpha of 255 and the other 19 become transparent, so a stamp marks one
    // column whose position shows whether the rag was flipped.
    if (ragColumn0Only)
      for (int y = 0; y < 20; ++y)
        for (int x = 1; x < 20; ++x) ragTexture->SetPixel(x, y, {1, 1, 1, 0});
    ragSprite = engine::Sprite::Create(ragTexture.get());
    auto roots = Build(kScene);
    engine::Transform& root = roots[0]->GetTransform();
    root.Find("Picture")->Owner().GetComponent<engine::SpriteRenderer>()->SetSprite(dirtSprite.get());
    if (withRag) root.Find("Rag")->Owner().GetComponent<engine::SpriteRenderer>()->SetSprite(ragSprite.get());
    Start(roots);
    dirt = Find<DirtActionController>("Dirt");
    record = Find<RecordAction>("Dirt");
    Frames(1);
  }
  // Rows are stored one after another, 200 pixels wide like dirtTexture: (160, 95) is at 95 * 200
  // + 160 = 19160. The alpha is not clamped; one opaque stamp takes 0.1 to 1.1.
  float MaskAlpha(int x, int y) const { return dirt->MaskPixels()[static_cast<size_t>(y) * 200 + x].a; }
  float FadeAlpha() const { return dirt->DirtRenderer()->GetMaterial()->GetColor("_Color").a; }
  // One stroke of horizontal rows across the dirt, rows `first` .. `first + rows - 1` counted
  // from the bottom, the finger down throughout.
  void Rub(int first, int rows) {
    Press(&dirt->Owner(), {-0.95f, -0.95f + 0.15f * first});
    for (int r = first; r < first + rows; ++r) {
      // Rows are 0.15 apart and the rag is 0.2 high, so neighbours overlap. Odd rows run right to
      // left, which lets the finger go on from where the last row ended. Row 13 is at y = 1.0, the
      // top edge.
      const float y = -0.95f + 0.15f * r;
      for (float x = -0.95f; x <= 0.95f; x += 0.1f) MoveTo({r % 2 ? -x : x, y});
    }
  }

  // The renderers get raw pointers, so the fixture owns these. Members are destroyed in reverse
  // order, so the sprites go before the textures they were made from.
  std::unique_ptr<engine::Texture> dirtTexture, ragTexture;
  std::unique_ptr<engine::Sprite> dirtSprite, ragSprite;
  DirtActionController* dirt = nullptr;
  RecordAction* record = nullptr;
};

TEST_F(DirtTest, TheMaskStartsDirtyAndTheRagLandsMirroredWhereTheFingerIs) {
  Make(true);
  ASSERT_NE(dirt->MaskTexture(), nullptr);
  EXPECT_EQ(dirt->MaskTexture()->Width(), 200);
  EXPECT_EQ(dirt->DirtRenderer()->GetMaterial()->GetTexture("_MaskTex").Get(), dirt->MaskTexture());
  EXPECT_EQ(dirt->MaskTexture()->GetImage().At(100, 100), engine::Color32::FromColor(DirtMask::kFresh));
  Press(&dirt->Owner(), {0.5f, 0});
  Frames(1);
  // World (0.5, 0) is mask pixel (150, 100); the rag's pivot is (10, 10), its column 0 lands at
  // x = 150 + 10 - 0, its rows at y = 90 .. 109.
  EXPECT_FLOAT_EQ(MaskAlpha(160, 95), 1.1f);
  // Unmirrored, column 0 would have landed here, at 150 - 10 = 140.
  EXPECT_FLOAT_EQ(MaskAlpha(140, 95), 0.1f);
  EXPECT_FLOAT_EQ(MaskAlpha(160, 89), 0.1f);
  EXPECT_EQ(dirt->MaskTexture()->GetImage().At(160, 95).a, 255) << "the stamp reached the texture";
}

TEST_F(DirtTest, RubbingUntilTheThresholdFadesTheRestWithinASecondThenRunsTheActions) {
  Make();
  // Six rows cover y from the bottom edge at -1 up to -0.1, about 45 percent of the dirt, which is
  // short of the threshold.
  Rub(0, 6);
  EXPECT_LT(dirt->LastCleanPercent(), 0.8f);
  EXPECT_EQ(dirt->CurrentState(), State::Stay);
  EXPECT_TRUE(dirt->Dragging());
  for (int row = 6; row < 14 && dirt->CurrentState() == State::Stay; ++row) Rub(row, 1);
  ASSERT_EQ(dirt->CurrentState(), State::WaitForFinish);
  EXPECT_GE(dirt->LastCleanPercent(), 0.8f);
  Release({0, 0});
  // The time since the release adds up to 0.45 s (still opaque), 0.95 s (partly faded) and 1.55 s
  // (almost invisible, actions run once).
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(FadeAlpha(), 1) << "half a second before the fade begins";
  Seconds(0.5f);
  EXPECT_GT(FadeAlpha(), 0.3f);
  EXPECT_LT(FadeAlpha(), 0.7f);
  EXPECT_EQ(record->runs, 0);
  Seconds(0.6f);
  EXPECT_EQ(record->runs, 1);
  EXPECT_GT(FadeAlpha(), 0) << "the last alpha written is a small positive value";
  EXPECT_LT(FadeAlpha(), 0.05f);
  Press(&dirt->Owner(), {0, 0});
  EXPECT_FALSE(dirt->Dragging()) << "no new presses once it is finishing";
}

TEST_F(DirtTest, AStrokeOutsideTheDirtAndASmallMoveStampNothing) {
  Make();
  // The finger was never moved: the last stamp position is the origin, so a press there waits.
  Press(&dirt->Owner(), {0.02f, 0.02f});
  Frames(2);
  EXPECT_FLOAT_EQ(MaskAlpha(102, 102), 0.1f);
  MoveTo({0.1f, 0});
  EXPECT_GT(MaskAlpha(110, 100), 1);
  Release({0.1f, 0});
  // A stroke wholly beside the dirt (a finger that slid off it) changes no pixel.
  std::vector<engine::Color> before = dirt->MaskPixels();
  Press(&dirt->Owner(), {2.5f, 0});
  // Around x = 2.5 the rag would cover mask columns 341 to 360, while the mask ends at 199.
  for (float y = -1; y <= 1; y += 0.1f) MoveTo({2.5f, y});
  Release({2.5f, 1});
  EXPECT_EQ(dirt->MaskPixels() == before, true);
  EXPECT_EQ(dirt->CleanPercent(), dirt->LastCleanPercent());
}

TEST_F(DirtTest, WithoutARagPictureNothingIsStampedAndItNeverFinishes) {
  Make(false, false);
  EXPECT_FALSE(dirt->ValidData());
  EXPECT_EQ(dirt->MaskTexture(), nullptr);
  // These 14 rows span the whole height of the dirt, so with a rag picture they would be enough to
  // finish.
  Rub(0, 14);
  Release({0, 0});
  Seconds(2);
  EXPECT_EQ(dirt->CleanPercent(), 0);
  EXPECT_EQ(record->runs, 0);
}

}  // namespace

namespace {

TEST_F(DirtTest, TheHintRubsAHandFromSideToSideAcrossTheDirtWhileThereIsDirtToRub) {
  Make();
  engine::SceneObject* hintObject = engine::SceneObject::Create("Hint");
  auto* hint = hintObject->AddComponent<engine::Animator>();
  hintObject->AddComponent<plumwick::TweenObject>();
  ASSERT_TRUE(dirt->HasNotify());
  const engine::Rect box = dirt->DirtRenderer()->WorldBounds();
  dirt->ShowNotify(hint);
  const float left = box.center().x - box.width / 4, right = box.center().x + box.width / 4;
  EXPECT_NEAR(hint->GetTransform().Position().x, left, 1e-4f);
  EXPECT_NEAR(hint->GetTransform().Position().y, box.center().y, 1e-4f);
  float rightmost = left, leftmostAfter = right;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    const float x = hint->GetTransform().Position().x;
    rightmost = std::max(rightmost, x);
    if (rightmost > right - 1e-3f) leftmostAfter = std::min(leftmostAfter, x);
  }
  EXPECT_NEAR(rightmost, right, 1e-3f) << "across to the right";
  EXPECT_NEAR(leftmostAfter, left, 1e-3f) << "and back";
}

}  // namespace
