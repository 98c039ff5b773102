// A small living picture built in code: a stage logic at the root, controllers and actions below
// it, and helpers to press a controller, count frames and read the log.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/input/InputHit.h"
#include "game/interactions/ActionActivateObject.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/Logic.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

// A controller that offers a hint when told to and counts the hints it was shown.
class HintProbe : public plumwick::ActionControllerBase {
 public:
  bool offer = false;
  int shown = 0;
  bool HasNotify() override { return offer; }
  void ShowNotify(engine::Animator*) override { ++shown; }
  void Trigger() { StartActions(); }
};

// An action that finishes only when told to, and counts its frames while started.
class HeldAction : public ActionBase {
 public:
  int effects = 0, updates = 0;
  void Release(float time = 0) { Finish(time); }

 protected:
  void DoAction() override { ++effects; }
  void DoUpdate() override { ++updates; }
};

class LivingPicture : public GameFixture {
 protected:
  LivingPicture() {
    root = engine::SceneObject::Create("Logic");
    logic = root->AddComponent<plumwick::Logic>();
  }

  engine::SceneObject* Child(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->GetTransform().SetParent(&(parent ? parent : root)->GetTransform());
    return o;
  }
  template <class Controller = HintProbe>
  Controller* AddController(const std::string& name, int stage, engine::SceneObject* parent = nullptr) {
    Controller* c = Child(name, parent)->template AddComponent<Controller>();
    c->SetStageOrder(stage);
    return c;
  }
  // An instant action: it hides a throw-away object and finishes inside its Action call.
  ActionActivateObject* AddInstant(engine::SceneObject* on, float delay = 0) {
    auto* a = on->AddComponent<ActionActivateObject>();
    a->target = Child("Target of " + on->Name());
    a->activate = false;
    a->delay = delay;
    return a;
  }
  static void Press(engine::Component* c) { c->Owner().SendMessage(plumwick::kOnInputDown, plumwick::InputHit{}); }

  engine::SceneObject* root = nullptr;
  plumwick::Logic* logic = nullptr;
};
