// The star counter of the interface: which stars show for a count, and winning one more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "game/level/StarsUI.h"

namespace {

class Stars : public ::testing::Test {
 protected:
  Stars() {
    engine::Log::SetEchoToStderr(false);
    _listener = engine::Log::AddListener([this](std::string_view m, engine::LogLevel) { log.emplace_back(m); });
    engine::SceneObject* root = engine::SceneObject::Create("Stars");
    stars = root->AddComponent<plumwick::StarsUI>();
    std::vector<engine::Ref<engine::UiImage>> images;
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject* star = engine::SceneObject::Create("Star" + std::to_string(i));
      star->GetTransform().SetParent(&root->GetTransform());
      images.emplace_back(star->AddComponent<engine::UiImage>());
      objects.push_back(star);
    }
    stars->SetStarsForTests(std::move(images));
  }
  ~Stars() override {
    engine::Log::RemoveListener(_listener);
    engine::Log::SetEchoToStderr(true);
  }
  std::string Shown() const {
    std::string s;
    for (engine::SceneObject* o : objects) s += o->ActiveSelf() ? '*' : '.';
    return s;
  }

  engine::Engine engine;
  plumwick::StarsUI* stars = nullptr;
  std::vector<engine::SceneObject*> objects;
  std::vector<std::string> log;

 private:
  int _listener = 0;
};

TEST_F(Stars, ACountShowsThatManyStarsFromTheFirst) {
  const struct {
    int count;
    const char* shown;
  } cases[] = {{0, "..."}, {1, "*.."}, {3, "***"}, {5, "***"}, {-1, "..."}};
  // Only the display is limited to the three stars there are. StarCount gives back the number as
  // it was set: 5 shows "***" and still reads 5, and -1 shows "..." and still reads -1.
  for (const auto& c : cases) {
    stars->SetCount(c.count);
    EXPECT_EQ(Shown(), c.shown) << "count " << c.count;
    EXPECT_EQ(stars->StarCount(), c.count);
  }
}

TEST_F(Stars, WinningAStarBeyondTheLastLogsAndKeepsTheCount) {
  stars->SetCount(2);
  stars->WinStar();
  EXPECT_EQ(Shown(), "***");
  EXPECT_EQ(stars->StarCount(), 3);
  stars->WinStar();
  EXPECT_EQ(stars->StarCount(), 3);
  EXPECT_EQ(Shown(), "***");
  // back() on an empty vector is undefined, so an empty log has to end the test here.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "All stars already won");
}

}  // namespace
