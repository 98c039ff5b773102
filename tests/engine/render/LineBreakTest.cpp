// Line breaking by the script's rules: Japanese breaks between characters but never before a
// small kana or a closing mark, never after an opening one, and leaves no lone last character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Every character one unit wide.
float Characters(std::string_view text) {
  float n = 0;
  for (unsigned char c : text) n += (c & 0xc0) != 0x80;
  return n;
}

std::vector<std::string> Break(const std::string& text, float width) { return BreakLines(text, width, Characters); }

bool StartsWithAny(const std::string& line, const std::vector<std::string>& marks) {
  for (const auto& m : marks)
    if (line.rfind(m, 0) == 0) return true;
  return false;
}

TEST(LineBreak, JapaneseFollowsItsRulesInEveryWidth) {
  const std::vector<std::string> noStart{"ょ", "っ", "ゃ", "ゅ", "ッ", "ャ", "ュ", "ョ", "ァ", "ー", "、", "。", "」", "）", "！", "？"};
  const std::vector<std::string> texts{"ドラッグをかんたんにする", "ちょっとまってね。", "「はい」とこたえました、ピースをすくなく大きく",
                                       "キャッチボールをしよう！"};
  for (const std::string& text : texts)
    for (float width = 2; width <= 12; ++width) {
      SCOPED_TRACE(text + " in " + std::to_string(width));
      const auto lines = Break(text, width);
      std::string joined;
      for (const auto& l : lines) joined += l;
      EXPECT_EQ(joined, text) << "nothing lost or added";
      for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_FALSE(lines[i].empty());
        if (i > 0) {
          EXPECT_FALSE(StartsWithAny(lines[i], noStart)) << lines[i];
        }
        if (i + 1 < lines.size()) {
          EXPECT_NE(lines[i].substr(lines[i].size() - 3), "「");
        }
      }
      if (lines.size() > 1) {
        EXPECT_GE(Characters(lines.back()), 2) << "a lone last character";
      }
    }
}

TEST(LineBreak, TheLastCharacterIsNotLeftAloneAndWordsBreakAtSpaces) {
  EXPECT_EQ(Break("ドラッグをかんたんにする", 11), (std::vector<std::string>{"ドラッグをかんたんに", "する"}));
  EXPECT_EQ(Break("ドラッグをかんたんにする", 12), (std::vector<std::string>{"ドラッグをかんたんにする"}));
  EXPECT_EQ(Break("Easier dragging", 8), (std::vector<std::string>{"Easier", "dragging"}));
  EXPECT_EQ(Break("ab\nこんにちは", 3), (std::vector<std::string>{"ab", "こんに", "ちは"}));
  EXPECT_EQ(Break("Unbreakable", 4), (std::vector<std::string>{"Unbreakable"}));
}

// The real Japanese face: "Easier dragging" in a label a little narrower than the whole text
// sets two lines, the second with more than one kana.
TEST(LineBreak, TheRasterisedJapaneseLabelKeepsTwoKanaOnItsLastLine) {
  const std::string text = "ドラッグをかんたんにする";
  TextCache cache;
  const RenderedText whole = cache.Get(text, 32);
  const int narrower = whole.width - 8;
  const RenderedText wrapped = cache.Get(text, 32, narrower);
  EXPECT_GE(wrapped.height, 2 * wrapped.lineHeight);
  EXPECT_LT(wrapped.height, 3 * wrapped.lineHeight);
  // The shorter of the two lines spans two kana, not one.
  const Image& image = wrapped.texture->GetImage();
  auto span = [&](int y0, int y1) {
    int left = image.Width(), right = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (image.At(x, y).a > 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  const int lh = wrapped.lineHeight;
  const int lastLine = std::min(span(0, lh), span(lh, std::min(2 * lh, image.Height())));
  EXPECT_GT(lastLine, 48) << "two kana of 32 pixels";
}

}  // namespace
}  // namespace engine
