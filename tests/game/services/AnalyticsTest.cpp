/*
 * Checks analytics logging from the event call down to the lines of the file on disk. The tests
 * place the component by name, log events through it and read back the parsed lines. Writing is
 * delayed after the first event, so a test must flush, run frames or shut the engine down before
 * it counts on later lines.
 */
#include "game/services/Analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/game/services/ServicesFixture.h"

using plumwick::Analytics;
using services_test::AnalyticsLines;
using Json = nlohmann::ordered_json;

namespace {

class AnalyticsTest : public GameFixture {
 protected:
  Analytics* Place() {
    // AddComponent takes a type name and gives back the base class; the cast yields null if that
    // name built some other type.
    engine::Component* c = engine::SceneObject::Create("Analytics")->AddComponent("Analytics");
    return dynamic_cast<Analytics*>(c);
  }
};

}  // namespace

TEST_F(AnalyticsTest, ScenesCanPlaceItByName) { EXPECT_NE(Place(), nullptr); }

TEST_F(AnalyticsTest, EachEventKeepsItsCategoryActionAndLabelledValue) {
  Analytics* analytics = Place();
  analytics->LogEvent("Game", "Start Level + 3", "", 0);
  analytics->LogEvent("Marketing", "Try More", "", 0);
  analytics->LogEvent("Game", "Finish Level + 3", "seconds", 42);
  // Without this flush the second and third events could still be waiting when the file is read.
  analytics->Sink().Flush();

  std::vector<Json> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["category"], "Game");
  EXPECT_EQ(lines[0]["action"], "Start Level + 3");
  EXPECT_FALSE(lines[0].contains("label"));
  EXPECT_EQ(lines[0]["values"], (Json{{"", 0}}));  // an empty label is an empty parameter name
  EXPECT_EQ(lines[1]["category"], "Marketing");
  EXPECT_EQ(lines[1]["action"], "Try More");
  EXPECT_EQ(lines[2]["label"], "seconds");
  EXPECT_EQ(lines[2]["values"], (Json{{"seconds", 42}}));
}

TEST_F(AnalyticsTest, WaitingEventsReachTheFileWithinASecondAndAtQuit) {
  Analytics* analytics = Place();
  analytics->LogEvent("Game", "Start Level + 1", "", 0);  // the first one goes at once
  analytics->LogEvent("Game", "Finish Level + 1", "", 0);
  EXPECT_EQ(AnalyticsLines().size(), 1u);
  // Fifty default frames make up the second, so after 49 the waiting event must still be held
  // back.
  Frames(49);
  EXPECT_EQ(AnalyticsLines().size(), 1u);
  Frames(1);  // a second of the engine's real clock
  EXPECT_EQ(AnalyticsLines().size(), 2u);

  analytics->LogEvent("Game", "Start Level + 2", "", 0);
  EXPECT_EQ(AnalyticsLines().size(), 2u);
  engine.Shutdown();
  std::vector<Json> lines = AnalyticsLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["action"], "Start Level + 2");
}
