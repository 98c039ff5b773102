// SceneManager: loads scene files by name — replacing or additive, at once or over frames with
// held activation — unloads them, and knows the active scene.
//
// Notes
// - An asynchronous load reads and checks its file in the first frame after the request, then
//   holds at progress 0.9 until activation is allowed; activation builds the objects (their
//   OnCreate and OnEnable run) and the operation is done.
// - A replacing load first destroys every object of the loaded scenes except the persistent ones.
// - LoadScene (not async) completes at the next loading step, in one go, so that a component may
//   call it from any hook without the scene changing under the caller.
// - A bad scene file is an error naming the file and the path in it; nothing is unloaded then.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Engine;

enum class LoadSceneMode { Single, Additive };
enum class LoadPriority { Low, BelowNormal, Normal, High };

class AsyncOperation {
 public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  bool AllowSceneActivation() const { return _allowActivation; }
  void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
  bool Failed() const { return !_error.empty(); }
  const std::string& Error() const { return _error; }

 private:
  friend class SceneManager;
  float _progress = 0;
  bool _done = false;
  bool _allowActivation = true;
  std::string _error;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  Scene* GetActiveScene() const { return _active; }
  void SetActiveScene(Scene* scene) { _active = scene; }
  Scene* GetSceneByName(const std::string& name) const;
  int SceneCount() const { return static_cast<int>(_scenes.size()); }
  Scene* GetSceneAt(int index) const { return _scenes.at(index).get(); }
  Scene* PersistentScene() const { return _persistent.get(); }

  // Loads at the next loading step, in one go.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads at once (the first scene of the application, tests). Throws SceneFileError.
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // An empty scene, made active when nothing else is.
  Scene* CreateScene(const std::string& name);

  LoadPriority BackgroundLoadingPriority() const { return _priority; }
  void SetBackgroundLoadingPriority(LoadPriority p) { _priority = p; }

  // One loading step; the engine calls it once a frame.
  void Step();
  // True while a load or unload is under way (it moves on every frame).
  bool Busy() const { return !_requests.empty(); }
  // Destroys every scene (used at shutdown).
  void Clear();

 private:
  struct Request;

  void Activate(const std::string& name, const void* parsedDocument, LoadSceneMode mode);
  void UnloadNow(Scene* scene);

  Engine& _engine;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::unique_ptr<Scene> _persistent;
  Scene* _active = nullptr;
  std::vector<std::unique_ptr<Request>> _requests;
  LoadPriority _priority = LoadPriority::Normal;
};

}  // namespace engine
