#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace engine {

Rect AlignInRect(Rect box, Vector2 size, HorizontalAlignment horizontal, VerticalAlignment vertical) {
  float x = box.x;
  // A larger block gives a negative offset: width 140 in a box of 100 starts 20 left of it.
  if (horizontal == HorizontalAlignment::Center) x = box.x + (box.width - size.x) / 2;
  if (horizontal == HorizontalAlignment::Right) x = box.xMax() - size.x;
  float y = box.yMax() - size.y;  // top
  if (vertical == VerticalAlignment::Middle) y = box.y + (box.height - size.y) / 2;
  if (vertical == VerticalAlignment::Bottom) y = box.y;
  return {x, y, size.x, size.y};
}

namespace {

struct Glyph {
  size_t begin, end;  // bytes of the text
  char32_t code;
};

std::vector<Glyph> Decode(std::string_view text) {
  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
    if (i + length > text.size()) length = 1;  // cut short: one byte on its own
    char32_t code = length == 1 ? lead : lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    glyphs.push_back({i, i + length, code});
    i += length;
  }
  return glyphs;
}

bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x30ff) ||  // CJK marks, hiragana, katakana
         (c >= 0x3400 && c <= 0x9fff) ||  // kanji
         (c >= 0xac00 && c <= 0xd7af) ||  // hangul
         (c >= 0xff00 && c <= 0xffef);    // full-width forms
}

// Characters a line must not start with: small kana, the prolonged-sound and iteration marks,
// closing brackets and the marks that end a phrase.
bool MustNotStartLine(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿー"
      U"ゝゞヽヾ々〻、。，．・：；！？）」』】〕〉》〗〙〟｝］）｣…‥゛゜,.!?:;)]}";
  return kMarks.find(c) != std::u32string_view::npos;
}

// Opening brackets, which stay with what follows them.
bool MustNotEndLine(char32_t c) {
  static constexpr std::u32string_view kMarks = U"（「『【〔〈《〖〘〝｛［（｢([{";
  return kMarks.find(c) != std::u32string_view::npos;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

// May a line end after glyph i-1 and the next begin at glyph i?
bool CanBreakBefore(const std::vector<Glyph>& g, size_t i) {
  if (i == 0 || i >= g.size()) return false;
  const char32_t before = g[i - 1].code, after = g[i].code;
  if (IsSpace(after)) return false;            // the space stays at the end of the line
  if (IsSpace(before)) return true;            // between words
  if (MustNotStartLine(after) || MustNotEndLine(before)) return false;
  return IsCjk(before) || IsCjk(after);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (text.size() >= 3 && text.substr(text.size() - 3) == "\u3000") text.remove_suffix(3);
  return text;
}

void BreakParagraph(std::string_view text, float maxWidth, const std::function<float(std::string_view)>& width,
                    std::vector<std::string>& lines) {
  const std::vector<Glyph> g = Decode(text);
  std::vector<size_t> starts{0};  // the glyph each line starts with
  size_t lastBreak = 0;
  for (size_t i = 1; i <= g.size(); ++i) {
    if (i < g.size() && CanBreakBefore(g, i)) {
      const size_t from = g[starts.back()].begin;
      if (width(Trimmed(text.substr(from, g[i].begin - from))) > maxWidth && lastBreak > starts.back())
        starts.push_back(lastBreak);
      lastBreak = i;
    }
    if (i == g.size()) {
      const size_t from = g[starts.back()].begin;
      if (width(Trimmed(text.substr(from))) > maxWidth && lastBreak > starts.back()) starts.push_back(lastBreak);
    }
  }
  // A last line of one character: move the break before it back to the one before, if that
  // keeps something on the line above.
  if (starts.size() >= 2 && g.size() - starts.back() == 1) {
    const size_t previousStart = starts[starts.size() - 2];
    for (size_t b = starts.back() - 1; b > previousStart; --b)
      if (CanBreakBefore(g, b)) {
        starts.back() = b;
        break;
      }
  }
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t from = g[starts[k]].begin;
    const size_t to = k + 1 < starts.size() ? g[starts[k + 1]].begin : text.size();
    lines.emplace_back(Trimmed(text.substr(from, to - from)));
  }
}

}  // namespace

bool HasCjk(std::string_view text) {
  for (const Glyph& g : Decode(text))
    if (IsCjk(g.code)) return true;
  return false;
}

std::vector<std::string> BreakLines(std::string_view text, float maxWidth,
                                    const std::function<float(std::string_view)>& width) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    const size_t newline = text.find('\n', from);
    const std::string_view paragraph = text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
    if (paragraph.empty()) lines.emplace_back();
    else BreakParagraph(paragraph, maxWidth, width, lines);
    if (newline == std::string_view::npos) break;
    from = newline + 1;
  }
  return lines;
}

}  // namespace engine
