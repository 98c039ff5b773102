// ActionChooseAnimal: the reveal of the level's animal. It flies the animal to the level host's
// animal position while scaling it to _finalScale, looks up the animal's localized name and hands
// name and voice to the level host's final panel; it finishes _time seconds later.
// Scene-file fields: "delay", "_animal", "_finalScale", "_time", "_animalName" (a localization
// key), "_animalSound".
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/interactions/ActionBase.h"
#include "game/tween/Tween.h"

namespace plumwick {

class ActionChooseAnimal : public ActionBase {
 public:
  // The localization key of the animal's name.
  const std::string& AnimalName() const { return _animalName; }

  static void Describe(engine::TypeDescription<ActionChooseAnimal>& t) {
    t.Base<ActionBase>()
        .Field("_animal", &ActionChooseAnimal::_animal)
        .Field("_finalScale", &ActionChooseAnimal::_finalScale)
        .Field("_time", &ActionChooseAnimal::_time)
        .Field("_animalName", &ActionChooseAnimal::_animalName)
        .Field("_animalSound", &ActionChooseAnimal::_animalSound);
  }

 protected:
  void DoUpdate() override;
  float GetPlayTimeInternal() override { return _time; }
  void DoAction() override;

 private:
  engine::Ref<engine::Transform> _animal;
  float _finalScale = 1;
  float _time = 1.5f;
  std::string _animalName;
  engine::Ref<engine::AudioClip> _animalSound;
  plumwick::Tween _tween;
};

}  // namespace plumwick
