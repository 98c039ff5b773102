// The animal heard on the final panel: the real executable plays a level with the autoplayer,
// which taps the animal, and the game's whole mix is captured on the frame clock
// (PLUMWICK_AUDIO_CAPTURE), so the run's sounds sit in the file where its frames put them.
// The call and the spoken name are found in the mix by matching the clips themselves: the name
// in the run's language, the call ending where the name begins, each heard whole and loud over
// the music beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "RunGame.h"
#include "engine/audio/AudioClip.h"

namespace {

constexpr int kRate = 44100;

// The left channel of interleaved stereo samples.
std::vector<float> Left(const int16_t* samples, size_t frames) {
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) out[i] = samples[2 * i];
  return out;
}

std::vector<float> ReadCapture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return Left(samples.data(), samples.size() / 2);
}

// A sound as the game mixes it (the same decoding and conversion), left channel.
std::vector<float> ReadClip(const std::string& resource) {
  const auto file = std::filesystem::path(PLUMWICK_BUILD_CONTENT) / "resources" / (resource + ".ogg");
  auto clip = engine::AudioClip::LoadFile(file, resource);
  if (!clip) return {};
  auto samples = clip->Samples();
  return Left(samples.data(), samples.size() / 2);
}

// How much of `mix` at `at` is `clip`: the normalised correlation over `clip[from, to)`, 1 when
// the mix there is the clip at some volume and nothing else.
double Match(const std::vector<float>& mix, size_t at, const std::vector<float>& clip, size_t from, size_t to) {
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = from; i < to && at + i < mix.size(); ++i) {
    xy += double(mix[at + i]) * clip[i];
    xx += double(mix[at + i]) * mix[at + i];
    yy += double(clip[i]) * clip[i];
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

// The volume of `clip` in `mix` at `at` (least squares).
double Gain(const std::vector<float>& mix, size_t at, const std::vector<float>& clip) {
  double xy = 0, yy = 0;
  for (size_t i = 0; i < clip.size() && at + i < mix.size(); ++i) {
    xy += double(mix[at + i]) * clip[i];
    yy += double(clip[i]) * clip[i];
  }
  return yy > 0 ? xy / yy : 0;
}

// Sums of `step` samples: the search runs on these first, then sample by sample near the best.
std::vector<float> Coarse(const std::vector<float>& s, size_t step) {
  std::vector<float> out(s.size() / step);
  for (size_t i = 0; i < out.size(); ++i)
    for (size_t j = 0; j < step; ++j) out[i] += s[i * step + j];
  return out;
}

struct Found {
  size_t at = 0;
  double match = 0;
};

// Where in `mix[from, to)` the clip matches best.
Found Locate(const std::vector<float>& mix, const std::vector<float>& clip, size_t from, size_t to) {
  constexpr size_t kStep = 32;
  const std::vector<float> coarseMix = Coarse(mix, kStep), coarseClip = Coarse(clip, kStep);
  Found coarse;
  const size_t last = std::min(to, mix.size() > clip.size() ? mix.size() - clip.size() : 0) / kStep;
  for (size_t at = from / kStep; at < last; ++at) {
    const double m = Match(coarseMix, at, coarseClip, 0, coarseClip.size());
    if (m > coarse.match) coarse = {at * kStep, m};
  }
  Found best;
  const size_t start = coarse.at > 2 * kStep ? coarse.at - 2 * kStep : 0;
  for (size_t at = start; at <= coarse.at + 2 * kStep; ++at) {
    const double m = Match(mix, at, clip, 0, clip.size());
    if (m > best.match) best = {at, m};
  }
  return best;
}

// The first and one past the last sample of a clip above a tenth of its peak: what is heard
// of it, without the quiet before and after (the spoken names have some).
std::pair<size_t, size_t> AudibleSpan(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  size_t first = s.size(), last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > peak / 10) {
      first = std::min(first, i);
      last = i + 1;
    }
  return {first, last};
}

