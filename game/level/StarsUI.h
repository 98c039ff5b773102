// StarsUI: a small star counter of the interface; the first `count` star images are shown.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiImage.h"

namespace plumwick {

class StarsUI : public engine::Component {
 public:
  // Shows the stars below `count` and hides the rest.
  void SetCount(int32_t count);
  // One star more; an error in the log, and no change, when every star is already shown.
  void WinStar();
  int32_t StarCount() const { return _starCount; }
  // The star images, as the scene file gives them (tests build the counter by hand).
  void SetStarsForTests(std::vector<engine::Ref<engine::UiImage>> stars) { _stars = std::move(stars); }

  static void Describe(engine::TypeDescription<StarsUI>& t) {
    t.Field("_stars", &StarsUI::_stars);
    t.Field("_starCount", &StarsUI::_starCount);
  }

 private:
  std::vector<engine::Ref<engine::UiImage>> _stars;
  int32_t _starCount = 0;
};

}  // namespace plumwick
