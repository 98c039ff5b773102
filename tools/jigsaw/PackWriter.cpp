/*
 * Turns a pack's masks into PNG sprites and a JSON template that refers to them. WritePack stores
 * the pictures, clears out leftovers and finishes with the template, whose text PackTemplate
 * builds from the same masks. A mask's position in the vector ties the two together, as both get
 * their sprite paths from it through PieceSpritePath.
 */
#include "tools/jigsaw/PackWriter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "tools/jigsaw/PngFile.h"

namespace jigsaw {
namespace {

constexpr double kUnusualRatio = 1.5;
constexpr double kSmallestSlotScale = 1.1, kLargestSlotScale = 1.2;

std::string ObjectName(const std::string& pack) {
  std::string name = pack;
  std::replace(name.begin(), name.end(), '/', ' ');
  return name;
}

}  // namespace

double SlotScale(int width, int height) {
  const double ratio = static_cast<double>(std::max(width, height)) / std::min(width, height);
  if (ratio < kUnusualRatio) return 1;
  // Dividing by 1.25 makes the root reach the upper limit at a ratio of 1.8. A 200x120 box has
  // ratio 1.667 and gets about 1.155; at exactly 1.5 the root is 1.095 and is raised to 1.1.
  return std::clamp(std::sqrt(ratio / 1.25), kSmallestSlotScale, kLargestSlotScale);
}

std::string PieceSpritePath(const std::string& pack, size_t index) { return pack + "/piece_" + std::to_string(index + 1); }

std::string PackTemplate(const PackSpec& spec, const std::vector<PieceMask>& masks) {
  using Json = nlohmann::ordered_json;
  // One line per piece, so that a pack reads (and compares) piece by piece.
  std::string text = "{\"object\": {\"name\": " + Json(ObjectName(spec.name)).dump() +
                     ", \"children\": [{\"name\": \"Items\", \"children\": [\n";
  for (size_t i = 0; i < masks.size(); ++i) {
    const PixelBox& box = masks[i].box;
    const double x = PictureArea::WorldX(box.x0 + box.width / 2.0);
    const double y = PictureArea::WorldY(box.y0 + box.height / 2.0);
    Json components = Json::array();
    components.push_back({{"type", "SpriteRenderer"}, {"sprite", PieceSpritePath(spec.name, i)}});
    const double scale = SlotScale(box.width, box.height);
    // The exact comparison works because SlotScale returns either the literal 1 or at least 1.1.
    if (scale != 1.0) {
      const double rounded = std::round(scale * 100) / 100;
      components.push_back({{"type", "PuzzleItem"}, {"scaleKoef", {rounded, rounded}}});
    }
    const Json piece = {{"name", "Piece" + std::to_string(i + 1)},
                        {"transform", {{"localPosition", {x, y, 0}}}},
                        {"components", components}};
    text += "  " + piece.dump() + (i + 1 < masks.size() ? ",\n" : "\n");
  }
  return text + "]}]}}\n";
}

void WritePack(const std::filesystem::path& resources, const PackSpec& spec, const std::vector<PieceMask>& masks) {
  const std::filesystem::path folder = resources / spec.name;
  for (size_t i = 0; i < masks.size(); ++i) {
    const PieceMask& m = masks[i];
    // Grey and alpha, top row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(m.box.width) * m.box.height * 2);
    for (int row = 0; row < m.box.height; ++row)
      for (int x = 0; x < m.box.width; ++x) {
        const size_t to = (static_cast<size_t>(row) * m.box.width + x) * 2;
        pixels[to] = 255;
        // Masks count rows from the bottom, so picture row 0 takes the mask's last row.
        pixels[to + 1] = m.alpha[static_cast<size_t>(m.box.height - 1 - row) * m.box.width + x];
      }
    WritePng(resources / (PieceSpritePath(spec.name, i) + ".png"), m.box.width, m.box.height, 2, pixels);
  }
  // Masks of pieces this pack no longer has would only mislead.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string prefix = "piece_", suffix = ".png";
    // The size check demands at least one character between prefix and suffix. Without it
    // piece_.png would pass all_of with an empty number, and stoul would throw.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // With 12 masks, piece_13.png goes and piece_12.png stays; piece_1b.png fails the digit test
    // and is left alone.
    if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoul(number) > masks.size())
      std::filesystem::remove(entry.path());
  }
  // Comes last, so that a failed mask write throws before the template is replaced.
  WriteTextFile(resources / (spec.name + ".json"), PackTemplate(spec, masks));
}

}  // namespace jigsaw
