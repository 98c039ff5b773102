// Damaged and hostile content files: every reader refuses them with an error that names the file
// and the place of the fault, and never crashes.
#include <gtest/gtest.h>

#include "../services/TempFolder.h"
#include "CoreTestComponents.h"
#include "engine/core/Application.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/TouchScript.h"

using namespace engine;

namespace {

// Wraps one leaf object in `depth` parents, working outwards, so the text holds depth + 1 objects:
// Nested(2) is an N holding an N holding Leaf. The loop keeps this helper itself free of recursion
// at any depth.
std::string Nested(int depth) {
  std::string inner = R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) inner = R"({"name": "N", "children": [)" + inner + "]}";
  return inner;
}

// A content root of its own in front of the test content, for files written by the test.
class BadFiles : public ::testing::Test {
 protected:
  BadFiles() : _roots(Application::ContentRoots()) {
    std::vector<std::filesystem::path> roots = _roots;
    roots.insert(roots.begin(), _folder.Path());
    Application::SetContentRoots(roots);
    std::filesystem::create_directories(_folder.Path() / "scenes");
    std::filesystem::create_directories(_folder.Path() / "resources" / "BadInput");
  }
  ~BadFiles() override { Application::SetContentRoots(_roots); }

  std::filesystem::path Write(const std::string& relative, const std::string& text) {
    testing_support::WriteFile(_folder.Path() / relative, text);
    return _folder.Path() / relative;
  }

  // The message of the SceneFileError that f throws, or a failure.
  template <class F>
  static std::string ErrorOf(F f) {
    // The specific type is caught first, so any other standard exception comes back marked as the
    // wrong kind. "no error" holds none of the fragments the tests look for, so a load that
    // wrongly succeeds fails their searches.
    try {
      f();
    } catch (const SceneFileError& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("not a SceneFileError: ") + e.what();
    }
    return "no error";
  }

  testing_support::TempFolder _folder;
  std::vector<std::filesystem::path> _roots;
  Engine engine;
};

TEST_F(BadFiles, SceneFilesNameTheFileAndThePath) {
  struct Case {
    const char* name;
    // A string rather than a literal pointer, since the TooDeep text is put together at run time.
    std::string text;
    const char* inMessage;
  };
  // 1e400 and -1e999 are well-formed JSON numbers but lie beyond a double's range (about 1.8e308),
  // and 99999999999 does not fit 32 bits. In NotJson the list opens at column 13, so the stray
  // brace is at column 14.
  const Case cases[] = {
      {"Huge", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 1e400}]}]})",
       "/objects/0/components/0/speed"},
      {"HugeInList", R"({"objects": [{"name": "A"}, {"name": "B", "layer": [1, 2, -1e999]}]})", "/objects/1/layer/2"},
      {"LayerTooLarge", R"({"objects": [{"name": "A", "layer": 99999999999}]})", "objects/0/layer"},
      {"LayerNegative", R"({"objects": [{"name": "A", "layer": -7}]})", "objects/0/layer"},
      {"TooDeep", R"({"objects": [)" + Nested(3000) + "]}", "nested deeper than"},
      {"NotJson", R"({"objects": [}])", "line 1, column 14"},
  };
  for (const Case& c : cases) {
    Write(std::string("scenes/") + c.name + ".json", c.text);
    std::string message = ErrorOf([&] { engine.Scenes().LoadSceneNow(c.name); });
    EXPECT_NE(message.find(std::string(c.name) + ".json"), std::string::npos) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << c.name << ": " << message;
    // A refused scene leaves no object behind. HugeInList shows it best: A is sound there and the
    // fault comes only in B.
    EXPECT_EQ(SceneObject::Find("A"), nullptr) << c.name;
  }
}

TEST_F(BadFiles, AnAsyncLoadOfASceneThatIsNoObjectFailsNamingTheFile) {
  testing_support::ErrorCatcher errors;
  Write("scenes/TopArray.json", R"([{"objects": []}])");
  auto op = engine.Scenes().LoadSceneAsync("TopArray");
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  // A failed load still counts as done, and its error is kept on the operation rather than thrown
  // from RunFrame.
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_NE(op->Error().find("TopArray.json"), std::string::npos) << op->Error();
}

TEST_F(BadFiles, TemplatesThatReferToThemselvesReportTheChain) {
  // The percent sign stands for the template's path; referTo fills it in on a copy, so each file
  // starts from the same text.
  const std::string refer = R"({"object": {"name": "T", "components": [{"type": "Recorder", "target": {"template": "%"}}]}})";
  auto referTo = [&](const std::string& path) {
    std::string text = refer;
    return text.replace(text.find('%'), 1, path);
  };
  Write("resources/BadInput/Self.json", referTo("BadInput/Self"));
  Write("resources/BadInput/A.json", referTo("BadInput/B"));
  Write("resources/BadInput/B.json", referTo("BadInput/A"));
  EXPECT_NE(ErrorOf([] { Resources::Load<SceneObject>("BadInput/Self"); }).find("cycle: BadInput/Self -> BadInput/Self"),
            std::string::npos);
  EXPECT_NE(ErrorOf([] { Resources::Load<SceneObject>("BadInput/A"); }).find("BadInput/A -> BadInput/B -> BadInput/A"),
            std::string::npos);
  // Nothing of the failed reads stays behind as a template.
  Write("resources/BadInput/B.json", R"({"object": {"name": "Fine"}})");
  // A.json still refers to B, so this succeeds only if B is read afresh and neither name is still
  // held as being loaded.
  EXPECT_NE(Resources::Load<SceneObject>("BadInput/A"), nullptr);
}

TEST_F(BadFiles, TouchScriptsAndProjectSettingsNameTheFileAndThePath) {
  struct Case {
    const char* file;
    const char* text;
    const char* inMessage;
  };
  // 4294967299 is 2^32 + 3: cut to 32 bits it would pass for finger 3, so the range has to be
  // checked before narrowing.
  const Case touches[] = {
      {"finger.json", R"({"touches": [{"frame": 1, "x": 0, "y": 0, "action": "down", "finger": 4294967299}]})",
       "touches/0/finger"},
      {"time.json", R"({"touches": [{"time": 1e400, "x": 0, "y": 0, "action": "down"}]})", "/touches/0/time"},
  };
  for (const Case& c : touches) {
    auto file = Write(c.file, c.text);
    std::string message = ErrorOf([&] { TouchScript::Load(file); });
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
  // The same trap as with the finger: 4294967298 would narrow to 2 and 4294967296 to 0, both
  // ordinary-looking values.
  const Case settings[] = {
      {"huge.json", R"({"referenceResolution": [1e400, 720]})", "/referenceResolution/0"},
      {"layer.json", R"({"renderLayers": {"Far": 4294967298}})", "renderLayers/Far"},
      {"sorting.json", R"({"sortingLayers": [{"name": "Back", "id": 4294967296}]})", "sortingLayers/0"},
  };
  for (const Case& c : settings) {
    auto file = Write(c.file, c.text);
    std::string message = ErrorOf([&] { ProjectSettings::Load(file); });
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
  }
}

}  // namespace
