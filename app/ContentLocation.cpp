/*
 * Lists the candidate places in order of preference, then settles on the first one that holds the
 * marker file and returns its folders behind the caller's extra ones.
 */
#include "ContentLocation.h"

#include <system_error>

namespace app {
namespace {

constexpr const char* kMarker = "project.json";

bool HoldsContent(const ContentPlace& place) {
  // With an error_code, is_regular_file returns false instead of throwing, so an absent folder
  // merely counts as one without the marker.
  std::error_code error;
  for (const auto& folder : place)
    if (std::filesystem::is_regular_file(folder / kMarker, error)) return true;
  return false;
}

}  // namespace

std::vector<ContentPlace> ContentPlaces(const std::filesystem::path& executableDir,
                                        const std::filesystem::path& installedRelative,
                                        const ContentPlace& buildTree) {
  std::vector<ContentPlace> places;
  // lexically_normal works on the text alone: "/opt/bin/" with "../share/x" becomes
  // "/opt/share/x". An empty executableDir is skipped, or the relative path would be looked up
  // from the working directory.
  if (!executableDir.empty()) places.push_back({(executableDir / installedRelative).lexically_normal()});
  places.push_back(buildTree);
  return places;
}

std::vector<std::filesystem::path> FindContentRoots(const std::vector<std::filesystem::path>& extra,
                                                    const std::vector<ContentPlace>& places) {
  for (const auto& place : places) {
    if (!HoldsContent(place)) continue;
    std::vector<std::filesystem::path> roots = extra;
    roots.insert(roots.end(), place.begin(), place.end());
    return roots;
  }
  std::string looked;
  for (const auto& place : places)
    for (const auto& folder : place) looked += "\n  " + folder.string();
  throw ContentNotFound(std::string("Cannot find the game's content: none of these folders has its ") +
                        kMarker + ":" + (looked.empty() ? std::string("\n  (none)") : looked));
}

}  // namespace app
