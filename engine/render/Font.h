// Font: a typeface found through fontconfig and opened with SDL2_ttf at the pixel sizes asked
// for, with the question "does it have a glyph for this character?".
//
// Notes
// - The game's two faces: `Main()` is DejaVu Sans (Latin and Cyrillic), `Japanese()` is IPAGothic;
//   DejaVu has no kana or kanji, so text falls back to the Japanese face (see TextCache).
// - A family fontconfig does not have is looked up by language instead (":lang=ja" for the
//   Japanese face) and, failing that, replaced by fontconfig's best substitute, with a warning.
//   Only a machine with no usable font at all makes FontError.
// - Sizes are pixels (SDL2_ttf's points at 72 dpi). Each size is opened once and kept.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Font : public Object {
 public:
  // The font file of `family` (or of a face for `language`, such as "ja", when the family is
  // missing); throws FontError when fontconfig finds nothing usable.
  static std::unique_ptr<Font> FromFamily(const std::string& family, const std::string& language = {});
  static std::unique_ptr<Font> FromFile(const std::filesystem::path& file);
  ~Font() override;

  // DejaVu Sans and IPAGothic, found on first use and kept for the process.
  static Font& Main();
  static Font& Japanese();

  const std::filesystem::path& File() const { return _file; }
  // The family fontconfig reported (the file's name for FromFile).
  const std::string& Family() const { return _family; }

  // The face at `pixelSize` (1..1000), opened on first use; throws FontError.
  TTF_Font* AtSize(int pixelSize);
  bool Provides(char32_t codepoint);
  // How many characters of the UTF-8 text (control characters aside) have no glyph here.
  int CountMissing(std::string_view utf8);

 private:
  Font(std::filesystem::path file, std::string family);

  std::filesystem::path _file;
  std::string _family;
  std::map<int, TTF_Font*> _sizes;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
