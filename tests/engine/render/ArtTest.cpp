// The build's art: every SVG under content/art is rasterised into the built resources and loads
// as a texture of the size the SVG declares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The width and height attributes of the <svg> element.
std::pair<int, int> DeclaredSize(const fs::path& svg) {
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::smatch root;
  if (!std::regex_search(s, root, std::regex("<svg[^>]*>"))) return {0, 0};
  const std::string tag = root.str();
  std::smatch w, h;
  if (!std::regex_search(tag, w, std::regex("width=\"([0-9]+)\"")) ||
      !std::regex_search(tag, h, std::regex("height=\"([0-9]+)\"")))
    return {0, 0};
  return {std::stoi(w[1]), std::stoi(h[1])};
}

TEST(ArtTest, EverySvgIsRasterisedIntoTheResourcesAtItsDeclaredSize) {
  const fs::path art = fs::path(PLUMWICK_SOURCE_CONTENT) / "art";
  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(art)) {
    if (entry.path().extension() != ".svg") continue;
    ++pictures;
    fs::path relative = fs::relative(entry.path(), art).replace_extension(".png");
    SCOPED_TRACE(relative.string());
    const fs::path png = fs::path(PLUMWICK_BUILD_CONTENT) / "resources" / relative;
    ASSERT_TRUE(fs::is_regular_file(png));
    EXPECT_EQ(Application::FindContent(fs::path("resources") / relative), png);
    auto texture = Texture::Load(png);
    auto [width, height] = DeclaredSize(entry.path());
    EXPECT_EQ(texture->Width(), width);
    EXPECT_EQ(texture->Height(), height);
    int visible = 0;
    for (Color32 c : texture->GetImage().Pixels()) visible += c.a > 0;
    EXPECT_GT(visible, width * height / 10) << "mostly empty";
  }
  EXPECT_GE(pictures, 3);
}

}  // namespace
}  // namespace engine
