#include "game/devtools/ContentWatcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/frame/AppStates.h"
#include "game/frame/Game.h"
#include "game/frame/GameManager.h"
#include "game/frame/PreloaderType.h"
#include "game/frame/Localization.h"
#include "game/frame/LocalizedText.h"
#include "game/frame/SaveData.h"
#include "game/frame/StateManager.h"
#include "game/frame/UserPref.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/level/Logic.h"
#include "game/level/SpaceRoot.h"

extern char** environ;

namespace plumwick {
namespace fs = std::filesystem;

namespace {

bool Below(const fs::path& file, const fs::path& folder) {
  const auto rel = file.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

engine::Routine SetUpLevel(int32_t level) {
  if (SpaceRoot* root = Game::SpaceRoot()) co_await root->SetLevel(level);
}

bool IsLanguageFile(const fs::path& file) { return file.parent_path().filename() == "Localization"; }

}  // namespace

ContentWatcher* ContentWatcher::Install(Settings settings) {
  engine::SceneObject* holder = engine::SceneObject::Create("ContentWatcher");
  holder->MarkPersistent();
  auto* watcher = holder->AddComponent<ContentWatcher>();
  watcher->SetSettings(std::move(settings));
  return watcher;
}

void ContentWatcher::SetSettings(Settings settings) {
  _settings = std::move(settings);
  _seen = Look();
  std::string roots;
  for (const auto& r : _settings.roots) roots += (roots.empty() ? "" : ", ") + r.string();
  engine::Log::Notice("[Watch] Watching the content in " + roots);
}

double ContentWatcher::NextDueIn() const {
  if (_waitingFor) return 0;
  return std::max(0.0, _nextScan - engine::Engine::Current().RealTime());
}

void ContentWatcher::OnUpdate() {
  if (_waitingFor) {
    ++_framesSinceReload;
    engine::Engine& engine = engine::Engine::Current();
    const engine::Scene* active = engine.Scenes().GetActiveScene();
    // The new scene is up once it is the active one and nothing is loading any more.
    if (!_oldRoot && active && active->Name() == *_waitingFor && !engine.Scenes().Busy() && _framesSinceReload > 1 &&
        RestoreStage())
      RestoreCameras();
    return;
  }
  const double now = engine::Engine::Current().RealTime();
  if (now < _nextScan) return;
  _nextScan = now + kScanEverySeconds;
  ScanNow();
}

std::map<fs::path, ContentWatcher::Stamp> ContentWatcher::Look() const {
  std::map<fs::path, Stamp> found;
  for (const fs::path& root : _settings.roots) {
    for (const char* folder : {"scenes", "resources", "art"}) {
      std::error_code error;
      for (auto it = fs::recursive_directory_iterator(root / folder, fs::directory_options::skip_permission_denied, error);
           !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string ext = it->path().extension().string();
        if (ext != ".json" && ext != ".svg" && ext != ".png") continue;
        Stamp stamp{it->last_write_time(error), it->file_size(error)};
        if (!error) found[it->path()] = stamp;
      }
    }
  }
  return found;
}

std::string ContentWatcher::Check(const fs::path& file) {
  try {
    const nlohmann::json doc = engine::SceneReader::ParseFile(file, file.string());
    (void)doc;
  } catch (const std::exception& e) {
    return e.what();
  }
  if (IsLanguageFile(file)) {
    std::unordered_map<std::string, std::string> texts;
    const std::string fault = Localization::ReadLanguage(engine::Resources::ReadFile(file), texts);
    if (!fault.empty()) return file.string() + ": " + fault;
  }
  return {};
}

std::string ContentWatcher::Rasterise(const fs::path& svg, const fs::path& png) const {
  std::error_code error;
  fs::create_directories(png.parent_path(), error);
  const std::string part = png.string() + ".part";
  // The rasteriser is run directly, never through a shell: a file name is only ever a name.
  std::vector<std::string> words{_settings.rasteriser, "--format=png", "--output", part, svg.string()};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // What the rasteriser says goes into the error, which the console shows.
  const std::string said = part + ".log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, _settings.rasteriser.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    fs::remove(said, error);
    return svg.string() + ": cannot run " + _settings.rasteriser;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string message = engine::Resources::ReadFile(said);
  fs::remove(said, error);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fs::remove(part, error);
    message = message.substr(0, message.find('\n'));
    return svg.string() + ": " + _settings.rasteriser + " cannot rasterise it" + (message.empty() ? "" : ": " + message);
  }
  fs::rename(part, png, error);
  if (error) return png.string() + ": " + error.message();
  return {};
}

bool ContentWatcher::ScanNow() {
  std::map<fs::path, Stamp> now = Look();
  std::vector<fs::path> changed;
  for (const auto& [file, stamp] : now) {
    auto it = _seen.find(file);
    if (it == _seen.end() || !(it->second == stamp)) changed.push_back(file);
  }
  _seen = std::move(now);
  if (changed.empty()) return false;

  bool faulty = false;
  fs::file_time_type savedAt = fs::file_time_type::min();
  for (const fs::path& file : changed) {
    std::error_code error;
    savedAt = std::max(savedAt, fs::last_write_time(file, error));
    std::string fault;
    if (file.extension() == ".json") {
      fault = Check(file);
    } else if (file.extension() == ".svg") {
      for (const fs::path& root : _settings.roots) {
        if (!Below(file, root / "art")) continue;
        fs::path png = _settings.artOutput / file.lexically_relative(root / "art");
        png.replace_extension(".png");
        fault = Rasterise(file, png);
        // The picture written is this change's, not one of its own.
        if (fault.empty()) _seen[png] = Stamp{fs::last_write_time(png, error), fs::file_size(png, error)};
        break;
      }
    }
    if (!fault.empty()) {
      engine::Log::Error("[Watch] " + fault + " (the last good content stays)");
      faulty = true;
    } else {
      engine::Log::Info("[Watch] Changed: " + file.string());
    }
  }
  if (faulty) return false;
  Reload(savedAt);
  return true;
}

void ContentWatcher::Reload(fs::file_time_type savedAt) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene* active = engine.Scenes().GetActiveScene();
  if (!active) return;
  _cameras.clear();
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true))
    _cameras[camera->Owner().Name()] = {camera->GetTransform().Position(), camera->OrthographicSize()};
  _stage = -1;
  if (SpaceRoot* root = Game::SpaceRoot(); root && root->Logic() && root->Logic()->Initialized())
    _stage = root->Logic()->CurStageOrder();
  _savedAt = savedAt;
  _waitingFor = active->Name();
  const std::vector<engine::SceneObject*> roots = active->GetRootObjects();
  _oldRoot = roots.empty() ? nullptr : roots.front();
  _framesSinceReload = 0;
  ++_reloads;
  // The same state again, which loads its scene anew: a level stays the level it was.
  StateManager* states = Game::States();
  IState* state = states ? states->CurrentState() : nullptr;
  if (state && state->Type() == States::Game && Game::GameState() && Game::Manager()) {
    // The game state stays; its scene and level are set up again as it sets them up, without
    // the loading curtain (a level builder wants to see the change at once).
    const int32_t level = Game::GameState()->Level();
    // Back into a living picture the way the parents' switch skips the puzzle (not saved).
    if (_stage >= 0 && Game::UserPref()) {
      _skipPuzzleWas = Game::UserPref()->Data().skipPuzzle;
      Game::UserPref()->Data().skipPuzzle = true;
    }
    Game::Manager()->LoadScene(States::Game, PreloaderType::None, [level]() { return SetUpLevel(level); });
  } else if (state && state->Type() == States::Menu) {
    states->SetActiveState(std::make_shared<MenuState>(false));
  } else {
    engine.Scenes().LoadScene(active->Name());
  }
}

