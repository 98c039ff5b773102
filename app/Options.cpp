#include "Options.h"

#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

// Takes i by reference and leaves it on the value, so the loop's ++i goes on to the next flag. The
// value is taken as it stands, even if it looks like a flag: "--data-dir --headless" names a
// folder "--headless".
std::string Need(int& i, int argc, char** argv) {
  std::string flag = argv[i];
  if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
  return argv[++i];
}

double PositiveNumber(const std::string& flag, const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "0.02s" leaves end at the "s" and is
  // refused. Writing !(v > 0) instead of v <= 0 also refuses NaN, for which every comparison is
  // false.
  if (text.empty() || *end != '\0' || !(v > 0)) throw std::invalid_argument(flag + " needs a positive number, not \"" + text + "\"");
  return v;
}

// "1280x720": both numbers whole and positive.
void ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  auto whole = [&](const std::string& part) {
    char* end = nullptr;
    long v = std::strtol(part.c_str(), &end, 10);
    // Each side may be 1 to 16384. In "1280x720x2" the second part is "720x2", which stops at its
    // "x" and is refused. A number too large for long comes back from strtol as the largest long,
    // so the upper limit catches it before the cast to int.
    if (part.empty() || *end != '\0' || v <= 0 || v > 16384)
      throw std::invalid_argument("--window needs a size like 1280x720, not \"" + text + "\"");
    return static_cast<int>(v);
  };
  // Without an "x" this call always throws, giving the common message. Otherwise x + 1 would wrap
  // round to 0 and "1280" would be read as 1280x1280.
  if (x == std::string::npos) whole("");
  width = whole(text.substr(0, x));
  height = whole(text.substr(x + 1));
}

}  // namespace

const char* UsageText() {
  return "usage: plumwick [flags]\n"
         "  --headless            run without a window\n"
         "  --frames N            stop after N frames\n"
         "  --fixed-dt S          every frame lasts S seconds (game and real clock)\n"
         "  --data-dir DIR        folder of the save file and other data\n"
         "  --language NAME       device language, e.g. German, Japanese\n"
         "  --scene NAME          start in another scene (the boot still goes through Initializing)\n"
         "  --content DIR         an extra content folder, searched first\n"
         "  --seed N              seed of the random numbers\n"
         "  --script FILE         replay the touches of FILE (JSON)\n"
         "  --window WxH          window size (headless: frame size); default 1280x720\n"
         "  --fullscreen          fill the screen\n"
         "  --screenshot FILE@N   write a PNG of what frame N (0 = the first) shows; repeatable\n"
         "  --no-ads              never show adverts\n"
         "  --level N             go from the menu straight to level N, as its icon does\n"
         "  --autoplay            play the level as a child would, then quit (non-zero if it cannot be finished)\n"
         "  --autoplay=platform   the same, its touches pushed as the platform's own finger events\n"
         "  --gizmos              draw the developers' gizmos over the game (colliders, frames, targets, pipes, awake controllers)\n"
         "  --devtools            the developer console opens from a 2 s hold on the bottom-left corner or the ` key\n"
         "  --check-content       check all content (scenes, templates, texts, levels), print every fault, quit\n"
         "  --monkey SEED         random taps, drags, long holds and several fingers, in every scene\n"
         "  --monkey-frames F     with --level and --autoplay: the monkey plays F frames of the level (its\n"
         "                        puzzle and picture, pausing and resuming, never leaving), then the\n"
         "                        autoplayer must finish it\n"
         "  --verbose             also print the information lines (start-up details, adverts, analytics, tools)\n"
         "  --help                this text\n";
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--frames") {
      std::string v = Need(i, argc, argv);
      char* end = nullptr;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 0) throw std::invalid_argument("--frames needs a whole number, not \"" + v + "\"");
      o.frames = n;
    } else if (flag == "--fixed-dt") {
      o.fixedDt = PositiveNumber(flag, Need(i, argc, argv));
    } else if (flag == "--data-dir") {
      o.dataDir = Need(i, argc, argv);
    } else if (flag == "--language") {
      o.language = Need(i, argc, argv);
    } else if (flag == "--scene") {
      o.scene = Need(i, argc, argv);
    } else if (flag == "--content") {
      o.contentRoots.push_back(Need(i, argc, argv));
    } else if (flag == "--seed") {
      o.seed = static_cast<unsigned>(PositiveNumber(flag, Need(i, argc, argv)));
    } else if (flag == "--script") {
      o.script = Need(i, argc, argv);
    } else if (flag == "--window") {
      ParseSize(Need(i, argc, argv), o.windowWidth, o.windowHeight);
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--screenshot") {
      std::string v = Need(i, argc, argv);
      auto request = engine::ParseScreenshotRequest(v);
      if (!request) throw std::invalid_argument("--screenshot needs FILE@FRAME, e.g. shot.png@120, not \"" + v + "\"");
      o.screenshots.push_back(*request);
    } else if (flag == "--no-ads") {
      o.noAds = true;
    } else if (flag == "--level") {
      std::string v = Need(i, argc, argv);
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 100000)
        throw std::invalid_argument("--level needs a level number (1 or more), not \"" + v + "\"");
      o.level = static_cast<int>(n);
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--autoplay=platform") {
      o.autoplay = true;
      o.autoplayPlatform = true;
    } else if (flag.rfind("--autoplay=", 0) == 0) {
      throw std::invalid_argument("--autoplay takes no value or \"=platform\", not \"" + flag + "\"");
    } else if (flag == "--monkey-frames") {
      std::string v = Need(i, argc, argv);
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 10000000)
        throw std::invalid_argument("--monkey-frames needs a number of frames (1 or more), not \"" + v + "\"");
      o.monkeyFrames = static_cast<int>(n);
    } else if (flag == "--gizmos") {
      o.gizmos = true;
    } else if (flag == "--devtools") {
      o.devtools = true;
    } else if (flag == "--check-content") {
      o.checkContent = true;
    } else if (flag == "--monkey") {
      std::string v = Need(i, argc, argv);
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || v[0] == '-' || *end != '\0' || n > 0xffffffffull)
        throw std::invalid_argument("--monkey needs a seed from 0 to 4294967295, not \"" + v + "\"");
      o.monkey = static_cast<unsigned>(n);
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown flag " + flag);
    }
  }
  if (o.monkey && !o.script.empty()) throw std::invalid_argument("--monkey and --script cannot be combined");
  if (o.monkeyFrames && !(o.monkey && o.autoplay && o.level))
    throw std::invalid_argument("--monkey-frames needs --monkey, --autoplay and --level");
  return o;
}

}  // namespace app
