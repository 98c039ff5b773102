// The content checker (--check-content) on the game's own content and on copies of one level or
// one language file with a single fault put in; each fault must be named by file and JSON path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = PLUMWICK_SOURCE_CONTENT;

// The offscreen and dummy drivers let the checker run without a display or a sound card. With no
// extra arguments it checks the game's own content; the fault tests add --content with a folder
// that holds only the one file they changed.
e2e::GameRun Check(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args = {"--check-content"};
  args.insert(args.end(), extra.begin(), extra.end());
  return e2e::RunGame(args, "LANG=C SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
}

std::string Joined(const e2e::GameRun& run) {
  std::string all;
  for (const auto& l : run.lines) all += l + "\n";
  return all;
}

// The first component (depth first, in file order) for which `pick` is true; its JSON path.
json* FindComponent(json& object, const std::string& path, const std::function<bool(const json&)>& pick, std::string& at) {
  // An object's own components are tried before its children. `at` is written only on a hit, so
  // after a null result it still holds whatever the caller had in it. The returned pointer leads
  // into the document itself: changes through it change the level, and it must not be used after
  // its array grows.
  if (object.contains("components"))
    for (size_t i = 0; i < object["components"].size(); ++i)
      if (pick(object["components"][i])) {
        at = path + "/components/" + std::to_string(i);
        return &object["components"][i];
      }
  if (object.contains("children"))
    for (size_t i = 0; i < object["children"].size(); ++i)
      if (json* found = FindComponent(object["children"][i], path + "/children/" + std::to_string(i), pick, at)) return found;
  return nullptr;
}

// Paths begin without a slash, as the checker prints them, for example
// objects/0/children/2/components/1. Whoever turns one into a json_pointer has to put the slash in
// front.
json* FindInScene(json& scene, const std::function<bool(const json&)>& pick, std::string& at) {
  for (size_t i = 0; i < scene["objects"].size(); ++i)
    if (json* found = FindComponent(scene["objects"][i], "objects/" + std::to_string(i), pick, at)) return found;
  return nullptr;
}

json ReadJson(const fs::path& file) { return json::parse(e2e::ReadAll(file)); }

// The temporary stream is closed at the end of its statement, so the file is complete before the
// checker is started on it.
void WriteJson(const fs::path& file, const json& doc) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(2);
}

TEST(ContentCheck, TheGamesContentPasses) {
  const auto run = Check();
  EXPECT_EQ(run.exitCode, 0) << Joined(run);
  EXPECT_GE(run.Find("Content check passed"), 0) << Joined(run);
}

// One row of the fault table. The name becomes both part of the temporary folder's name and the
// suffix of the test's name, so it must be unique and made of letters, digits or underscores.
struct Breakage {
  const char* name;
  // Breaks the copy of the level; returns the JSON path the checker must name.
  std::function<std::string(json&)> breakLevel;
  const char* what;  // a piece of the message
};

class ContentCheckBroken : public testing::TestWithParam<Breakage> {};

TEST_P(ContentCheckBroken, NamesTheFileAndThePath) {
  e2e::TempDir dir(std::string("check-") + GetParam().name);
  json level = ReadJson(kContent / "scenes/Level2.json");
  const std::string path = GetParam().breakLevel(level);
  // An empty path is how a breakLevel function says that the level has nothing it could break; the
  // test then stops before running the checker on an unchanged copy.
  ASSERT_FALSE(path.empty());
  const fs::path copy = dir.path / "scenes/Level2.json";
  WriteJson(copy, level);

  const auto run = Check({"--content", dir.path.string()});
  EXPECT_EQ(run.exitCode, 1) << Joined(run);
  // The colon after the path makes the match exact at its end: a fault reported at a deeper path
  // does not count.
  const int line = run.Find(copy.string() + ": " + path + ": ");
  ASSERT_GE(line, 0) << "expected a fault at " << path << " in\n" << Joined(run);
  // Looked for in the very line that names the path, so a fitting message about some other place
  // does not satisfy the test.
  EXPECT_NE(run.lines[line].find(GetParam().what), std::string::npos) << run.lines[line];
  EXPECT_GE(run.Find("Content check FAILED"), 0);
}

// Breaks the first reference found, a field whose value is an object with an "object" key. The
// search returns only the component, so the second loop finds the field again to learn its key for
// the path.
std::string BrokenReference(json& level) {
  std::string at;
  json* c = FindInScene(level, [](const json& c) {
    for (const auto& [key, value] : c.items())
      if (value.is_object() && value.contains("object")) return true;
    return false;
  }, at);
  if (!c) return "";
  for (auto& [key, value] : c->items())
    if (value.is_object() && value.contains("object")) {
      value["object"] = "Level/NoSuchObject";
      return at + "/" + key;
    }
  return "";
}

