#include "game/devtools/ContentChecker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Find.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneReader.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Localization.h"
#include "game/interactions/ActionControllerBase.h"
#include "game/interactions/ClickActionController.h"
#include "game/interactions/DirtActionController.h"
#include "game/interactions/DragActionController.h"
#include "game/interactions/Circle.h"
#include "game/interactions/Pipe.h"

namespace plumwick {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Content files by their path relative to a root; the first root that has a path wins.
std::map<std::string, fs::path> ContentFiles(const std::vector<fs::path>& roots, const std::string& folder, bool recursive) {
  // Keyed by the path relative to the root, with forward slashes on every platform. emplace leaves
  // an existing entry alone, which is what lets the first root win. The map is sorted, so files
  // are checked in the same order on each run.
  std::map<std::string, fs::path> files;
  for (const fs::path& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root / folder, ec)) continue;
    auto add = [&](const fs::directory_entry& e) {
      if (!e.is_regular_file() || e.path().extension() != ".json") return;
      files.emplace(fs::relative(e.path(), root).generic_string(), e.path());
    };
    if (recursive) {
      for (const auto& e : fs::recursive_directory_iterator(root / folder)) add(e);
    } else {
      for (const auto& e : fs::directory_iterator(root / folder)) add(e);
    }
  }
  return files;
}

// Calls `visit(component, path)` for every component (and transform) of every object below `object`.
void ForEachComponent(const json& object, const std::string& path,
                      const std::function<void(const json&, const std::string&)>& visit) {
  // The paths name array positions, such as objects/0/children/1/components/2, in the same form as
  // ContentFault::path. Members of an unexpected JSON type are passed over.
  if (!object.is_object()) return;
  if (object.contains("components") && object["components"].is_array())
    for (size_t i = 0; i < object["components"].size(); ++i)
      visit(object["components"][i], path + "/components/" + std::to_string(i));
  if (object.contains("children") && object["children"].is_array())
    for (size_t i = 0; i < object["children"].size(); ++i)
      ForEachComponent(object["children"][i], path + "/children/" + std::to_string(i), visit);
}

std::string TypeOf(const json& component) {
  return component.is_object() && component.contains("type") && component["type"].is_string()
             ? component["type"].get<std::string>() : std::string();
}

// A fault's message without the file and path that ContentFault holds apart.
std::string Message(const engine::SceneFileError& e) {
  std::string what = e.what();
  const std::string prefix = e.File() + (e.Path().empty() ? "" : ": " + e.Path()) + ": ";
  if (what.rfind(prefix, 0) == 0) what.erase(0, prefix.size());
  return what;
}

// A file being built again and again, each fault's part left out, until it builds.
class FaultFinder {
 public:
  FaultFinder(std::string file, json doc, std::vector<ContentFault>& faults)
      : _file(std::move(file)), _doc(std::move(doc)), _faults(faults) {}

  // Builds into `scene`; returns the roots of the first build that succeeds (empty when none).
  std::vector<engine::SceneObject*> Build(engine::Scene* scene, bool isTemplate) {
    for (int attempt = 0; attempt < 500; ++attempt) {
      json scene_doc = isTemplate ? json{{"objects", json::array({_doc["object"]})}} : _doc;
      try {
        return engine::SceneReader::BuildScene(scene_doc, _file, scene);
      } catch (const engine::SceneFileError& e) {
        std::string path = e.Path();
        if (!path.empty() && path[0] == '/') path.erase(0, 1);
        if (isTemplate && path.rfind("objects/0", 0) == 0) path = "object" + path.substr(9);
        _faults.push_back({_file, Original(path), Message(e)});
        if (!LeaveOut(path)) return {};
      }
    }
    return {};
  }

 private:
  // Takes out the faulty part: a member of an object, or an element of an array (remembered,
  // so that later faults still name the paths of the file as written).
  bool LeaveOut(std::string path) {
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "/type") == 0) path.resize(path.size() - 5);
    while (!path.empty()) {
      const json::json_pointer pointer("/" + path);
      if (_doc.contains(pointer)) {
        json& parent = _doc.at(pointer.parent_pointer());
        const std::string last = pointer.back();
        if (parent.is_object()) {
          parent.erase(last);
        } else if (parent.is_array()) {
          const size_t index = std::stoul(last);
          parent.erase(parent.begin() + static_cast<std::ptrdiff_t>(index));
          _erased.push_back({pointer.parent_pointer().to_string().substr(1), index});
        } else {
          return false;
        }
        return true;
      }
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) return false;
      path.resize(slash);
    }
    return false;
  }

  std::string Original(std::string path) const {
    for (auto it = _erased.rbegin(); it != _erased.rend(); ++it) {
      const std::string head = it->array + "/";
      if (path.rfind(head, 0) != 0) continue;
      const size_t end = path.find('/', head.size());
      const std::string digits = path.substr(head.size(), end == std::string::npos ? std::string::npos : end - head.size());
      if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
      size_t index = std::stoul(digits);
      if (index >= it->index) ++index;
      path = head + std::to_string(index) + (end == std::string::npos ? "" : path.substr(end));
    }
    return path;
  }

  struct Erased {
    std::string array;
    size_t index;
  };
  std::string _file;
  json _doc;
  std::vector<ContentFault>& _faults;
  std::vector<Erased> _erased;
};

