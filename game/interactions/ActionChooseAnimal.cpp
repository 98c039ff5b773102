#include "game/interactions/ActionChooseAnimal.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AnimalVoice.h"
#include "game/frame/Game.h"
#include "game/frame/Localization.h"
#include "game/level/IngameUI.h"
#include "game/level/SpaceRoot.h"

namespace plumwick {

using plumwick::OffsetType;
using plumwick::TweenParam;
using plumwick::TweenType;

void ActionChooseAnimal::DoAction() {
  plumwick::SpaceRoot* space = plumwick::Game::SpaceRoot();
  // Read once, so the flight does not follow a target that moves later.
  engine::Vector3 p = space->AnimalPosition()->Position();
  // Each track runs from 0 to _time, so x, y and scale arrive together, after 1.5 s by default; z
  // has no track.
  auto track = [this](TweenType type, float endValue) {
    TweenParam param;
    param.type = type;
    param.initTime = 0;
    param.endTime = _time;
    param.endValue = endValue;
    param.offsetType = OffsetType::GLOBAL;
    return param;
  };
  _tween.addObjectTween(&_animal->Owner(), {track(TweenType::X, p.x), track(TweenType::Y, p.y),
                                            track(TweenType::SCALE, _finalScale)},
                        false, 0);
  std::string name = plumwick::Game::Localization()->LocalizeKey(_animalName);
  // The voice is built from the localization key, not from the localized name.
  if (plumwick::IngameUI* ui = space->IngameMenu()) ui->SetAnimalVoice(plumwick::AnimalVoice(_animalName));
  space->ShowFinal(name, _animalSound);
  Finish(_time);
}

void ActionChooseAnimal::DoUpdate() { _tween.update(engine::Time::DeltaTime()); }

ENGINE_REGISTER_COMPONENT(ActionChooseAnimal, "ActionChooseAnimal")

}  // namespace plumwick