json* Animal(json& level, std::string& at) {
  return FindInScene(level, [](const json& c) { return c.value("type", "") == "ActionChooseAnimal"; }, at);
}

// Sets a field of the animal's component; returns its path.
std::string SetAnimalField(json& level, const std::string& field, const json& value) {
  // Assigning by key adds the field if it is absent and overwrites it otherwise, so the same
  // helper serves for an unknown field and for a bad value in a known one.
  std::string at;
  json* c = Animal(level, at);
  if (!c) return "";
  (*c)[field] = value;
  return at + "/" + field;
}

std::string UnknownField(json& level) { return SetAnimalField(level, "_animalColour", "brown"); }

std::string MissingResource(json& level) { return SetAnimalField(level, "_animalSound", "Sounds/no_such_sound"); }

std::string StageGap(json& level) {
  // The last stage moves up by one, leaving its number without a controller.
  int last = -1;
  std::string at;
  // Used only as a walk over all components: the predicate always returns false, so the search
  // never stops early and `at` stays empty.
  FindInScene(level, [&](const json& c) {
    if (c.contains("_stageOrder")) last = std::max(last, c["_stageOrder"].get<int>());
    return false;
  }, at);
  // Only the first controller of the last stage is moved, so the gap appears only if it is alone
  // there. With stages 0, 1, 2 and one controller on 2, that one goes to 3 and stage 2 is left
  // empty.
  json* c = FindInScene(level, [&](const json& c) { return c.value("_stageOrder", -1) == last; }, at);
  // Without any _stageOrder `last` stays -1 and equals the default of the first component, so a
  // found component alone proves nothing. A level with stage 0 only is turned down too.
  if (!c || last < 1) return "";
  (*c)["_stageOrder"] = last + 1;
  return at + "/_stageOrder";
}

