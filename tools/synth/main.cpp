// plumwick_synth: draws the game's music and sound effects and writes them as WAV files.
//
//   plumwick_synth OUT-DIR NAME...    writes OUT-DIR/NAME.wav for each NAME ("Sounds/pop")
//   plumwick_synth --list             prints every name it knows
//
// The build passes the full list it expects; a name the tool does not know, or a sound of the
// tool that the build does not ask for, is an error, so the two lists cannot drift apart.
// The output is the same on every run: no clock and no outside randomness is used.
#include <cstdio>
#include <exception>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/synth/Effects.h"
#include "tools/synth/FarmCalls.h"
#include "tools/synth/Music.h"
#include "tools/synth/Wav.h"
#include "tools/synth/WildCalls.h"

namespace {

using synth::Buffer;

struct Entry {
  const char* name;
  float peak;  // final peak level: below full scale, quieter for the long, steady sounds
  std::function<Buffer()> make;
};

const std::vector<Entry>& Catalogue() {
  static const std::vector<Entry> entries = {
      {"Music/menu_1", 0.7f, [] { return synth::RenderSong(synth::kMenu1); }},
      {"Music/menu_2", 0.7f, [] { return synth::RenderSong(synth::kMenu2); }},
      {"Music/menu_3", 0.7f, [] { return synth::RenderSong(synth::kMenu3); }},
      {"Sounds/piece_pickup", 0.7f, [] { return synth::PiecePickup(520, 880); }},
      {"Sounds/piece_pickup_2", 0.7f, [] { return synth::PiecePickup(600, 1040); }},
      {"Sounds/piece_drop", 0.8f, [] { return synth::PieceDrop(79); }},    // G5, then D6
      {"Sounds/piece_drop_2", 0.8f, [] { return synth::PieceDrop(76); }},  // E5, then B5
      {"Sounds/finish", 0.8f, [] { return synth::Finish(); }},
      {"Sounds/pop", 0.8f, [] { return synth::Pop(); }},
      {"Sounds/rotate", 0.7f, [] { return synth::Rotate(); }},
      {"Sounds/water", 0.6f, [] { return synth::Water(); }},
      {"Sounds/rub", 0.45f, [] { return synth::Rub(); }},
      {"Sounds/cat", 0.7f, [] { return synth::Meow(); }},
      {"Sounds/duck", 0.7f, [] { return synth::Quack(); }},
      {"Sounds/owl", 0.7f, [] { return synth::Hoot(); }},
      {"Sounds/fish", 0.7f, [] { return synth::Blub(); }},
      {"Sounds/frog", 0.7f, [] { return synth::Ribbit(); }},
      {"Sounds/wolf", 0.6f, [] { return synth::Howl(); }},
      {"Sounds/elephant", 0.7f, [] { return synth::Trumpet(); }},
      {"Sounds/goat", 0.7f, [] { return synth::Bleat(); }},
      {"Sounds/splash", 0.6f, [] { return synth::Splash(); }},
      {"Sounds/boing", 0.6f, [] { return synth::Boing(); }},
      {"Sounds/thump", 0.7f, [] { return synth::Thump(); }},
      {"Sounds/cow", 0.7f, [] { return synth::Moo(); }},
      {"Sounds/pig", 0.7f, [] { return synth::Oink(); }},
      {"Sounds/monkey", 0.7f, [] { return synth::MonkeyCall(); }},
      {"Sounds/mouse", 0.6f, [] { return synth::Squeak(); }},
      {"Sounds/puddle", 0.7f, [] { return synth::PuddleSplash(); }},
      {"Sounds/bonk", 0.75f, [] { return synth::Bonk(); }},
  };
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const Entry& e : Catalogue()) std::printf("%s\n", e.name);
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT-DIR NAME... | --list\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::set<std::string> wanted(argv + 2, argv + argc);
  std::set<std::string> known;
  for (const Entry& e : Catalogue()) known.insert(e.name);
  bool listsAgree = true;
  for (const std::string& name : wanted)
    if (!known.count(name)) {
      std::fprintf(stderr, "plumwick_synth: no sound is called \"%s\"\n", name.c_str());
      listsAgree = false;
    }
  for (const std::string& name : known)
    if (!wanted.count(name)) {
      std::fprintf(stderr, "plumwick_synth: \"%s\" is made here but not asked for by the build\n", name.c_str());
      listsAgree = false;
    }
  if (!listsAgree) return 1;

  try {
    for (const Entry& e : Catalogue()) {
      Buffer buffer = e.make();
      synth::Normalize(buffer, e.peak);
      synth::WriteWav(out / (std::string(e.name) + ".wav"), buffer);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "plumwick_synth: %s\n", error.what());
    return 1;
  }
  return 0;
}
