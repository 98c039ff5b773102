#include "game/frame/Config.h"

#include <gtest/gtest.h>

#include <any>
#include <algorithm>
#include <string>

#include "engine/core/Application.h"

using plumwick::Config;

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { config.Init(); }
  Config config;
};

TEST_F(ConfigTest, BuiltInValues) {
  EXPECT_EQ(config.GetAdsInterval(), 60.0f);
  EXPECT_EQ(config.GetAdsFrequency(), int64_t{1});
  EXPECT_EQ(config.GetFeedAdsLaunchWait(), 1.0f);
  EXPECT_EQ(config.GetFloatValue(Config::adsInterval), 60.0f);
  EXPECT_EQ(config.GetIntValue(config.adsFrequency), 1);
  // Stored as an int although it is compared with 1.0f above; a stored float would throw here.
  EXPECT_EQ(config.GetIntValue(Config::feedAdsLaunchWait), 1);
}

TEST_F(ConfigTest, StoreLinks) {
  // More games is the developer's page in the store, not this game's own page.
  EXPECT_EQ(config.GetTryMoreLink(), "market://search?q=pub:Plumwick");
  EXPECT_EQ(config.GetTryMoreLink().find(engine::Application::Identifier()), std::string::npos);
  EXPECT_EQ(config.GetTryMoreLink(), config.GetStringValue(Config::tryMoreLinkAndroid));
  // "itms-apps://" host "/app/id" digits
  std::string ios = config.GetStringValue(Config::tryMoreLinkIOS);
  ASSERT_EQ(ios.rfind("itms-apps://", 0), 0u) << ios;
  size_t id = ios.find("/app/id");
  ASSERT_NE(id, std::string::npos) << ios;
  EXPECT_GT(id, std::string("itms-apps://").size()) << ios;
  std::string digits = ios.substr(id + 7);
  EXPECT_FALSE(digits.empty());
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) << ios;
}

TEST_F(ConfigTest, NoConversionBetweenStoredTypes) {
  EXPECT_THROW(config.GetIntValue(Config::adsInterval), std::bad_any_cast);
  EXPECT_THROW(config.GetFloatValue(Config::adsFrequency), std::bad_any_cast);
  EXPECT_THROW(config.GetStringValue(Config::adsFrequency), std::bad_any_cast);
  EXPECT_THROW(config.GetDefault<double>(Config::adsInterval), std::bad_any_cast);
  // Even widening is refused: the value is an int, so int64_t fails.
  EXPECT_THROW(config.GetDefault<int64_t>(Config::adsFrequency), std::bad_any_cast);
}

TEST_F(ConfigTest, UnknownKeyIsAMissingKeyFailure) {
  EXPECT_THROW(config.GetIntValue("adsfrequency"), std::out_of_range);
  EXPECT_THROW(Config().GetAdsInterval(), std::out_of_range);  // before Init the store is empty
}