std::string NoAnimal(json& level) {
  std::string at;
  // Changing the type is what ends this loop, as the component no longer matches. Erasing a key
  // that is not there does nothing, so optional fields need no test.
  while (json* c = Animal(level, at)) {
    (*c)["type"] = "ActionActivateObject";
    c->erase("_animal"), c->erase("_finalScale"), c->erase("_time"), c->erase("_animalName"), c->erase("_animalSound");
  }
  // With no animal component left there is none to point at, so the fault is expected at the list
  // of objects as a whole.
  return "objects";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentCheckBroken,
    testing::Values(Breakage{"BrokenReference", BrokenReference, "no object \"Level/NoSuchObject\""},
                    Breakage{"UnknownField", UnknownField, "unknown field of ActionChooseAnimal"},
                    Breakage{"MissingResource", MissingResource, "no resource \"Sounds/no_such_sound\""},
                    Breakage{"StageGap", StageGap, "has no controller"},
                    Breakage{"NoAnimal", NoAnimal, "ActionChooseAnimal"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a fault the checker reads on: a component of an unknown type put in front of the animal's
// one is reported, and so is an unknown field of the animal's component behind it, at its index
// in the file as written.
TEST(ContentCheck, EveryFaultOfAFileIsNamedAtItsPathAsWritten) {
  e2e::TempDir dir("check-many");
  json level = ReadJson(kContent / "scenes/Level2.json");
  std::string at;
  json* animal = Animal(level, at);
  ASSERT_TRUE(animal);
  (*animal)["_animalColour"] = "brown";
  // For at = objects/3/components/2 this gives object = objects/3 and index = 2.
  const std::string object = at.substr(0, at.rfind("/components/"));
  const int index = std::stoi(at.substr(at.rfind('/') + 1));
  json& components = level.at(json::json_pointer("/" + object + "/components"));
  // The insert moves the other components up by one and makes `animal` unusable, so the wrong
  // field is set and the index taken before it. In the example above the animal's component is
  // then expected at 3.
  components.insert(components.begin(), json{{"type", "NoSuchComponent"}});
  const fs::path copy = dir.path / "scenes/Level2.json";
  WriteJson(copy, level);

  const auto run = Check({"--content", dir.path.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_GE(run.Find(copy.string() + ": " + object + "/components/0/type: unknown component type \"NoSuchComponent\""), 0)
      << Joined(run);
  EXPECT_GE(run.Find(copy.string() + ": " + object + "/components/" + std::to_string(index + 1) + "/_animalColour: unknown field"), 0)
      << Joined(run);
}

// A missing text: the language file names the key's path, and the level that uses it says which
// language lacks its text.
TEST(ContentCheck, AMissingTextIsNamedInTheLanguageFileAndWhereItIsUsed) {
  e2e::TempDir dir("check-text");
  json finnish = ReadJson(kContent / "resources/Localization/Finnish.json");
  // erase returns how many keys it removed, so this also proves that the text was there to begin
  // with.
  ASSERT_TRUE(finnish["Animals"].erase("Duck"));
  const fs::path copy = dir.path / "resources/Localization/Finnish.json";
  WriteJson(copy, finnish);
  // Read only to learn the path of the component that uses the text; this level is not written to
  // the folder, which is why its fault is looked for without the copy's path.
  json level = ReadJson(kContent / "scenes/Level2.json");
  std::string at;
  ASSERT_TRUE(FindInScene(level, [](const json& c) { return c.value("_animalName", "") == "Animals.Duck"; }, at));

  const auto run = Check({"--content", dir.path.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_GE(run.Find(copy.string() + ": Animals/Duck: the text of \"Animals.Duck\" is missing"), 0) << Joined(run);
  EXPECT_GE(run.Find("scenes/Level2.json: " + at + "/_animalName: the text key \"Animals.Duck\" has no text in Finnish"), 0)
      << Joined(run);
}

TEST(ContentCheck, ATapTargetSmallerThanAFingertipIsAFault) {
  e2e::TempDir dir("check-tiny");
  json level = ReadJson(kContent / "scenes/Level2.json");
  std::string at;
  json* c = FindInScene(level, [](const json& c) { return c.value("type", "") == "ClickActionController"; }, at);
  ASSERT_TRUE(c);
  // A reference into `level`, so the changes below end up in the file that is written.
  json& owner = level.at(json::json_pointer("/" + at.substr(0, at.rfind("/components/"))));
  bool shrunk = false;
  for (json& other : owner["components"]) {
    // The comma joins both assignments under the one `if`, so `shrunk` is set only when a collider
    // was really changed.
    if (other.value("type", "") == "BoxCollider2D") other["size"] = {0.05, 0.05}, shrunk = true;
    if (other.value("type", "") == "CircleCollider2D") other["radius"] = 0.03, shrunk = true;
  }
  ASSERT_TRUE(shrunk);
  // Keeps the object's own scale from enlarging the tiny collider again.
  owner["transform"]["localScale"] = {1, 1, 1};
  const fs::path copy = dir.path / "scenes/Level2.json";
  WriteJson(copy, level);

  const auto run = Check({"--content", dir.path.string()});
  EXPECT_EQ(run.exitCode, 1);
  // This fault is named by the object's path in the scene, not by a JSON path as the others are.
  const int line = run.Find(copy.string() + ": object \"Level/");
  ASSERT_GE(line, 0) << Joined(run);
  EXPECT_NE(run.lines[line].find(owner["name"].get<std::string>() + "\": its collider is"), std::string::npos) << run.lines[line];
  EXPECT_NE(run.lines[line].find("less than 1 cm"), std::string::npos) << run.lines[line];
}

}  // namespace

// The pause and back buttons sit in the top-right corner: nothing a child acts on, and no
// balloon's way up, may come within 60 px of them on a tablet or a phone held sideways.
TEST(ContentCheck, AnObjectOrABalloonsWayNearThePauseOrBackButtonIsAFault) {
  struct Case {
    const char* object;          // a child of the level's root
    std::vector<float> moveTo;   // its new place
    const char* expected;        // a piece of the message
  };
  const Case cases[] = {
      {"Apple", {4.6f, 0.9f, 0}, "it comes 0 px near the back button on a 1280x720 screen"},  // over it
      {"Apple", {3.9f, 0.2f, 0}, "px near the back button on a 844x390 screen"},  // only a phone's layout
      {"Balloons", {1.7f, 0, 0}, "its way up comes"},                               // the pink one rises past pause
  };
  for (const Case& c : cases) {
    e2e::TempDir dir("check-corner");
    json level = ReadJson(kContent / "scenes/Level2.json");
    bool moved = false;
    for (json& child : level["objects"][0]["children"])
      if (child.value("name", "") == std::string(c.object)) child["transform"]["localPosition"] = c.moveTo, moved = true;
    ASSERT_TRUE(moved) << c.object;
    const fs::path copy = dir.path / "scenes/Level2.json";
    WriteJson(copy, level);
    const auto run = Check({"--content", dir.path.string()});
    EXPECT_EQ(run.exitCode, 1) << c.object;
    const int line = run.Find(copy.string() + ": object \"Level/");
    ASSERT_GE(line, 0) << Joined(run);
    EXPECT_NE(run.lines[line].find(c.expected), std::string::npos) << run.lines[line];
    EXPECT_NE(run.lines[line].find("keep it 60 px away"), std::string::npos) << run.lines[line];
  }
}
