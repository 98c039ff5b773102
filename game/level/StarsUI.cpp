/*
 * Lights star images by position and keeps the count, which a win raises by one until it equals
 * the number of images.
 */
#include "game/level/StarsUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace plumwick {

void StarsUI::SetCount(int32_t count) {
  for (size_t i = 0; i < _stars.size(); ++i)
    if (_stars[i]) _stars[i]->Owner().SetActive(static_cast<int64_t>(i) < count);
  _starCount = count;
}

void StarsUI::WinStar() {
  // With 3 images a count of 2 still rises (3 < 3 fails), while 3 is refused; the 64-bit sum
  // cannot overflow.
  if (static_cast<int64_t>(_stars.size()) < static_cast<int64_t>(_starCount) + 1) {
    engine::Log::Error("All stars already won");
    return;
  }
  SetCount(_starCount + 1);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::StarsUI, "StarsUI")
