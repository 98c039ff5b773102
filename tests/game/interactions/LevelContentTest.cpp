// The levels a child plays, checked against what a small finger and the stage walk need.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "game/interactions/ActionChooseAnimal.h"
#include "game/interactions/ActionMoveObject.h"
#include "game/interactions/ActionPlayAnim.h"
#include "game/interactions/ActionPlaySound.h"
#include "game/interactions/ClickActionController.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Directory order is unspecified, so the names are sorted to keep the test order stable. rfind
// with position 0 accepts only names that begin with "Level".
std::vector<std::string> LevelScenes() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PLUMWICK_SOURCE_CONTENT) / "scenes")) {
    std::string stem = entry.path().stem().string();
    if (stem.rfind("Level", 0) == 0 && entry.path().extension() == ".json") names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The world-space bounds of a collider's outline.
engine::Vector2 WorldSize(engine::Collider2D& collider) {
  engine::ColliderGeometry g;
  collider.Geometry(g);
  engine::Transform& t = collider.GetTransform();
  if (g.kind == engine::ColliderGeometry::Kind::Circle) {
    // The absolute values keep the size positive under a mirrored scale: radius 0.5 with scale (2,
    // -1) gives 2 x 1.
    engine::Vector3 s = t.LossyScale();
    return {2 * g.radius * std::abs(s.x), 2 * g.radius * std::abs(s.y)};
  }
  // Points go through the full transform, so rotation counts: a unit square turned by 45 degrees
  // measures about 1.41 each way. An outline without points gives -2e9, which fails the size
  // check.
  float lowX = 1e9f, lowY = 1e9f, highX = -1e9f, highY = -1e9f;
  for (engine::Vector2 p : g.points) {
    engine::Vector3 w = t.TransformPoint({p.x, p.y, 0});
    lowX = std::min(lowX, w.x), highX = std::max(highX, w.x);
    lowY = std::min(lowY, w.y), highY = std::max(highY, w.y);
  }
  return {highX - lowX, highY - lowY};
}

class LevelContent : public GameFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(LevelContent, StagesRunFromZeroEveryTapAnswersAndTheAnimalIsNamed) {
  engine.Scenes().LoadSceneNow(GetParam());
  engine::SceneObject* root = engine::SceneObject::Find("Level");
  ASSERT_NE(root, nullptr) << "a level's root is \"Level\"";

  std::set<int> stages;
  for (ActionControllerBase* c : root->GetComponentsInChildren<ActionControllerBase>(true))
    if (!c->IsPermanent()) stages.insert(c->StageOrder());
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(*stages.begin(), 0);
  // Distinct numbers that start at 0 have no gap exactly when the largest is their count minus
  // one. Stages {0, 1, 3} fail: 3 is not 2.
  EXPECT_EQ(*stages.rbegin(), static_cast<int>(stages.size()) - 1) << "stage numbers follow each other";

  for (ClickActionController* c : root->GetComponentsInChildren<ClickActionController>(true)) {
    const std::string& name = c->Owner().Name();
    // Only a collider on the controller's own object counts, while the answering action may also
    // sit on a child.
    auto* collider = c->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr) << name << " cannot be touched";
    EXPECT_TRUE(collider->IsTrigger()) << name;
    engine::Vector2 size = WorldSize(*collider);
    EXPECT_GE(std::min(size.x, size.y), 0.6f) << name << " is smaller than a finger";
    bool answers = false;
    for (ActionBase* a : c->Owner().GetComponentsInChildren<ActionBase>(true))
      answers = answers || dynamic_cast<ActionPlaySound*>(a) || dynamic_cast<ActionPlayAnim*>(a) ||
                dynamic_cast<ActionMoveObject*>(a);
    EXPECT_TRUE(answers) << name << " gives no sound or motion";
  }

  std::vector<ActionChooseAnimal*> reveals = root->GetComponentsInChildren<ActionChooseAnimal>(true);
  ASSERT_EQ(reveals.size(), 1u) << "one animal per level";
  std::ifstream english(std::filesystem::path(PLUMWICK_SOURCE_CONTENT) / "resources/Localization/English.json");
  nlohmann::json texts = nlohmann::json::parse(english);
  const std::string key = reveals[0]->AnimalName();
  const nlohmann::json* node = &texts;
  // Follows the dotted key one part at a time. For "a.b" the parts are "a" and "b", then start is
  // 4, past the size of 3, and the loop ends. A missing part, or a step below a plain string,
  // makes node null.
  for (size_t start = 0; node && start <= key.size();) {
    size_t dot = std::min(key.find('.', start), key.size());
    std::string part = key.substr(start, dot - start);
    node = node->contains(part) ? &(*node)[part] : nullptr;
    start = dot + 1;
  }
  // A key that stops at a group of texts fails as well.
  EXPECT_TRUE(node && node->is_string()) << "\"" << key << "\" names no animal";
}

// The scene name becomes the test name, and GoogleTest accepts only letters, digits and
// underscores there, so level file names must keep to these.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(LevelScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
