#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

// The text goes last, after three numbers, so slashes inside it cannot make two different requests
// share a key.
std::string KeyOf(std::string_view text, int pixelSize, int wrapWidth, HorizontalAlignment alignment) {
  std::string key = std::to_string(pixelSize) + "/" + std::to_string(wrapWidth) + "/" +
                    std::to_string(static_cast<int>(alignment)) + "/";
  key.append(text);
  return key;
}

int WrappedAlign(HorizontalAlignment a) {
  switch (a) {
    case HorizontalAlignment::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case HorizontalAlignment::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case HorizontalAlignment::Right: return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextCache::TextCache(size_t capacity) : _capacity(std::max<size_t>(capacity, 1)) {}

TextCache::~TextCache() = default;

TextCache& TextCache::Shared() {
  static TextCache cache;
  return cache;
}

void TextCache::Clear() {
  _entries.clear();
  _index.clear();
}

RenderedText TextCache::Get(std::string_view text, int pixelSize, int wrapWidth, HorizontalAlignment alignment) {
  if (text.empty()) return {};
  pixelSize = std::clamp(pixelSize, 1, 1000);
  wrapWidth = std::max(wrapWidth, 0);
  const std::string key = KeyOf(text, pixelSize, wrapWidth, alignment);
  auto found = _index.find(key);
  if (found != _index.end()) {
    _entries.splice(_entries.begin(), _entries, found->second);
    return found->second->result;
  }
  Entry entry;
  entry.key = key;
  entry.result = Rasterise(text, pixelSize, wrapWidth, alignment, entry.texture);
  _entries.push_front(std::move(entry));
  _index[key] = _entries.begin();
  while (_entries.size() > _capacity) {
    _index.erase(_entries.back().key);
    _entries.pop_back();
  }
  return _entries.front().result;
}

RenderedText TextCache::Rasterise(std::string_view text, int pixelSize, int wrapWidth, HorizontalAlignment alignment,
                                  std::unique_ptr<Texture>& texture) {
  Font* font = &Font::Main();
  bool fallback = false;
  if (int missing = font->CountMissing(text); missing > 0) {
    Font& japanese = Font::Japanese();
    if (japanese.CountMissing(text) < missing) {
      font = &japanese;
      fallback = true;
    }
  }
  TTF_Font* face = font->AtSize(pixelSize);
  TTF_SetFontWrappedAlign(face, WrappedAlign(alignment));
  const std::string utf8(text);
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(face, utf8.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
  if (!rendered) throw FontError("Text: cannot rasterise \"" + utf8 + "\": " + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) throw FontError(std::string("Text: cannot convert the rasterised text: ") + SDL_GetError());
  SDL_LockSurface(rgba);
  Image image = Image::FromTopDownRows(rgba->w, rgba->h, static_cast<const uint8_t*>(rgba->pixels),
                                       static_cast<size_t>(rgba->pitch));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  ++_rasterisations;

  RenderedText result;
  result.width = image.Width();
  result.height = image.Height();
  result.lineHeight = TTF_FontLineSkip(face);
  result.fontFamily = font->Family();
  result.usedFallback = fallback;
  if (!image.Empty()) {
    texture = std::make_unique<Texture>(std::move(image), "Text: " + utf8.substr(0, 32));
    result.texture = Ref<Texture>(texture.get());
  }
  return result;
}

}  // namespace engine