// The built object's path from its file's top level, for faults found on built objects.
std::string ObjectPath(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
  return path;
}

// Tapped, dragged and rubbed controllers, and the circles and pipes of the turning puzzles (a
// circles puzzle's own object may go without a collider: its circles are what a finger taps).
bool TouchedByAFinger(const engine::Component* c) {
  return dynamic_cast<const ClickActionController*>(c) || dynamic_cast<const DragActionController*>(c) ||
         dynamic_cast<const DirtActionController*>(c) || dynamic_cast<const Circle*>(c) || dynamic_cast<const Pipe*>(c);
}

// World-space width and height of a collider's outline.
engine::Vector2 WorldSize(const engine::Collider2D& collider) {
  engine::ColliderGeometry g;
  collider.Geometry(g);
  std::vector<engine::Vector2> points = g.points;
  if (g.kind == engine::ColliderGeometry::Kind::Circle)
    points = {{g.center.x - g.radius, g.center.y}, {g.center.x + g.radius, g.center.y},
              {g.center.x, g.center.y - g.radius}, {g.center.x, g.center.y + g.radius}};
  // A collider without outline points measures 0x0, which the caller reports as too small.
  if (points.empty()) return {0, 0};
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (const engine::Vector2& p : points) {
    // Outline points are local to the collider's object; transforming each one before taking the
    // extremes brings in the scale of the object and its parents. The result is the upright box
    // around the outline, so a turned box can measure wider than its own side.
    const engine::Vector3 w = collider.Owner().GetTransform().TransformPoint({p.x, p.y, 0});
    minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
  }
  return {maxX - minX, maxY - minY};
}

void CheckFingerSizes(const std::string& file, const std::vector<engine::SceneObject*>& roots,
                      std::vector<ContentFault>& faults) {
  // The 0.05 px of tolerance lets through a size that misses the limit by rounding alone. A
  // collider 0.59 world units wide is 59 px and fails; one of 0.6 units is 60 px and passes.
  auto tooSmall = [](float px) { return px + 0.05f < ContentChecker::kFingerPixels; };
  auto report = [&](const engine::SceneObject& o, const std::string& what, float w, float h) {
    faults.push_back({file, "object \"" + ObjectPath(o) + "\"",
                      what + " is " + std::to_string(static_cast<int>(w + 0.5f)) + "x" +
                          std::to_string(static_cast<int>(h + 0.5f)) + " px on a 1280x800 tablet, less than 1 cm (" +
                          std::to_string(static_cast<int>(ContentChecker::kFingerPixels + 0.5f)) + " px)"});
  };
  for (engine::SceneObject* root : roots) {
    for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) {
      if (!TouchedByAFinger(c)) continue;
      auto* collider = c->Owner().GetComponent<engine::Collider2D>();
      if (!collider) {
        faults.push_back({file, "object \"" + ObjectPath(c->Owner()) + "\"", "a finger's controller without a 2D collider cannot be touched"});
        continue;
      }
      const engine::Vector2 size = WorldSize(*collider);
      const float w = size.x * ContentChecker::kPixelsPerWorldUnit, h = size.y * ContentChecker::kPixelsPerWorldUnit;
      if (tooSmall(w) || tooSmall(h)) report(c->Owner(), "its collider", w, h);
    }
    for (engine::Canvas* canvas : root->GetComponentsInChildren<engine::Canvas>(true)) {
      // The layout must be made for the tablet's screen before the buttons' corners are read.
      // Their differences are then taken as pixels, without the world-unit factor that colliders
      // need.
      canvas->UpdateLayout(1280, 800);
      for (engine::Button* b : canvas->Owner().GetComponentsInChildren<engine::Button>(true)) {
        auto* rect = engine::RectTransform::Of(b->Owner());
        if (!rect) continue;
        const auto corners = rect->GetWorldCorners();
        const float w = corners[2].x - corners[0].x, h = corners[2].y - corners[0].y;
        if (tooSmall(w) || tooSmall(h)) report(b->Owner(), "the button", w, h);
      }
    }
  }
}

