/*
 * Turns the text notation into notes and chords counted in steps. Words cuts the text into tokens,
 * ReadRoot takes the note letter and accidental off the front of one, and what remains decides the
 * rest: an octave digit for a pitch, a quality for a chord. Anything that does not fit throws, so
 * a caller never gets a partly read score.
 */
#include "tools/synth/Score.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace synth {
namespace {

// Splits at white space; a bar line is a word of its own even with no space around it.
std::vector<std::string_view> Words(std::string_view text) {
  // The views point into `text`, which must outlive them.
  std::vector<std::string_view> words;
  auto separator = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '|'; };
  size_t i = 0;
  while (i < text.size()) {
    // Adjacent string literals join with no space, so a tune can contain "|A5:2"; this yields "|"
    // and then "A5:2".
    if (text[i] == '|') words.push_back(text.substr(i++, 1));
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

int PitchClass(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Reads a note letter and an optional sharp or flat from the front of `text`: semitones above the
// C of its octave (-1 for Cb, 12 for B#), or nothing.
std::optional<int> ReadRoot(std::string_view& text) {
  // On failure `text` is left as it was; on success the characters read are gone from its front.
  int pitch = text.empty() ? -1 : PitchClass(text[0]);
  if (pitch < 0) return std::nullopt;
  text.remove_prefix(1);
  if (!text.empty() && text[0] == '#') {
    ++pitch;
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == 'b') {
    // Only a lower-case b is a flat, so "Bb" reads as 11 - 1 = 10.
    --pitch;
    text.remove_prefix(1);
  }
  return pitch;
}

}  // namespace

int ParsePitch(std::string_view name) {
  std::string_view rest = name;
  std::optional<int> pitch = ReadRoot(rest);
  if (!pitch || rest.size() != 1 || !std::isdigit(static_cast<unsigned char>(rest[0])))
    throw std::runtime_error("not a pitch: \"" + std::string(name) + "\"");
  // The accidental is added after the octave, so it may cross into the next one: "F#4" is 12 * 5 +
  // 6 = 66, and "Cb4" is 60 - 1 = 59, the same as "B3".
  return 12 * (rest[0] - '0' + 1) + *pitch;
}

std::vector<ScoreNote> ParseMelody(std::string_view text, int stepsPerBar, int& bars) {
  std::vector<ScoreNote> notes;
  int position = 0, barStart = 0;
  bars = 0;
  auto closeBar = [&] {
    // A note held over a bar line fails here too, since its full length counts towards the bar it
    // starts in. So does an empty bar, with 0 steps.
    if (position - barStart != stepsPerBar)
      throw std::runtime_error("bar " + std::to_string(bars + 1) + " holds " + std::to_string(position - barStart) +
                               " steps, not " + std::to_string(stepsPerBar));
    ++bars;
    barStart = position;
  };
  for (std::string_view word : Words(text)) {
    if (word == "|") {
      closeBar();
      continue;
    }
    size_t colon = word.find(':');
    // A missing colon or a length without digits becomes 0, which the next line rejects.
    int length = colon == std::string_view::npos ? 0 : std::atoi(std::string(word.substr(colon + 1)).c_str());
    if (length <= 0) throw std::runtime_error("bar " + std::to_string(bars + 1) + ": no length in \"" + std::string(word) + "\"");
    std::string_view pitch = word.substr(0, colon);
    if (pitch != "r") notes.push_back({position, length, ParsePitch(pitch)});
    position += length;
  }
  // The last bar needs no closing "|". If it has one, position equals barStart and the bar is not
  // counted twice.
  if (position > barStart) closeBar();
  return notes;
}

std::vector<Chord> ParseChords(std::string_view text) {
  std::vector<Chord> chords;
  for (std::string_view word : Words(text)) {
    // Bar lines only help the reader here; each chord word stands for one bar.
    if (word == "|") continue;
    std::string_view rest = word;
    std::optional<int> root = ReadRoot(rest);
    if (!root) throw std::runtime_error("not a chord: \"" + std::string(word) + "\"");
    // Brings Cb (-1) round to 11 and B# (12) to 0, the 0..11 range RenderSong's note sums rely on.
    Chord chord{(*root + 12) % 12, {}};
    if (rest.empty()) chord.intervals = {0, 4, 7};
    else if (rest == "m") chord.intervals = {0, 3, 7};
    else if (rest == "7") chord.intervals = {0, 4, 7, 10};
    else if (rest == "m7") chord.intervals = {0, 3, 7, 10};
    else throw std::runtime_error("not a chord: \"" + std::string(word) + "\"");
    chords.push_back(chord);
  }
  return chords;
}

}  // namespace synth
