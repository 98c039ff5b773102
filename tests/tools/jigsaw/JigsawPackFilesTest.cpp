// The built jigsaw packs as the game loads them: every template reads with the engine's scene
// reader, every piece's mask loads as its sprite, and the masks placed at their targets cover the
// picture area exactly once — 255 in every pixel inside, 0 outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/level/PuzzleItem.h"
#include "tools/jigsaw/PackCatalogue.h"
#include "tools/jigsaw/PackMasks.h"
#include "tests/tools/jigsaw/JigsawTestSupport.h"

namespace jigsaw {
namespace {

using engine::SceneObject;

constexpr int W = PictureArea::kScreenWidth, H = PictureArea::kScreenHeight;

class JigsawPackFiles : public ::testing::Test {
 protected:
  engine::Engine _engine;
};

// 255 times the part of each pixel of the view that lies in the picture area. Its edges fall on
// half pixels, so those pixels are half covered.
std::vector<int> PictureAreaCoverage() {
  std::vector<int> want(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double cx = std::clamp(std::min(x + 1.0, PictureArea::kRight) - std::max(x + 0.0, PictureArea::kLeft), 0.0, 1.0);
      const double cy = std::clamp(std::min(y + 1.0, PictureArea::kTop) - std::max(y + 0.0, PictureArea::kBottom), 0.0, 1.0);
      want[static_cast<size_t>(y) * W + x] = static_cast<int>(std::lround(cx * cy * 255));
    }
  return want;
}

TEST_F(JigsawPackFiles, EveryPackLoadsAndItsMasksTileThePictureAreaExactly) {
  const std::vector<int> want = PictureAreaCoverage();
  for (const PackSpec& spec : Catalogue()) {
    SCOPED_TRACE(spec.name);
    SceneObject* pack = engine::Resources::Load<SceneObject>(spec.name);
    ASSERT_NE(pack, nullptr);
    engine::Transform* items = pack->GetTransform().Find("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->ChildCount(), spec.PieceCount());

    // Each mask, drawn at 100 pixels per unit with its centre at its target, into the view.
    std::vector<int> sum(static_cast<size_t>(W) * H, 0);
    const std::vector<PieceMask>& expected = MasksOf(spec);
    for (int i = 0; i < items->ChildCount(); ++i) {
      SceneObject& shape = items->GetChild(i)->Owner();
      auto* renderer = shape.GetComponent<engine::SpriteRenderer>();
      ASSERT_NE(renderer, nullptr);
      engine::Sprite* sprite = renderer->GetSprite();
      ASSERT_NE(sprite, nullptr);
      EXPECT_EQ(sprite->PixelsPerUnit(), 100);
      EXPECT_EQ(sprite->Pivot().x, 0.5f);
      EXPECT_EQ(sprite->Pivot().y, 0.5f);
      const engine::Image& image = sprite->GetTexture()->GetImage();
      ASSERT_EQ(sprite->GetRect().width, image.Width());
      ASSERT_EQ(sprite->GetRect().height, image.Height());

      const engine::Vector3 target = shape.GetTransform().LocalPosition();
      const double left = target.x * 100 + W / 2.0 - image.Width() / 2.0;
      const double bottom = target.y * 100 + H / 2.0 - image.Height() / 2.0;
      ASSERT_NEAR(left, std::round(left), 1e-3) << "a mask off the pixel grid";
      ASSERT_NEAR(bottom, std::round(bottom), 1e-3) << "a mask off the pixel grid";
      const int x0 = static_cast<int>(std::round(left)), y0 = static_cast<int>(std::round(bottom));
      // The file is what the generator cuts today: a clean build gives the same packs.
      const PieceMask& cut = expected[i];
      ASSERT_EQ(x0, cut.box.x0);
      ASSERT_EQ(y0, cut.box.y0);
      ASSERT_EQ(image.Width(), cut.box.width);
      ASSERT_EQ(image.Height(), cut.box.height);
      const std::vector<engine::Color32>& pixels = image.Pixels();  // rows from the bottom, as the cut's
      int changed = 0, beyondTheView = 0;
      for (size_t k = 0; k < pixels.size(); ++k) {
        const uint8_t a = pixels[k].a;
        changed += a != cut.alpha[k];
        const int sx = x0 + static_cast<int>(k % image.Width()), sy = y0 + static_cast<int>(k / image.Width());
        if (sx >= 0 && sy >= 0 && sx < W && sy < H) sum[static_cast<size_t>(sy) * W + sx] += a;
        else beyondTheView += a != 0;
      }
      EXPECT_EQ(changed, 0) << "pixels that differ from what the generator cuts";
      EXPECT_EQ(beyondTheView, 0) << "pixels of the mask beyond the view";

      // Only long thin outlines are shown larger in their slot.
      const double ratio = static_cast<double>(std::max(image.Width(), image.Height())) /
                           std::min(image.Width(), image.Height());
      if (auto* item = shape.GetComponent<plumwick::PuzzleItem>()) {
        EXPECT_GE(ratio, 1.5);
        EXPECT_EQ(item->scaleKoef.x, item->scaleKoef.y);
        EXPECT_GE(item->scaleKoef.x, 1.1f);
        EXPECT_LE(item->scaleKoef.x, 1.2f);
      } else {
        EXPECT_LT(ratio, 1.5);
      }
    }

    // Exactly once inside, nowhere outside; on the half-covered edge the rounding may go either way.
    int wrong = 0;
    for (size_t k = 0; k < sum.size(); ++k) {
      const bool edge = want[k] > 0 && want[k] < 255;
      if ((edge ? std::abs(sum[k] - want[k]) > 1 : sum[k] != want[k]) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << k % W << "," << k / W << ": the masks add up to " << sum[k] << ", not " << want[k];
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace jigsaw