// A level: root "Level", stages 0, 1, 2, ... without a gap, an animal to reveal.
void CheckLevel(const std::string& file, const json& doc, std::vector<ContentFault>& faults) {
  if (!doc.contains("objects") || !doc["objects"].is_array()) return;
  const json& objects = doc["objects"];
  bool hasRoot = false;
  for (const json& o : objects) hasRoot |= o.is_object() && o.value("name", std::string()) == "Level";
  if (!hasRoot) faults.push_back({file, "objects", "a level has a root object named \"Level\""});
  std::map<int, std::string> stages;  // stage -> the path of its first controller
  bool revealsAnimal = false;
  for (size_t i = 0; i < objects.size(); ++i) {
    ForEachComponent(objects[i], "objects/" + std::to_string(i), [&](const json& c, const std::string& path) {
      const std::string type = TypeOf(c);
      revealsAnimal |= type == "ActionChooseAnimal";
      const engine::ComponentType* t = engine::ComponentRegistry::Instance().Find(type);
      // A component takes part in the stages when its registered type has a _stageOrder field, so
      // a new controller type needs no change here.
      if (!t || !t->FindField("_stageOrder")) return;
      // A missing or non-integer order counts as permanent, and permanent controllers stay out of
      // the numbering.
      const int stage = c.contains("_stageOrder") && c["_stageOrder"].is_number_integer() ? c["_stageOrder"].get<int>()
                                                                                       : ActionControllerBase::PermanentOrder;
      if (stage != ActionControllerBase::PermanentOrder) stages.emplace(stage, path + "/_stageOrder");
    });
  }
  if (!revealsAnimal) faults.push_back({file, "objects", "a level reveals its animal with an ActionChooseAnimal; there is none"});
  if (stages.empty()) {
    faults.push_back({file, "objects", "a level needs controllers of stage 0; there are none"});
    return;
  }
  // The map yields the stages in ascending order. With stages 0, 1 and 3, the 3 arrives when 2 is
  // expected and is reported; counting then goes on from 4, so one gap does not turn the later
  // stages into faults as well.
  int expected = 0;
  for (const auto& [stage, path] : stages) {
    if (stage != expected)
      faults.push_back({file, path, "stage " + std::to_string(stage) + " comes after stage " + std::to_string(expected - 1) +
                                        (expected == 0 ? " (none: stages start at 0)" : "; stage " + std::to_string(expected) + " has no controller")});
    expected = stage + 1;
  }
}

// Flattens a language file into its dotted keys, in file order.
void Keys(const json& node, const std::string& prefix, std::vector<std::string>& out) {
  // Anything but an object is a leaf: {"menu": {"play": "Play"}} gives the single key menu.play.
  if (!node.is_object()) {
    out.push_back(prefix);
    return;
  }
  for (auto it = node.begin(); it != node.end(); ++it) Keys(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
}

std::string Lower(std::string s) {
  // Only ASCII letters are lowered; bytes of 128 and above belong to multi-byte UTF-8 characters
  // and must stay as they are. The unsigned char also keeps the argument of tolower in its valid
  // range.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c < 128 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
  return s;
}

std::string KeyPath(const std::string& key) {
  std::string p = key;
  std::replace(p.begin(), p.end(), '.', '/');
  return p;
}

struct UsedKey {
  std::string key, file, path;
};

void CheckTexts(const std::map<std::string, fs::path>& resources, const std::vector<UsedKey>& used,
                std::vector<ContentFault>& faults) {
  std::map<std::string, std::set<std::string>> keysOf;  // language -> its keys (lower case)
  std::vector<std::string> english;
  for (int i = 0; i < static_cast<int>(Localization::Language::Count); ++i) {
    const std::string language = Localization::LanguageName(static_cast<Localization::Language>(i));
    const std::string relative = "resources/Localization/" + language + ".json";
    auto found = resources.find(relative);
    if (found == resources.end()) {
      faults.push_back({relative, "", "no language file for " + language + " (it would fall back to English)"});
      continue;
    }
    json doc;
    try {
      doc = engine::SceneReader::ParseFile(found->second, found->second.string());
    } catch (const engine::SceneFileError& e) {
      faults.push_back({found->second.string(), "", Message(e)});
      continue;
    }
    std::vector<std::string> keys;
    Keys(doc, "", keys);
    if (language == "English") english = keys;
    for (const auto& k : keys) keysOf[language].insert(Lower(k));
  }
  // A language whose file is absent or cannot be parsed has no entry here, so it costs one fault
  // and not one for every key.
  for (const auto& [language, keys] : keysOf) {
    const std::string file = resources.at("resources/Localization/" + language + ".json").string();
    for (const std::string& k : english)
      if (!keys.count(Lower(k))) faults.push_back({file, KeyPath(k), "the text of \"" + k + "\" is missing"});
    std::set<std::string> englishKeys;
    for (const auto& k : english) englishKeys.insert(Lower(k));
    // Without English keys there is nothing to compare with, and every key of the other languages
    // would be reported.
    if (!english.empty())
      for (const std::string& k : keys)
        if (!englishKeys.count(k)) faults.push_back({file, KeyPath(k), "\"" + k + "\" is not a key of English"});
  }
  // Reports each use in each language that lacks the text: a key used in two places and absent
  // from three languages gives six faults.
  for (const UsedKey& u : used)
    for (const auto& [language, keys] : keysOf)
      if (!keys.count(Lower(u.key)))
        faults.push_back({u.file, u.path, "the text key \"" + u.key + "\" has no text in " + language});
}

// The text keys a component of the content uses.
void CollectKeys(const std::string& file, const json& doc, const std::string& top, std::vector<UsedKey>& used) {
  // Names the field that holds a text key for each component type. A new component that refers to
  // texts by key needs an entry here, or its keys go unchecked.
  static const std::map<std::string, std::string> kKeyFields = {{"LocalizedText", "locText"}, {"ActionChooseAnimal", "_animalName"}};
  auto collect = [&](const json& object, const std::string& path) {
    ForEachComponent(object, path, [&](const json& c, const std::string& at) {
      auto field = kKeyFields.find(TypeOf(c));
      if (field == kKeyFields.end() || !c.contains(field->second) || !c[field->second].is_string()) return;
      const std::string key = c[field->second];
      if (!key.empty()) used.push_back({key, file, at + "/" + field->second});
    });
  };
  // The caller must have checked that the top member exists and has the right type, since reading
  // an absent key of a const json is undefined behaviour.
  if (top == "object") {
    collect(doc["object"], "object");
  } else {
    for (size_t i = 0; i < doc["objects"].size(); ++i) collect(doc["objects"][i], "objects/" + std::to_string(i));
  }
}

}  // namespace

