/*
 * Blends tinted pieces over a backdrop and stores the result as a PNG. WritePreview first finds
 * the dominant piece of each pixel, because outlines come from comparing neighbours, and then
 * colours the view in a second pass. Masks and the owner map count rows from the bottom, backdrop
 * and output from the top.
 */
#include "tools/jigsaw/Preview.h"

#include <algorithm>
#include <array>

namespace jigsaw {
namespace {

constexpr int W = PictureArea::kScreenWidth, H = PictureArea::kScreenHeight;

constexpr std::array<std::array<double, 3>, 6> kTints = {
    {{230, 60, 60}, {60, 160, 230}, {250, 200, 40}, {80, 190, 90}, {170, 90, 210}, {250, 140, 40}}};

// The backdrop at pixel (x, y) of the view, y from the top.
std::array<double, 3> Backdrop(const RgbImage& picture, int x, int y) {
  if (picture.width > 0) {
    const int px = x * picture.width / W, py = y * picture.height / H;
    const uint8_t* p = &picture.pixels[(static_cast<size_t>(py) * picture.width + px) * 3];
    return {double(p[0]), double(p[1]), double(p[2])};
  }
  if (y < H * 0.55) return {140 + 60.0 * y / H, 190 + 40.0 * y / H, 240};
  return {90, 170 - 50.0 * (y - H * 0.55) / H, 70};
}

}  // namespace

void WritePreview(const std::filesystem::path& file, const std::vector<PieceMask>& masks, const RgbImage& picture) {
  // The piece that covers most of each pixel, to find the outlines.
  std::vector<int> owner(static_cast<size_t>(W) * H, -1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Starting at 0 with a strict comparison leaves uncovered pixels at -1 and gives a tie to
      // the earlier piece.
      int best = 0;
      for (size_t p = 0; p < masks.size(); ++p)
        if (masks[p].At(x, y) > best) {
          best = masks[p].At(x, y);
          owner[static_cast<size_t>(y) * W + x] = static_cast<int>(p);
        }
    }
  // Clamping makes a pixel at the view's border its own neighbour, so the border itself draws no
  // outline.
  auto ownerAt = [&](int x, int y) { return owner[static_cast<size_t>(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)]; };

  std::vector<uint8_t> out(static_cast<size_t>(W) * H * 3);
  for (int row = 0; row < H; ++row) {
    const int y = H - 1 - row;  // masks count rows from the bottom
    for (int x = 0; x < W; ++x) {
      std::array<double, 3> c = Backdrop(picture, x, row);
      double covered = 0;
      std::array<double, 3> tint{0, 0, 0};
      for (size_t p = 0; p < masks.size(); ++p) {
        const double a = masks[p].At(x, y) / 255.0;
        covered += a;
        for (int k = 0; k < 3; ++k) tint[k] += a * kTints[p % kTints.size()][k];
      }
      // Fully covered, a channel is 55% backdrop and 45% tint: 200 under tint 100 gives 155.
      // Uncovered, 40% of the backdrop is left, so 200 becomes 80.
      for (int k = 0; k < 3; ++k) c[k] = c[k] * (1 - 0.45 * covered) + 0.45 * tint[k] - (1 - covered) * 0.6 * c[k];
      const int here = ownerAt(x, y);
      // Pixels on both sides of a seam see a different owner, so the line between two pieces is
      // two pixels wide.
      if (here >= 0 && (ownerAt(x + 1, y) != here || ownerAt(x, y + 1) != here || ownerAt(x - 1, y) != here ||
                        ownerAt(x, y - 1) != here))
        c = {40, 30, 30};
      for (int k = 0; k < 3; ++k) out[(static_cast<size_t>(row) * W + x) * 3 + k] = static_cast<uint8_t>(std::clamp(c[k], 0.0, 255.0));
    }
  }
  WritePng(file, W, H, 3, out);
}

}  // namespace jigsaw
