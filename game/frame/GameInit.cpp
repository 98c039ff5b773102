/*
 * Redirects a start in any other scene to the Initializing scene. On creation the component
 * removes its own object if a manager is already registered, stays idle if Initializing is active,
 * and otherwise clears the active root objects and loads that scene.
 */
#include "game/frame/GameInit.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/frame/Game.h"

namespace plumwick {

namespace {
std::string RuntimeVersion() {
  std::string version = "C++ " + std::to_string(__cplusplus);
#if defined(__clang__)
  // Clang also defines __GNUC__, so it has to be tested first.
  version += ", clang " __clang_version__;
#elif defined(__GNUC__)
  version += ", g++ " __VERSION__;
#endif
  return version;
}
}  // namespace

void GameInit::OnCreate() {
  engine::Log::Info("[GameInit] - Runtime: " + RuntimeVersion());
  if (Game::Manager()) {
    engine::DestroyImmediate(&Owner());
    return;
  }
  engine::SceneManager& scenes = engine::Engine::Current().Scenes();
  std::string activeName = scenes.GetActiveScene() ? scenes.GetActiveScene()->Name() : std::string();
  engine::Log::Info("[GameInit] - Start From: " + activeName);
  if (activeName == StateName(States::Initializing)) return;
  engine::Log::Info(std::string("[GameInit] - Load Init Level: ") + StateName(States::Initializing));
  // The roots are gathered first and destroyed afterwards, so destruction cannot disturb the lists
  // being walked. The transform comparison spares only a root, so this component belongs on a root
  // object to live until LoadScene.
  std::vector<engine::SceneObject*> roots;
  for (int i = 0; i < scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : scenes.GetSceneAt(i)->GetRootObjects())
      if (root->ActiveInHierarchy() && &root->GetTransform() != &GetTransform()) roots.push_back(root);
  for (engine::SceneObject* root : roots) engine::DestroyImmediate(root);
  scenes.LoadScene(StateName(States::Initializing), engine::LoadSceneMode::Single);
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::GameInit, "GameInit")