std::vector<ContentFault> ContentChecker::Check(const std::vector<fs::path>& roots, int* filesChecked) {
  std::vector<ContentFault> faults;
  int checked = 0;
  std::vector<UsedKey> used;
  engine::Engine& engine = engine::Engine::Current();
  engine::Scene* scratch = engine.Scenes().CreateScene("ContentCheck");
  static const std::regex kLevel(R"(scenes/Level[0-9]+\.json)");

  auto checkFile = [&](const fs::path& file, bool isTemplate, bool isLevel) {
    json doc;
    try {
      doc = engine::SceneReader::ParseFile(file, file.string());
    } catch (const engine::SceneFileError& e) {
      faults.push_back({file.string(), "", Message(e)});
      return;
    }
    // A resource file of another shape is not a template; it is passed over without a fault and is
    // not counted.
    if (isTemplate && !(doc.is_object() && doc.contains("object") && doc["object"].is_object())) return;
    if (!isTemplate && (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())) {
      faults.push_back({file.string(), "", "a scene file holds {\"objects\": [...]}"});
      return;
    }
    ++checked;
    CollectKeys(file.string(), doc, isTemplate ? "object" : "objects", used);
    if (isLevel) CheckLevel(file.string(), doc, faults);
    // Taken after CheckLevel, so a fault in the stages does not keep the sizes from being
    // measured. A build fault does, because with parts left out the built objects no longer match
    // the file.
    const size_t before = faults.size();
    FaultFinder finder(file.string(), doc, faults);
    std::vector<engine::SceneObject*> roots = finder.Build(scratch, isTemplate);
    if (faults.size() == before) CheckFingerSizes(file.string(), roots, faults);
    // The scratch scene serves all files, so the objects of one are removed before the next is
    // built.
    for (engine::SceneObject* root : roots) engine::DestroyImmediate(root);
  };

  for (const auto& [relative, file] : ContentFiles(roots, "scenes", false))
    checkFile(file, false, std::regex_match(relative, kLevel));
  const auto resources = ContentFiles(roots, "resources", true);
  for (const auto& [relative, file] : resources)
    if (relative.rfind("resources/Localization/", 0) != 0) checkFile(file, true, false);
  CheckTexts(resources, used, faults);
  if (filesChecked) *filesChecked = checked;
  return faults;
}

int ContentChecker::Run(std::ostream& out) {
  int files = 0;
  const auto faults = Check(engine::Application::ContentRoots(), &files);
  for (const ContentFault& f : faults) out << f.file << (f.path.empty() ? "" : ": " + f.path) << ": " << f.what << "\n";
  out << (faults.empty() ? "Content check passed: " : "Content check FAILED: " + std::to_string(faults.size()) + " faults in ")
      << files << " scenes and templates, and the language files\n";
  return faults.empty() ? 0 : 1;
}

}  // namespace plumwick
