// Text: fonts through fontconfig, rasterising with the Japanese fallback, the string cache, alignment.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/TextCache.h"

namespace engine {
namespace {

// Strings go through a TextCache, and the RenderedText that comes back is checked for its size,
// font and pixels; font coverage, UTF-8 decoding and box alignment are checked by direct calls
// that need no cache. Each test that uses a cache makes its own, so its counts start from nothing.
// Glyph pixels are white throughout and only alpha carries their shape, so this helper counts
// pixels more than half opaque to tell drawn text from a blank texture. The expected family names
// require DejaVu Sans and IPAGothic to be installed.
int VisiblePixels(const Texture& t) {
  int n = 0;
  for (Color32 c : t.GetImage().Pixels()) n += c.a > 128;
  return n;
}

TEST(TextTest, LatinCyrillicAndJapaneseRasteriseVisibleGlyphs) {
  struct Case {
    const char* text;
    bool fallback;
  };
  const Case cases[] = {
      {"Hello, plumwick!", false},
      {"Привет, мир", false},
      {"こんにちは世界", true},
      {"レベル 12", true},  // kana with Latin digits stays in one face
  };
  TextCache cache;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RenderedText r = cache.Get(c.text, 32);
    // Stops the test here, since the checks below dereference the texture.
    ASSERT_TRUE(r.texture);
    EXPECT_GT(r.width, 32);
    EXPECT_GE(r.height, 32);
    EXPECT_EQ(r.texture->Width(), r.width);
    EXPECT_GT(VisiblePixels(*r.texture), 100);
    EXPECT_EQ(r.usedFallback, c.fallback);
    EXPECT_EQ(r.fontFamily, c.fallback ? "IPAGothic" : "DejaVu Sans");
    // White in every pixel, the glyphs' soft edges too: the colour comes from the label.
    for (Color32 p : r.texture->GetImage().Pixels()) ASSERT_EQ(p, (Color32{255, 255, 255, p.a}));
  }
}

TEST(TextTest, TheMainFontHasNoKanaAndTheJapaneseFontHasThem) {
  EXPECT_TRUE(Font::Main().Provides(U'Ж'));
  EXPECT_FALSE(Font::Main().Provides(U'こ'));
  EXPECT_TRUE(Font::Japanese().Provides(U'こ'));
  // The two Latin letters are provided and the line break is not counted as missing, which leaves
  // the three kana.
  EXPECT_EQ(Font::Main().CountMissing("ab\nこんに"), 3);
}

TEST(TextTest, WrappingBreaksLinesWithinTheWidthAndNewlinesAlwaysBreak) {
  TextCache cache;
  RenderedText one = cache.Get("The little plum rolls down the hill", 24);
  // The third argument is the width limit in pixels. The call above leaves it out and must stay on
  // one line, which the height below two line heights confirms.
  RenderedText wrapped = cache.Get("The little plum rolls down the hill", 24, 120);
  EXPECT_LE(wrapped.width, 120);
  EXPECT_GE(wrapped.height, 3 * wrapped.lineHeight);
  EXPECT_LT(one.height, 2 * one.lineHeight);
  RenderedText lines = cache.Get("one\ntwo", 24);
  EXPECT_GE(lines.height, 2 * lines.lineHeight);
}

TEST(TextTest, CacheReusesTheTextureForTheSameKeyAndDropsTheLeastRecentlyUsed) {
  // Room for two entries, so the third distinct key has to push one out.
  TextCache cache(2);
  RenderedText a = cache.Get("apple", 20);
  EXPECT_EQ(cache.Get("apple", 20).texture, a.texture);
  // Two requests but one rasterisation: the second was answered from the cache.
  EXPECT_EQ(cache.Rasterisations(), 1u);
  RenderedText bigger = cache.Get("apple", 40);  // another size is another entry
  EXPECT_NE(bigger.texture, a.texture);
  EXPECT_GT(bigger.height, a.height);
  cache.Get("apple", 20);  // touch: now "apple"/40 is the oldest
  cache.Get("pear", 20);
  EXPECT_EQ(cache.Size(), 2u);
  // The test still holds this RenderedText, yet its texture is gone: a handle does not keep the
  // texture alive, so one kept across later Get calls has to be tested before use.
  EXPECT_FALSE(bigger.texture);  // evicted: its handle went empty
  EXPECT_TRUE(a.texture);
  EXPECT_EQ(cache.Get("apple", 20, 0, HorizontalAlignment::Center).texture == a.texture, false);
}

TEST(TextTest, EmptyTextHasNoTexture) {
  TextCache cache;
  RenderedText r = cache.Get("", 24);
  // Empty text is a normal result with an empty handle, and it takes up no cache entry.
  EXPECT_FALSE(r.texture);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(cache.Size(), 0u);
}

TEST(TextLayoutTest, BlockIsPlacedInItsBoxByBothAlignments) {
  const Rect box{10, 20, 100, 50};
  const Vector2 size{40, 10};
  struct Case {
    HorizontalAlignment h;
    VerticalAlignment v;
    float x, y;
  };
  // The box spans x 10 to 110 and y 20 to 70, with y pointing up. Top is therefore 70 - 10 = 60
  // and Right is 110 - 40 = 70, while the centred values are 10 + (100 - 40) / 2 = 40 and 20 + (50
  // - 10) / 2 = 40.
  const Case cases[] = {
      {HorizontalAlignment::Left, VerticalAlignment::Top, 10, 60},
      {HorizontalAlignment::Center, VerticalAlignment::Middle, 40, 40},
      {HorizontalAlignment::Right, VerticalAlignment::Bottom, 70, 20},
      {HorizontalAlignment::Center, VerticalAlignment::Top, 40, 60},
  };
  for (const Case& c : cases) {
    Rect r = AlignInRect(box, size, c.h, c.v);
    EXPECT_EQ(r, (Rect{c.x, c.y, 40, 10})) << int(c.h) << "/" << int(c.v);
  }
  // Larger than the box: centred text overflows both sides evenly.
  EXPECT_EQ(AlignInRect(box, {120, 10}, HorizontalAlignment::Center, VerticalAlignment::Middle).x, 0);
}

TEST(TextTest, Utf8DecodingReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("aЖこ"), std::u32string(U"aЖこ"));
  // 0xC3 opens a two-byte sequence, but the string ends before the second byte.
  EXPECT_EQ(DecodeUtf8("a\xC3"), std::u32string(U"a\uFFFD"));
  // 0xFF never occurs in UTF-8, and decoding must carry on with the byte after it. The literal is
  // split because "b" would otherwise be read as another hex digit of the escape.
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), std::u32string(U"\uFFFDb"));
}

}  // namespace
}  // namespace engine
