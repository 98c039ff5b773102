// The built jigsaw packs as the game loads them: every template reads with the engine's scene
// reader, every piece's mask loads as its sprite, and the masks placed at their targets cover the
// picture area exactly once — 255 in every pixel inside, 0 outside.
#include <gtest/gtest.h>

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

namespace jigsaw {
namespace {

using engine::SceneObject;

constexpr int W = PictureArea::kScreenWidth, H = PictureArea::kScreenHeight;

class JigsawPackFiles : public ::testing::Test {
 protected:
  engine::Engine engine_;
};

TEST_F(JigsawPackFiles, EveryPackLoadsAndItsMasksTileThePictureAreaExactly) {
  for (const PackSpec& spec : Catalogue()) {
    SCOPED_TRACE(spec.name);
    SceneObject* pack = engine::Resources::Load<SceneObject>(spec.name);
    ASSERT_NE(pack, nullptr);
    engine::Transform* items = pack->GetTransform().Find("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->ChildCount(), spec.PieceCount());

    // Each mask, drawn at 100 pixels per unit with its centre at its target, into the view.
    std::vector<int> sum(static_cast<size_t>(W) * H, 0);
    const std::vector<PieceMask> expected = RenderMasks(BuildLayout(spec));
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
      // The file is what the generator makes today: a clean build gives the same packs.
      EXPECT_EQ(x0, expected[i].box.x0);
      EXPECT_EQ(y0, expected[i].box.y0);
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
          const uint8_t a = image.At(x, y).a;
          ASSERT_EQ(a, expected[i].At(x0 + x, y0 + y));
          const int sx = x0 + x, sy = y0 + y;
          if (sx >= 0 && sy >= 0 && sx < W && sy < H) sum[static_cast<size_t>(sy) * W + sx] += a;
          else ASSERT_EQ(a, 0) << "a mask reaches beyond the view";
        }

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

    // Exactly once inside, nowhere outside; the picture area's edges fall on half pixels, and
    // there the rounding may go either way.
    int wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const double cx = std::clamp(std::min(x + 1.0, PictureArea::kRight) - std::max(x + 0.0, PictureArea::kLeft), 0.0, 1.0);
        const double cy = std::clamp(std::min(y + 1.0, PictureArea::kTop) - std::max(y + 0.0, PictureArea::kBottom), 0.0, 1.0);
        const int want = static_cast<int>(std::lround(cx * cy * 255));
        const int got = sum[static_cast<size_t>(y) * W + x];
        const bool edge = want > 0 && want < 255;
        if ((edge ? std::abs(got - want) > 1 : got != want) && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": the masks add up to " << got
                        << ", not " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace jigsaw
