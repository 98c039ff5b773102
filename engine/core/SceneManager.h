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
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  std::string error_;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  Scene* GetActiveScene() const { return active_; }
  void SetActiveScene(Scene* scene) { active_ = scene; }
  Scene* GetSceneByName(const std::string& name) const;
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const { return scenes_.at(index).get(); }
  Scene* PersistentScene() const { return persistent_.get(); }

  // Loads at the next loading step, in one go.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  // Loads at once (the first scene of the application, tests). Throws SceneFileError.
  Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // An empty scene, made active when nothing else is.
  Scene* CreateScene(const std::string& name);

  LoadPriority BackgroundLoadingPriority() const { return priority_; }
  void SetBackgroundLoadingPriority(LoadPriority p) { priority_ = p; }

  // One loading step; the engine calls it once a frame.
  void Step();
  // True while a load or unload is under way (it moves on every frame).
  bool Busy() const { return !requests_.empty(); }
  // Destroys every scene (used at shutdown).
  void Clear();

 private:
  struct Request;

  void Activate(const std::string& name, const void* parsedDocument, LoadSceneMode mode);
  void UnloadNow(Scene* scene);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<std::unique_ptr<Request>> requests_;
  LoadPriority priority_ = LoadPriority::Normal;
};

}  // namespace engine
