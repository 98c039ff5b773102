// PackedFonts: the fonts a page has. A browser has no fontconfig and no system fonts the game may
// read, so the web build packs the game's faces into its data file under /fonts (cmake/Web.cmake
// names the same files), and the font lookup picks from this table instead.
#pragma once

#include <string_view>

namespace engine::web {

struct PackedFace {
  std::string_view family;    // as the desktop's fontconfig names it
  std::string_view language;  // the language it is the face for (":lang=<code>"), or ""
  std::string_view file;      // where the data file puts it
};

// The first face is the main one, the stand-in for any family not packed.
inline constexpr PackedFace kPackedFaces[] = {
    {"DejaVu Sans", "", "/fonts/DejaVuSans.ttf"},
    {"IPAGothic", "ja", "/fonts/ipag.ttf"},
};

}  // namespace engine::web
