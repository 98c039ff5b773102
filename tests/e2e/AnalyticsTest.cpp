#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunGame.h"

namespace {

// An advert asked for by a button, after the minimum interval: it is shown (headless, unseen) and
// the analytics file holds valid JSON lines with its event.
TEST(Analytics, AShownAdvertLeavesAnEventInTheAnalyticsFile) {
  e2e::TempDir data("analytics");
  auto run = e2e::RunGame({"--headless", "--fixed-dt", "0.02", "--frames", "3500", "--data-dir", data.path.string(),
                           "--content", PLUMWICK_TEST_CONTENT, "--scene", "InputCheck", "--script",
                           std::string(PLUMWICK_TEST_CONTENT) + "/scripts/AdvertCheck.json"});
  ASSERT_EQ(run.exitCode, 0);
  std::ifstream in(data.path / "analytics.jsonl");
  ASSERT_TRUE(in) << "no analytics file";
  int lines = 0, adverts = 0;
  for (std::string line; std::getline(in, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << "not JSON: " << line;
    ASSERT_TRUE(event.contains("time") && event.contains("category") && event.contains("values")) << line;
    ++lines;
    adverts += event["category"] == "ADS";
  }
  EXPECT_GE(lines, 1);
  EXPECT_EQ(adverts, 1);
}

}  // namespace
