#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"

namespace engine {

struct SceneManager::Request {
  enum class Kind { Load, Unload } kind = Kind::Load;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;
  bool immediate = false;  // LoadScene: no held activation, no progress steps
  bool parsed = false;
  nlohmann::json document;
  std::string file;
};

SceneManager::SceneManager(Engine& engine) : _engine(engine), _persistent(std::make_unique<Scene>("Persistent", true)) {}

SceneManager::~SceneManager() = default;

Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (const auto& s : _scenes)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name) {
  _scenes.push_back(std::make_unique<Scene>(name));
  Scene* scene = _scenes.back().get();
  if (!_active) _active = scene;
  return scene;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto r = std::make_unique<Request>();
  r->name = name;
  r->mode = mode;
  r->op = std::make_shared<AsyncOperation>();
  r->immediate = true;
  _requests.push_back(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto r = std::make_unique<Request>();
  r->name = name;
  r->mode = mode;
  r->op = std::make_shared<AsyncOperation>();
  auto op = r->op;
  _requests.push_back(std::move(r));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto r = std::make_unique<Request>();
  r->kind = Request::Kind::Unload;
  r->name = name;
  r->op = std::make_shared<AsyncOperation>();
  auto op = r->op;
  _requests.push_back(std::move(r));
  return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  auto file = SceneReader::SceneFile(name);
  if (file.empty()) throw SceneFileError("scenes/" + name + ".json", "", "no such scene file");
  nlohmann::json doc = SceneReader::ParseFile(file, name);
  Activate(file.string(), &doc, mode);
  Scene* scene = nullptr;
  for (auto it = _scenes.rbegin(); it != _scenes.rend() && !scene; ++it)
    if ((*it)->Name() == name) scene = it->get();
  return scene;
}

void SceneManager::Step() {
  // Requests made while this step runs (by hooks of a scene being built) wait for the next one.
  std::vector<std::unique_ptr<Request>> current = std::move(_requests);
  _requests.clear();
  std::vector<std::unique_ptr<Request>> keep;
  for (auto& r : current) {
    AsyncOperation& op = *r->op;
    if (r->kind == Request::Kind::Unload) {
      Scene* scene = GetSceneByName(r->name);
      if (!scene) {
        op._error = "no loaded scene \"" + r->name + "\"";
        Log::Error("Cannot unload scene: " + op._error);
      } else {
        UnloadNow(scene);
      }
      op._progress = 1;
      op._done = true;
      continue;
    }
    if (!r->parsed) {
      try {
        auto file = SceneReader::SceneFile(r->name);
        if (file.empty()) throw SceneFileError("scenes/" + r->name + ".json", "", "no such scene file");
        r->document = SceneReader::ParseFile(file, r->name);
        r->parsed = true;
        op._progress = 0.9f;
        r->file = file.string();
      } catch (const std::exception& e) {
        op._error = e.what();
        Log::Error(std::string("Cannot load scene \"") + r->name + "\": " + e.what());
        op._progress = 1;
        op._done = true;
        continue;
      }
      if (!r->immediate) {
        keep.push_back(std::move(r));
        continue;
      }
    }
    if (!r->immediate && !op._allowActivation) {
      keep.push_back(std::move(r));
      continue;
    }
    try {
      Activate(r->file, &r->document, r->mode);
    } catch (const std::exception& e) {
      op._error = e.what();
      Log::Error(std::string("Cannot load scene \"") + r->name + "\": " + e.what());
    }
    op._progress = 1;
    op._done = true;
  }
  for (auto& r : _requests) keep.push_back(std::move(r));
  _requests = std::move(keep);
}

void SceneManager::Activate(const std::string& file, const void* parsedDocument, LoadSceneMode mode) {
  const auto& doc = *static_cast<const nlohmann::json*>(parsedDocument);
  std::string name = std::filesystem::path(file).stem().string();
  auto scene = std::make_unique<Scene>(name);
  Scene* raw = scene.get();
  // Built first, without hooks: a faulty file throws here and the loaded scenes stay.
  std::vector<SceneObject*> roots = SceneReader::BuildScene(doc, file, raw);
  std::vector<Scene*> old;
  for (auto& s : _scenes) old.push_back(s.get());
  // The new scene is active before the old ones go, so that what their teardown hooks create
  // lands in it; its own objects wait unborn (unseen by searches) until the old ones are gone.
  _scenes.push_back(std::move(scene));
  if (mode == LoadSceneMode::Single || !_active) _active = raw;
  if (mode == LoadSceneMode::Single)
    for (Scene* s : old) UnloadNow(s);
  _engine.Awaken(roots);
}

void SceneManager::UnloadNow(Scene* scene) {
  // Unloaded and no longer active before the first hook runs: objects made by the hooks go to
  // another scene (Engine::CreateObject), never into this one, which is freed below.
  scene->_loaded = false;
  if (_active == scene) {
    _active = nullptr;
    for (auto& s : _scenes)
      if (s.get() != scene && s->IsLoaded()) {
        _active = s.get();
        break;
      }
  }
  // A hook may still turn an object of this scene into a root of it; each round takes those.
  constexpr int kRounds = 16;
  bool quiet = false;
  for (int round = 0;; ++round) {
    std::vector<SceneObject*> roots;
    for (Transform* t : scene->_roots)
      if (t->Owner().IsAlive() && !t->Owner()._destroying) roots.push_back(&t->Owner());
    if (roots.empty()) break;
    if (round == kRounds) {
      Log::Error("Unloading scene \"" + scene->Name() + "\": its hooks keep adding objects; the rest goes without hooks");
      quiet = true;
      ++_engine._teardownQuietDepth;
    }
    for (SceneObject* root : roots) _engine.DestroyImmediate(root);
  }
  if (quiet) --_engine._teardownQuietDepth;
  // Left: trees whose destruction began outside this unload (it was started from one of their
  // hooks). They finish without this scene.
  for (Transform* t : std::vector<Transform*>(scene->_roots)) _engine.MoveToScene(&t->Owner(), nullptr);
  scene->_roots.clear();
  std::erase_if(_scenes, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
  if (!_active && !_scenes.empty()) _active = _scenes.front().get();
  // What only this scene used goes once the frame's destroys are done.
  _engine.Assets().ReleaseUnusedAtFrameEnd();
}

void SceneManager::Clear() {
  // Hooks of the last scene may make a new one; it goes too.
  for (int round = 0; !_scenes.empty() && round < 16; ++round) {
    std::vector<Scene*> all;
    for (auto& s : _scenes) all.push_back(s.get());
    for (Scene* s : all) UnloadNow(s);
  }
  _requests.clear();
}

}  // namespace engine
