#include "engine/render/Font.h"

#include <SDL2/SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/PackedFonts.h"
#else
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Match {
  std::string file;
  std::string family;
  bool familyMatched = false;
};

#ifdef __EMSCRIPTEN__
// A page has no fontconfig: the faces packed with its data, by family or by ":lang=<code>"; a
// family not packed gets the main face, as fontconfig's best substitute.
Match FindFont(const std::string& pattern, const std::string&) {
  constexpr std::string_view kLanguage = ":lang=";
  const std::string_view wanted = pattern;
  for (const web::PackedFace& face : web::kPackedFaces) {
    const bool byLanguage = wanted.starts_with(kLanguage) && !face.language.empty() &&
                            SameName(wanted.substr(kLanguage.size()), face.language);
    if (byLanguage || SameName(wanted, face.family))
      return {std::string(face.file), std::string(face.family), !byLanguage};
  }
  return {std::string(web::kPackedFaces[0].file), std::string(web::kPackedFaces[0].family), false};
}
#else
// Asks fontconfig for the best font for `pattern` ("DejaVu Sans", ":lang=ja").
Match FindFont(const std::string& pattern, const std::string& wantedFamily) {
  Match m;
  if (!FcInit()) return m;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!p) return m;
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, p, &result);
  FcPatternDestroy(p);
  if (!found) return m;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) m.file = reinterpret_cast<const char*>(file);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (i == 0) m.family = reinterpret_cast<const char*>(family);
    if (!wantedFamily.empty() && SameName(reinterpret_cast<const char*>(family), wantedFamily)) {
      m.family = reinterpret_cast<const char*>(family);
      m.familyMatched = true;
    }
  }
  FcPatternDestroy(found);
  return m;
}
#endif

void EnsureTtf() {
  if (!TTF_WasInit() && TTF_Init() != 0) throw FontError(std::string("Cannot start SDL2_ttf: ") + TTF_GetError());
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

Font::Font(std::filesystem::path file, std::string family)
    : Object(family), _file(std::move(file)), _family(std::move(family)) {}

Font::~Font() {
  for (auto& [size, face] : _sizes) TTF_CloseFont(face);
}

std::unique_ptr<Font> Font::FromFamily(const std::string& family, const std::string& language) {
  Match m = FindFont(family, family);
  if (!m.familyMatched && !language.empty()) {
    Match byLanguage = FindFont(":lang=" + language, {});
    if (!byLanguage.file.empty()) {
      Log::Warning("Font: no \"" + family + "\"; using \"" + byLanguage.family + "\" for language " + language);
      m = byLanguage;
      m.familyMatched = true;
    }
  }
  if (m.file.empty()) throw FontError("Font: fontconfig finds no font for \"" + family + "\"");
  if (!m.familyMatched) Log::Warning("Font: no \"" + family + "\"; using \"" + m.family + "\" instead");
  return std::unique_ptr<Font>(new Font(m.file, m.family));
}

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw FontError("Font: no font file " + file.string());
  return std::unique_ptr<Font>(new Font(file, file.stem().string()));
}

Font& Font::Main() {
  static std::unique_ptr<Font> font = FromFamily("DejaVu Sans");
  return *font;
}

Font& Font::Japanese() {
  static std::unique_ptr<Font> font = FromFamily("IPAGothic", "ja");
  return *font;
}

TTF_Font* Font::AtSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto it = _sizes.find(pixelSize);
  if (it != _sizes.end()) return it->second;
  EnsureTtf();
  TTF_Font* face = TTF_OpenFont(_file.string().c_str(), pixelSize);
  if (!face) throw FontError("Font: cannot open " + _file.string() + ": " + TTF_GetError());
  _sizes[pixelSize] = face;
  return face;
}

bool Font::Provides(char32_t codepoint) {
  // Glyph coverage does not depend on the size; ask any open size.
  TTF_Font* face = _sizes.empty() ? AtSize(16) : _sizes.begin()->second;
  return TTF_GlyphIsProvided32(face, static_cast<Uint32>(codepoint)) != 0;
}

int Font::CountMissing(std::string_view utf8) {
  int missing = 0;
  for (char32_t c : DecodeUtf8(utf8))
    if (c >= 0x20 && c != 0x7F && !Provides(c)) ++missing;
  return missing;
}

}  // namespace engine
