#include "game/frame/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/frame/Game.h"
#include "game/frame/Localization.h"

namespace plumwick {

void LocalizedText::UpdateText() {
  auto* label = Owner().GetComponent<engine::TextLabel>();
  if (!label) return;
  // Before the services exist (a scene opened on its own) the default language answers.
  if (Localization* localization = Game::Localization()) {
    label->SetText(localization->LocalizeKey(locText));
  } else {
    Localization fallback;
    label->SetText(fallback.LocalizeKey(locText));
  }
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::LocalizedText, "LocalizedText")
