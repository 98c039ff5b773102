#include "game/presentation/HideIfWide.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"

namespace plumwick {

void HideIfWide::OnEnable() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  // 768 / 1024 gives 0.75 and stays; a zero width gives 0 and hides.
  const float ratio = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.0f;
  if (!engine::Approximately(ratio, 0.75f)) Owner().SetActive(false);
}

ENGINE_REGISTER_COMPONENT(HideIfWide, "HideIfWide")

}  // namespace plumwick
