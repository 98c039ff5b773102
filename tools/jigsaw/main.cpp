// plumwick_jigsaw: cuts the picture area into the game's jigsaw packs.
//
//   plumwick_jigsaw RESOURCES-DIR NAME...             writes every pack NAME ("Puzzles/7") below RESOURCES-DIR
//   plumwick_jigsaw --list                            prints every pack it knows
//   plumwick_jigsaw --preview OUT.png NAME [PICTURE]  draws pack NAME's pieces over a picture
//
// The build passes the full list it expects; a name the tool does not know, or a pack of the tool
// that the build does not ask for, is an error, so the two lists cannot drift apart. The output is
// the same on every run: each pack's shapes follow from its name alone.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/jigsaw/PackCatalogue.h"
#include "tools/jigsaw/PackMasks.h"
#include "tools/jigsaw/PackWriter.h"
#include "tools/jigsaw/Preview.h"

namespace {

const jigsaw::PackSpec* Find(const std::string& name) {
  for (const jigsaw::PackSpec& spec : jigsaw::Catalogue())
    if (spec.name == name) return &spec;
  return nullptr;
}

// Cuts and writes every pack, a few at a time: the packs are independent of each other. Returns
// false, after saying why, when any pack failed.
bool WriteAll(const std::filesystem::path& resources) {
  const std::vector<jigsaw::PackSpec>& packs = jigsaw::Catalogue();
  std::atomic<size_t> next{0};
  std::mutex errorsLock;
  std::vector<std::string> errors;
  auto work = [&] {
    for (size_t i; (i = next++) < packs.size();) {
      try {
        jigsaw::WritePack(resources, packs[i], jigsaw::RenderMasks(jigsaw::BuildLayout(packs[i])));
      } catch (const std::exception& error) {
        std::lock_guard<std::mutex> lock(errorsLock);
        errors.push_back(error.what());
      }
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  for (const std::string& e : errors) std::fprintf(stderr, "plumwick_jigsaw: %s\n", e.c_str());
  return errors.empty();
}

int Preview(int argc, char** argv) {
  const jigsaw::PackSpec* spec = Find(argv[3]);
  if (!spec) {
    std::fprintf(stderr, "plumwick_jigsaw: no pack is called \"%s\"\n", argv[3]);
    return 1;
  }
  jigsaw::RgbImage picture;
  if (argc == 5) picture = jigsaw::ReadRgbPng(argv[4]);
  jigsaw::WritePreview(argv[2], jigsaw::RenderMasks(jigsaw::BuildLayout(*spec)), picture);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (argc == 2 && first == "--list") {
    for (const jigsaw::PackSpec& spec : jigsaw::Catalogue())
      std::printf("%s %dx%d\n", spec.name.c_str(), spec.columns, spec.rows);
    return 0;
  }
  const bool preview = first == "--preview" && (argc == 4 || argc == 5);
  if (argc < 2 || (first.rfind("--", 0) == 0 && !preview)) {
    std::fprintf(stderr, "usage: %s RESOURCES-DIR NAME... | --list | --preview OUT.png NAME [PICTURE.png]\n", argv[0]);
    return 2;
  }
  try {
    if (preview) return Preview(argc, argv);

    const std::filesystem::path resources = argv[1];
    const std::set<std::string> wanted(argv + 2, argv + argc);
    bool listsAgree = true;
    for (const std::string& name : wanted)
      if (!Find(name)) {
        std::fprintf(stderr, "plumwick_jigsaw: no pack is called \"%s\"\n", name.c_str());
        listsAgree = false;
      }
    for (const jigsaw::PackSpec& spec : jigsaw::Catalogue())
      if (!wanted.count(spec.name)) {
        std::fprintf(stderr, "plumwick_jigsaw: \"%s\" is made here but not asked for by the build\n", spec.name.c_str());
        listsAgree = false;
      }
    if (!listsAgree) return 1;

    if (!WriteAll(resources)) return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "plumwick_jigsaw: %s\n", error.what());
    return 1;
  }
  return 0;
}
