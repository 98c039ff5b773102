// A living picture without a level host: a main camera (100 pixels a unit, the screen's centre at
// the world origin), fingers through the engine's touch queue, and the input messages handed to
// the pressed object as the level's interaction mode hands them. RecordAction notes every run.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/frame/Game.h"
#include "game/frame/UserPref.h"
#include "game/input/InputHit.h"
#include "game/interactions/ActionBase.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

// An action that counts its runs and finishes at once (registered as "RecordAction").
struct RecordAction : ActionBase {
  int runs = 0;
  float lastRunAt = -1;  // game time of the last run

 protected:
  void DoAction() override {
    ++runs;
    lastRunAt = engine::Time::GameTime();
    Finish(0);
  }
};

class MiniGameFixture : public GameFixture {
 protected:
  static constexpr float kDt = 0.02f;

  MiniGameFixture() {
    engine::Screen::SetSize(1280, 720);  // the mini-games' positions below are read on this screen
    engine::Input::Reset();
    engine::InputSystem::Install();
    engine::SceneObject* rig = engine::SceneObject::Create("Camera");
    rig->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = rig->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(3.6f);
    camera->SetMain(true);
    plumwick::Game::UserPrefForTests();
  }
  ~MiniGameFixture() override { engine::Input::Reset(); }

  static plumwick::SaveData& Settings() { return plumwick::Game::UserPref()->Data(); }

  static engine::Vector2 Screen(engine::Vector2 world) { return {640 + world.x * 100, 360 + world.y * 100}; }

  // Builds the objects of a scene document (JSON text) without their hooks, so that a test can
  // still hand them what a file cannot name; Start gives them life.
  std::vector<engine::SceneObject*> Build(const std::string& json) {
    return engine::SceneReader::BuildScene(nlohmann::json::parse(json), "test scene", engine.Scenes().GetActiveScene());
  }
  void Start(const std::vector<engine::SceneObject*>& roots) { engine.Awaken(roots); }
  std::vector<engine::SceneObject*> BuildAndStart(const std::string& json) {
    auto roots = Build(json);
    Start(roots);
    return roots;
  }
  template <class T>
  static T* Find(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // An object at world (x, y) with a box collider of the given size, optionally below a parent.
  static engine::SceneObject* Make(const std::string& name, engine::Vector2 at, engine::SceneObject* parent = nullptr,
                                   engine::Vector2 box = {0, 0}) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetPosition({at.x, at.y, 0});
    if (box.x > 0) {
      auto* collider = o->AddComponent<engine::BoxCollider2D>();
      collider->SetSize(box);
      collider->SetIsTrigger(true);
    }
    return o;
  }

  // The finger goes down at a world point; the pressed object hears "OnInputDown".
  void Press(engine::SceneObject* on, engine::Vector2 world) {
    engine::Input::Queue({0, Screen(world), engine::FingerAction::Down});
    Frames(1);
    _pressed = on;
    if (on) on->SendMessage(plumwick::kOnInputDown, Hit(on, world));
  }
  void MoveTo(engine::Vector2 world, int frames = 1) {
    engine::Input::Queue({0, Screen(world), engine::FingerAction::Move});
    Frames(frames);
  }
  // The finger lifts; the object of the press hears "OnInputUp" (and "OnInputClick").
  void Release(engine::Vector2 world) {
    engine::Input::Queue({0, Screen(world), engine::FingerAction::Up});
    Frames(1);
    if (_pressed) {
      _pressed->SendMessage(plumwick::kOnInputUp, Hit(_pressed.Get(), world));
      _pressed->SendMessage(plumwick::kOnInputClick, Hit(_pressed.Get(), world));
    }
    _pressed.Reset();
    Frames(1);  // the ended touch leaves the list
  }
  void Tap(engine::SceneObject* on) {
    engine::Vector3 p = on->GetTransform().Position();
    Press(on, {p.x, p.y});
    Release({p.x, p.y});
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  template <class T>
  static T* Add(engine::SceneObject* o) {
    return o->AddComponent<T>();
  }

 private:
  static plumwick::InputHit Hit(engine::SceneObject* on, engine::Vector2 world) {
    plumwick::InputHit hit;
    hit.clickedObject = on;
    engine::Vector2 s = Screen(world);
    hit.clickPosition = {s.x, s.y, 0};
    hit.touchId = 0;
    return hit;
  }

  engine::Ref<engine::SceneObject> _pressed;
};