bool ContentWatcher::RestoreStage() {
  if (_stage < 0) return true;
  SpaceRoot* root = Game::SpaceRoot();
  if (!root || !root->Logic()) return true;  // no level any more
  if (!root->Level()) return false;          // still loading it
  if (_skipPuzzleWas && Game::UserPref()) Game::UserPref()->Data().skipPuzzle = *_skipPuzzleWas;
  _skipPuzzleWas.reset();
  Logic* logic = root->Logic();
  if (!logic->Initialized()) root->FinishPuzzle();
  // The stages before it end as if their controllers had finished, without their actions.
  while (logic->CurStageOrder() < _stage) {
    ActionControllerBase* earliest = nullptr;
    for (ActionControllerBase* c : logic->Owner().GetComponentsInChildren<ActionControllerBase>(true))
      if (!c->IsPermanent() && c->StageOrder() < _stage && (!earliest || c->StageOrder() < earliest->StageOrder())) earliest = c;
    if (!earliest) break;  // the new level has no more stages before it
    logic->OnActionFinished(earliest);
  }
  engine::Log::Notice("[Watch] The living picture is at stage " + std::to_string(logic->CurStageOrder()) + " (it was at " +
                      std::to_string(_stage) + ")");
  return true;
}

void ContentWatcher::RestoreCameras() {
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
    auto it = _cameras.find(camera->Owner().Name());
    if (it == _cameras.end()) continue;
    camera->GetTransform().SetPosition(it->second.position);
    camera->SetOrthographicSize(it->second.size);
  }
  // The texts again from the language files, which the reload let go of.
  if (Localization* localization = Game::Localization(); localization && Game::UserPref()) {
    const int32_t language = Game::UserPref()->Data().curLang;
    if (language >= 0 && language < static_cast<int32_t>(Localization::Language::Count)) {
      localization->Setup(Localization::LanguageName(static_cast<Localization::Language>(language)));
      for (LocalizedText* text : engine::FindObjectsOfType<LocalizedText>(true)) text->UpdateText();
    }
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fs::file_time_type::clock::now() - _savedAt).count();
  engine::Log::Notice("[Watch] Reloaded " + *_waitingFor + ": " + std::to_string(ms) + " ms from the save to its first frame");
  _waitingFor.reset();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::ContentWatcher, "ContentWatcher")
