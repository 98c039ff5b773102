/*
 * Loads small scene files through the scene manager and checks which objects exist afterwards, in
 * which order their hooks ran and where their references lead. Recorder components write to a
 * journal that lies outside the fixture, so it is emptied before each test. Immediate loads show
 * their result at once, while async operations advance only as the test runs frames. The last test
 * leaves scenes aside and clones a template to see its fields and inner references carried over.
 */
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

using Lines = std::vector<std::string>;

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Engine engine;
  // Must stay below engine: members are initialized in declaration order, and this one calls into
  // it.
  SceneManager& scenes = engine.Scenes();
  // Returns the first match, or null when no recorder has the tag, which the tests take as proof
  // that an object is gone.
  Recorder* Tagged(const std::string& tag) {
    for (Recorder* r : FindObjectsOfType<Recorder>(true))
      if (r->tag == tag) return r;
    return nullptr;
  }
};

TEST_F(Scenes, ReadsFieldsAndReferencesAndWakesParentsFirst) {
  scenes.LoadSceneNow("CoreA");
  EXPECT_EQ(scenes.GetActiveScene()->Name(), "CoreA");
  // The whole sequence is compared: each object is created and enabled before the next one starts,
  // and root finishes both steps before its child begins.
  EXPECT_EQ(Journal(), (Lines{"keeper:create", "keeper:enable", "root:create", "root:enable", "child:create",
                              "child:enable"}));
  Recorder* root = Tagged("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->speed, 2.5f);
  // The two references differ in kind: target holds the child object itself, peer holds the
  // Recorder component on it.
  EXPECT_EQ(root->target.Get(), &SceneObject::Find("Root/Child")->GetTransform().Owner());
  EXPECT_EQ(root->peer.Get(), Tagged("child"));
  EXPECT_EQ(root->GetTransform().LocalEulerAngles().z, 90.0f);
  EXPECT_EQ(root->GetTransform().Position(), (Vector3{1, 2, 0}));
}

TEST_F(Scenes, ReplacingKeepsOnlyPersistentObjectsAndAdditiveKeepsAll) {
  scenes.LoadSceneNow("CoreA");
  // The mark has to be set before the replacing load further down, which removes everything else
  // of CoreA.
  SceneObject::Find("Keeper")->MarkPersistent();
  scenes.LoadSceneNow("CoreB", LoadSceneMode::Additive);
  EXPECT_NE(Tagged("root"), nullptr);
  EXPECT_NE(Tagged("b"), nullptr);
  EXPECT_EQ(scenes.GetActiveScene()->Name(), "CoreA") << "additive loads leave the active scene";
  scenes.LoadSceneNow("CoreB");
  EXPECT_EQ(Tagged("root"), nullptr);
  EXPECT_NE(Tagged("keeper"), nullptr);
  // These are the keeper and one recorder from the fresh CoreB. A leftover from the earlier
  // additive copy would raise the count.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(scenes.SceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto op = scenes.LoadSceneAsync("CoreB");
  // Activation is forbidden before the first frame runs, so the load has no chance to complete
  // early.
  op->SetAllowSceneActivation(false);
  EXPECT_EQ(op->Progress(), 0.0f);
  for (int i = 0; i < 5; ++i) engine.RunFrame(0.02);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Tagged("b"), nullptr);
  // One frame after permission is enough to finish: progress jumps from 0.9 to 1 and the objects
  // appear.
  op->SetAllowSceneActivation(true);
  engine.RunFrame(0.02);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_NE(Tagged("b"), nullptr);
}

TEST_F(Scenes, UnloadRemovesOneSceneOnly) {
  scenes.LoadSceneNow("CoreA");
  scenes.LoadSceneNow("CoreB", LoadSceneMode::Additive);
  auto op = scenes.UnloadSceneAsync("CoreB");
  engine.RunFrame(0.02);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Tagged("b"), nullptr);
  EXPECT_NE(Tagged("root"), nullptr);
}

TEST_F(Scenes, BadFilesNameTheFileAndThePathAndLeaveTheLoadedScene) {
  struct Case {
    const char* scene;
    const char* inMessage;
  };
  scenes.LoadSceneNow("CoreB");
  for (Case c : {Case{"Missing", "scenes/Missing.json"}, Case{"BadJson", "malformed JSON"},
                 Case{"BadType", "objects/0/children/0/components/0/type: unknown component type \"NoSuchComponent\""},
                 Case{"BadField", "objects/0/components/0/sped: unknown field of Recorder"},
                 Case{"BadReference", "objects/0/components/0/target: no object \"A/Missing\""}}) {
    try {
      scenes.LoadSceneNow(c.scene);
      // Reached only if the load did not throw. An exception of another type passes the catch
      // below and fails the test as well.
      ADD_FAILURE() << c.scene << " loaded";
    } catch (const SceneFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
      // The text expected for Missing already contains its file name, so only the other cases need
      // this second check.
      if (std::string(c.scene) != "Missing") {
        EXPECT_NE(std::string(e.what()).find(std::string(c.scene) + ".json"), std::string::npos) << e.what();
      }
    }
    EXPECT_NE(Tagged("b"), nullptr) << c.scene;
    EXPECT_EQ(SceneObject::Find("A"), nullptr) << "nothing of " << c.scene << " is left";
  }
  Log::SetEchoToStderr(false);
  // An async load does not throw out of RunFrame. The operation ends as both done and failed, and
  // CoreB stays loaded.
  auto op = scenes.LoadSceneAsync("BadType");
  engine.RunFrame(0.02);
  engine.RunFrame(0.02);
  Log::SetEchoToStderr(true);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_NE(Tagged("b"), nullptr);
}

TEST_F(Scenes, ClonesCopyFieldsAndRedirectInnerReferences) {
  SceneObject* pairTemplate = Resources::Load<SceneObject>("Templates/Pair");
  ASSERT_NE(pairTemplate, nullptr);
  EXPECT_TRUE(Journal().empty()) << "templates never run hooks";
  SceneObject* a = engine.Clone(*pairTemplate, nullptr, false);
  // A second clone is made so that a reference leading into the wrong copy would show up.
  SceneObject* b = engine.Clone(*pairTemplate, nullptr, false);
  Recorder* ra = a->GetComponent<Recorder>();
  EXPECT_EQ(ra->tag, "pair");
  EXPECT_EQ(ra->peer.Get(), a->GetTransform().Find("Inner")->Owner().GetComponent<Recorder>());
  EXPECT_NE(ra->peer.Get(), b->GetTransform().Find("Inner")->Owner().GetComponent<Recorder>());
  // Two clones with two recorders each, and a create and an enable line for every one: 2 * 2 * 2 =
  // 8.
  EXPECT_EQ(Journal().size(), 8u);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 4u) << "the template itself is not found";
}

}  // namespace
