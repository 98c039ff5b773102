#include "Options.h"

#include <cstdlib>
#include <stdexcept>

namespace app {
namespace {

std::string Need(int& i, int argc, char** argv) {
  std::string flag = argv[i];
  if (i + 1 >= argc) throw std::invalid_argument(flag + " needs a value");
  return argv[++i];
}

double PositiveNumber(const std::string& flag, const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(v > 0)) throw std::invalid_argument(flag + " needs a positive number, not \"" + text + "\"");
  return v;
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
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown flag " + flag);
    }
  }
  return o;
}

}  // namespace app
