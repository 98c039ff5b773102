#include "game/devtools/InputLogger.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"
#include "game/input/InputHit.h"

namespace plumwick {

void InputLogger::OnCreate() {
  // The handler copies name, because the loop's reference is gone by the time a message arrives.
  for (const std::string& name : {plumwick::kOnInputDown, plumwick::kOnInputUp, plumwick::kOnInputClick})
    ListenMessage<plumwick::InputHit>(name, [this, name](const plumwick::InputHit& hit) {
      engine::Log::Info("[InputLogger] " + Owner().Name() + ": " + name + " at (" +
                        std::to_string(std::lround(hit.clickPosition.x)) + ", " +
                        std::to_string(std::lround(hit.clickPosition.y)) + ")");
    });
}

void InputLogger::LogClick() { engine::Log::Info("[InputLogger] " + Owner().Name() + ": clicked"); }

void InteractionHost::OnEnable() {
  _interaction = std::make_unique<plumwick::CommonInteraction>();
  _interaction->Active();
}

void InteractionHost::OnDisable() {
  // Deactive has to run before reset destroys the object; the check covers a disable with no
  // interaction held.
  if (_interaction) _interaction->Deactive();
  _interaction.reset();
}

ENGINE_REGISTER_COMPONENT(InputLogger, "InputLogger")
ENGINE_REGISTER_COMPONENT(InteractionHost, "InteractionHost")
ENGINE_REGISTER_UI_METHOD(InputLogger, "LogClick", &InputLogger::LogClick)

}  // namespace plumwick
