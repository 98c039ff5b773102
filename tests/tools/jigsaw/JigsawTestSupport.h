// The generator's masks of a pack, cut once per test run and shared by the jigsaw tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/jigsaw/PackLayout.h"
#include "tools/jigsaw/PackMasks.h"

namespace jigsaw {

inline const std::vector<PieceMask>& MasksOf(const PackSpec& spec) {
  static std::map<std::string, std::vector<PieceMask>> cut;
  auto it = cut.find(spec.name);
  if (it == cut.end()) it = cut.emplace(spec.name, RenderMasks(BuildLayout(spec))).first;
  return it->second;
}

}  // namespace jigsaw
