// Options: the command-line flags of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"

namespace app {

struct Options {
  bool headless = false;
  bool noAds = false;                    // adverts are never ready
  bool gizmos = false;                   // developers' gizmos drawn from the first frame
  bool devtools = false;                 // the corner hold and the back-quote key open the console
  std::optional<long long> frames;       // stop after this many frames
  std::optional<double> fixedDt;         // fixed frame time in seconds (the real clock follows it)
  std::string dataDir;                   // persistent data folder
  std::string language;                  // device language override ("German")
  std::string scene = "Initializing";    // the scene to start in
  std::vector<std::string> contentRoots; // extra content roots, searched first
  std::optional<unsigned> seed;          // random seed
  std::string script;                    // touches to replay
  int windowWidth = 1280;                // the window, or the headless frame, in pixels
  int windowHeight = 720;
  bool fullscreen = false;
  std::vector<engine::ScreenshotRequest> screenshots;  // pictures of frames to write
  std::optional<int> level;              // start this level from the menu
  bool autoplay = false;                 // play the level through the touch queue, then quit
  bool autoplayPlatform = false;         // --autoplay=platform: its touches as the platform's own finger events
  bool checkContent = false;             // check every scene, template and text, print the faults, quit
  bool help = false;
  bool verbose = false;                  // information lines are printed too
  std::optional<unsigned> monkey;        // random touches of this seed, in place of a script
  std::optional<int> monkeyFrames;       // with --autoplay: the monkey plays this many frames of the level first
};

// Parses argv; throws std::invalid_argument with a message naming the bad flag.
Options ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace app
