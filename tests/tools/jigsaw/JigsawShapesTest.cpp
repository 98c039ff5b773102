// The jigsaw generator's shapes: exact coverage, tabs that belong to one piece each, straight
// picture edges, piece counts a small child can finish, and packs that do not look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/jigsaw/Coverage.h"
#include "tools/jigsaw/PackCatalogue.h"
#include "tools/jigsaw/PackLayout.h"
#include "tools/jigsaw/PackMasks.h"
#include "tests/tools/jigsaw/JigsawTestSupport.h"

namespace jigsaw {
namespace {

bool Inside(const Polyline& outline, Point p) {
  bool in = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Point a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Signed distance of p from the line through a and b; positive on its left.
double Offset(Point a, Point b, Point p) { return Cross(b - a, p - a) / Length(b - a); }

TEST(JigsawCoverage, IsTheExactAreaOfEveryPixel) {
  // A rectangle with edges on half and quarter pixels, walked both ways.
  const Polyline rect{{1.5, 1.25}, {4.5, 1.25}, {4.5, 3.0}, {1.5, 3.0}};
  const Polyline reversed(rect.rbegin(), rect.rend());
  const PixelBox box{0, 0, 6, 4};
  struct Case { int x, y; double area; };
  const Case cases[] = {{0, 1, 0.0}, {1, 1, 0.5 * 0.75}, {2, 1, 0.75}, {4, 1, 0.5 * 0.75}, {2, 2, 1.0}, {1, 2, 0.5}, {2, 3, 0.0}};
  for (const Polyline& outline : {rect, reversed}) {
    const CoverageMap map = Rasterise(outline, box);
    for (const Case& c : cases) EXPECT_NEAR(map.At(c.x, c.y), c.area, 1e-12) << c.x << "," << c.y;
  }
  // A slanted triangle: the pixels add up to its area.
  const Polyline triangle{{0.3, 0.2}, {5.7, 1.1}, {2.2, 3.9}};
  const CoverageMap map = Rasterise(triangle, box);
  double sum = 0;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) sum += map.At(x, y);
  EXPECT_NEAR(sum, std::abs(Cross(triangle[1] - triangle[0], triangle[2] - triangle[0])) / 2, 1e-9);
  EXPECT_THROW(Rasterise(triangle, PixelBox{1, 0, 3, 4}), std::invalid_argument);
}

TEST(JigsawCoverage, TwoShapesSharingAnEdgeAddUpToTheirUnion) {
  // A square cut by a wavy line: both halves use the identical line, one of them walked backwards.
  Polyline cut;
  for (int i = 0; i <= 40; ++i) cut.push_back({0.5 + 0.2 * i, 4.0 + 2.3 * std::sin(i * 0.37)});
  Polyline lower{{0.5, 0.5}, {8.5, 0.5}}, upper{{8.5, 8.5}, {0.5, 8.5}};
  lower.insert(lower.end(), cut.rbegin(), cut.rend());
  upper.insert(upper.end(), cut.begin(), cut.end());
  const PixelBox box{0, 0, 9, 9};
  const CoverageMap a = Rasterise(lower, box), b = Rasterise(upper, box);
  for (int y = 1; y < 8; ++y)
    for (int x = 1; x < 8; ++x) EXPECT_NEAR(a.At(x, y) + b.At(x, y), 1.0, 1e-12) << x << "," << y;
}

TEST(JigsawCatalogue, NamesEveryPackWithPiecesASmallChildCanFinish) {
  std::set<std::string> names;
  std::set<std::pair<int, int>> normalGrids;
  for (const PackSpec& spec : Catalogue()) {
    names.insert(spec.name);
    if (spec.name.rfind("SmallPuzzles/", 0) == 0) {
      EXPECT_GE(spec.PieceCount(), 2) << spec.name;
      EXPECT_LE(spec.PieceCount(), 6) << spec.name;
    } else {
      EXPECT_GE(spec.PieceCount(), 4) << spec.name;
      EXPECT_LE(spec.PieceCount(), 12) << spec.name;
      normalGrids.insert({spec.columns, spec.rows});
    }
    EXPECT_EQ(BuildLayout(spec).pieces.size(), static_cast<size_t>(spec.PieceCount())) << spec.name;
  }
  std::set<std::string> expected;
  for (int n = 1; n <= 23; ++n) expected.insert("Puzzles/" + std::to_string(n));
  for (int n = 1; n <= 10; ++n) expected.insert("SmallPuzzles/" + std::to_string(n));
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Catalogue().size(), expected.size());
  EXPECT_GE(normalGrids.size(), 4u);
}

TEST(JigsawLayout, EveryInnerEdgeHasOneKnobClearOfTheOthersAndThePictureEdgesAreStraight) {
  for (const PackSpec& spec : Catalogue()) {
    SCOPED_TRACE(spec.name);
    const PackLayout layout = BuildLayout(spec);
    int inner = 0;
    for (const Edge& e : layout.edges) {
      const Point a = e.points.front(), b = e.points.back();
      if (!e.inner) {
        // Straight, and on the picture's border.
        ASSERT_EQ(e.points.size(), 2u);
        const bool vertical = a.x == b.x;
        if (vertical)
          EXPECT_TRUE(a.x == PictureArea::kLeft || a.x == PictureArea::kRight);
        else
          EXPECT_TRUE(a.y == b.y && (a.y == PictureArea::kBottom || a.y == PictureArea::kTop));
        continue;
      }
      ++inner;
      // The line bulges far out to one side only; the other side has no more than a gentle bend.
      double left = 0, right = 0;
      Point tip = a;
      for (const Point& p : e.points) {
        const double d = Offset(a, b, p);
        if (d * e.tab.side > std::max(left, right)) tip = p;
        left = std::max(left, d);
        right = std::max(right, -d);
      }
      const double length = Length(b - a), bulge = e.tab.side > 0 ? left : right, other = e.tab.side > 0 ? right : left;
      EXPECT_GT(bulge, 0.2 * e.tab.size);
      EXPECT_GT(bulge, 0.08 * length);
      EXPECT_LT(other, 0.06 * length);
      // The knob's tip lies in the piece it belongs to, not in the one with the blank.
      const Point normal = Point{-(b - a).y, (b - a).x} * (e.tab.side / length);
      const Point inKnob = tip - normal * 2.0;
      EXPECT_TRUE(Inside(layout.Outline(e.TabPiece()), inKnob));
      EXPECT_FALSE(Inside(layout.Outline(e.BlankPiece()), inKnob));
    }
    EXPECT_EQ(inner, 2 * spec.columns * spec.rows - spec.columns - spec.rows);
    // No two knobs of a piece, and no knob and another side, come close enough to leave a sliver.
    for (int p = 0; p < spec.PieceCount(); ++p) EXPECT_GE(Clearance(layout, p), 20.0) << "piece " << p + 1;
  }
}

// The piece that covers most of each pixel: the pack's cut as a picture.
std::vector<int> CutMap(const std::vector<PieceMask>& masks) {
  std::vector<int> owner(PictureArea::kScreenWidth * PictureArea::kScreenHeight, -1);
  for (size_t p = 0; p < masks.size(); ++p) {
    const PixelBox& b = masks[p].box;
    for (int y = std::max(b.y0, 0); y < std::min(b.y0 + b.height, PictureArea::kScreenHeight); ++y)
      for (int x = std::max(b.x0, 0); x < std::min(b.x0 + b.width, PictureArea::kScreenWidth); ++x)
        if (masks[p].At(x, y) > 127) owner[y * PictureArea::kScreenWidth + x] = static_cast<int>(p);
  }
  return owner;
}

TEST(JigsawLayout, PacksOfOneGridAreCutDifferently) {
  std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::vector<int>>>> byGrid;
  for (const PackSpec& spec : Catalogue())
    byGrid[{spec.columns, spec.rows}].push_back({spec.name, CutMap(MasksOf(spec))});
  const double area = PictureArea::Width() * PictureArea::Height();
  for (const auto& [grid, packs] : byGrid)
    for (size_t i = 0; i < packs.size(); ++i)
      for (size_t j = i + 1; j < packs.size(); ++j) {
        size_t differing = 0;
        for (size_t k = 0; k < packs[i].second.size(); ++k) differing += packs[i].second[k] != packs[j].second[k];
        // Tabs, corners and bends all move: a few percent of the picture changes hands.
        EXPECT_GT(differing, area * 0.02) << packs[i].first << " and " << packs[j].first;
      }
}

}  // namespace
}  // namespace jigsaw
