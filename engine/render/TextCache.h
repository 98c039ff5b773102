// TextCache: strings rasterised into textures with SDL2_ttf, kept for reuse and keyed by
// (text, pixel size, wrap width, horizontal alignment).
//
// Notes
// - The text is white in every pixel; its alpha is the glyph coverage. Draw it with the "UI/Text" shader,
//   which takes the colour from the label, so one texture serves every colour.
// - Font choice per string: the main face (DejaVu Sans) unless it lacks glyphs that the Japanese
//   face (IPAGothic) has; then the whole string is set in the Japanese face, which also covers
//   Latin letters and digits, so a line never mixes two faces.
// - `wrapWidth` > 0 breaks lines at spaces (and CJK characters) to fit that many pixels;
//   "\n" always breaks. Wrapped lines line up by the alignment.
// - The cache holds at most `capacity` strings; the least recently used one goes first, and the
//   handles to its texture go empty. Callers keep the key, not the texture, and ask again.
// - Empty text gives a result with no texture and size 0 x 0.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;

struct RenderedText {
  Ref<Texture> texture;  // empty for empty text
  int width = 0;         // pixels
  int height = 0;
  int lineHeight = 0;    // distance between baselines, pixels
  std::string fontFamily;
  bool usedFallback = false;  // set in the Japanese face
};

class TextCache {
 public:
  explicit TextCache(size_t capacity = 256);
  ~TextCache();
  static TextCache& Shared();

  // The texture of the text, rasterised now or found in the cache. Throws FontError when no
  // font can be opened.
  RenderedText Get(std::string_view text, int pixelSize, int wrapWidth = 0,
                   HorizontalAlignment alignment = HorizontalAlignment::Left);

  size_t Size() const { return _entries.size(); }
  size_t Capacity() const { return _capacity; }
  size_t Rasterisations() const { return _rasterisations; }
  void Clear();

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<Texture> texture;
    RenderedText result;
  };
  RenderedText Rasterise(std::string_view text, int pixelSize, int wrapWidth, HorizontalAlignment alignment,
                         std::unique_ptr<Texture>& texture);

  size_t _capacity;
  size_t _rasterisations = 0;
  std::list<Entry> _entries;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> _index;
};

}  // namespace engine
