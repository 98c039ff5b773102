// ContentLocation: finds the game's content — beside an installed executable (for example
// <prefix>/bin/plumwick reads <prefix>/share/plumwick), or, for a game run from its build
// folder, the build's generated content together with the source tree's checked-in content.
//
// Notes
// - A place holds the content when one of its folders has the content's project.json.
// - The installed place comes first, so an installed copy never reads a build tree that may
//   have moved on since; the build tree's folders, compiled in, are only the fallback.
// - The extra folders of --content are always searched first; they add to the content and
//   need not hold all of it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace app {

class ContentNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One place the content may be: its folders, searched in this order.
using ContentPlace = std::vector<std::filesystem::path>;

// The places for an executable in `executableDir`: the installed folder at `installedRelative`
// from it, then the build tree's folders.
std::vector<ContentPlace> ContentPlaces(const std::filesystem::path& executableDir,
                                        const std::filesystem::path& installedRelative,
                                        const ContentPlace& buildTree);

// The content roots to search: `extra` first, then the folders of the first place that holds
// the content. Throws ContentNotFound naming every folder looked at when none does.
std::vector<std::filesystem::path> FindContentRoots(const std::vector<std::filesystem::path>& extra,
                                                    const std::vector<ContentPlace>& places);

}  // namespace app
