#include "tools/jigsaw/PackCatalogue.h"

#include <map>
#include <string>
#include <utility>

namespace jigsaw {
namespace {

// Grids whose cells are neither much wider nor much taller than high on the 10.23 x 7.03 area.
// The normal packs favour 6 and 9 pieces; the small ones start at two halves.
constexpr std::pair<int, int> kNormalGrids[] = {
    {2, 2}, {3, 2}, {3, 3}, {4, 2}, {3, 2}, {4, 3}, {2, 2}, {3, 3}, {5, 2}, {3, 2}, {4, 2}, {3, 3},
    {2, 2}, {4, 3}, {3, 2}, {5, 2}, {3, 3}, {4, 2}, {2, 2}, {3, 2}, {4, 3}, {3, 3}, {4, 2}};
constexpr std::pair<int, int> kSmallGrids[] = {{2, 1}, {2, 2}, {3, 1}, {3, 2}, {2, 2},
                                               {2, 1}, {3, 2}, {3, 1}, {2, 2}, {3, 2}};

}  // namespace

const std::vector<PackSpec>& Catalogue() {
  static const std::vector<PackSpec> packs = [] {
    std::vector<PackSpec> list;
    std::map<std::pair<int, int>, int> seen;
    auto add = [&](const std::string& set, const auto& grids) {
      int number = 0;
      for (auto [columns, rows] : grids)
        list.push_back({set + std::to_string(++number), columns, rows, seen[{columns, rows}]++});
    };
    add("Puzzles/", kNormalGrids);
    add("SmallPuzzles/", kSmallGrids);
    return list;
  }();
  return packs;
}

}  // namespace jigsaw