struct VoiceCase {
  int level;
  const char* language;  // the interface language of the run ("English" is the device's with LANG=C)
  const char* call;      // the call's resource
  const char* animal;    // the animal's text key under "Animals."
};

void PrintTo(const VoiceCase& c, std::ostream* os) { *os << "level " << c.level << " in " << c.language; }

class AnimalVoice : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(AnimalVoice, TheTappedAnimalCallsAndThenSaysItsNameInTheRunsLanguage) {
  const VoiceCase& c = GetParam();
  e2e::TempDir data("voice-" + std::to_string(c.level));
  const auto capture = data.path / "mix.raw";
  // SDL's own copy of the mix goes nowhere; the capture holds the disk driver back between frames.
  const std::string env = "LANG=C SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0 "
                          "PLUMWICK_AUDIO_CAPTURE=" + e2e::ShellQuote(capture.string());
  auto run = e2e::RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "9000", "--data-dir",
                           (data.path / "d").string(), "--no-ads", "--level", std::to_string(c.level), "--autoplay",
                           "--language", c.language, "--seed", "3"},
                          env);
  ASSERT_EQ(run.exitCode, 0) << (run.lines.empty() ? std::string("no output") : run.lines.back());
  ASSERT_GE(run.Find("tap the animal"), 0);
  ASSERT_GE(run.Find("Audio capture: the mix goes to"), 0);

  const std::vector<float> mix = ReadCapture(capture);
  const std::vector<float> call = ReadClip(c.call);
  const std::vector<float> name = ReadClip(std::string("Voices/") + c.language + "/" + c.animal);
  ASSERT_FALSE(call.empty());
  ASSERT_FALSE(name.empty());
  ASSERT_GT(mix.size(), call.size() + name.size());

  // The name is played nowhere else: find it first, then the call just before it. The music
  // under the name keeps its match a little below the call's.
  const Found said = Locate(mix, name, 0, mix.size());
  EXPECT_GT(said.match, 0.85) << "the spoken name is in the mix";
  const size_t callFrom = said.at > call.size() + kRate / 2 ? said.at - call.size() - kRate / 2 : 0;
  const Found called = Locate(mix, call, callFrom, said.at);
  EXPECT_GT(called.match, 0.9) << "the call is in the mix before the name";
  // The name follows the call's end within a frame or two and a mixing buffer.
  const double gap = (double(said.at) - double(called.at + call.size())) / kRate;
  EXPECT_GE(gap, 0.0) << "call and name overlap";
  EXPECT_LE(gap, 0.1);

  for (const auto& [what, clip, found] : {std::tuple{"call", &call, called}, std::tuple{"name", &name, said}}) {
    SCOPED_TRACE(what);
    // Loud, not a faint echo under the music...
    const double gain = Gain(mix, found.at, *clip);
    EXPECT_GT(gain, 0.6);
    EXPECT_LT(gain, 1.5);
    // ...and heard whole: the second half of what is audible in the clip as well as the first.
    const auto [first, last] = AudibleSpan(*clip);
    ASSERT_LT(first, last);
    const size_t middle = (first + last) / 2;
    EXPECT_GT(Match(mix, found.at, *clip, first, middle), 0.8);
    EXPECT_GT(Match(mix, found.at, *clip, middle, last), 0.8);
  }

  // The name in this language, not another's.
  if (std::string(c.language) != "English") {
    const std::vector<float> english = ReadClip(std::string("Voices/English/") + c.animal);
    EXPECT_LT(Locate(mix, english, 0, mix.size()).match, 0.6);
  }
}

const VoiceCase kCases[] = {
    {1, "English", "Sounds/cat", "Cat"},
    {2, "German", "Sounds/duck", "Duck"},
    {4, "Finnish", "Sounds/fish", "Fish"},
};

INSTANTIATE_TEST_SUITE_P(Levels, AnimalVoice, ::testing::ValuesIn(kCases));

}  // namespace
