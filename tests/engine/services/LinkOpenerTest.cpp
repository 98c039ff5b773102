// External links: recorded, never opened, where no window is shown; an empty link is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/LinkOpener.h"

namespace {

struct LinkOpenerTest : ::testing::Test {
  LinkOpenerTest() {
    engine::LinkOpener::ClearRecorded();
    listener = engine::Log::AddListener([this](std::string_view m, engine::LogLevel) { log.emplace_back(m); });
  }
  ~LinkOpenerTest() override {
    engine::Log::RemoveListener(listener);
    engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Auto);
    engine::LinkOpener::SetHasStore(false);
    engine::LinkOpener::ClearRecorded();
  }
  std::vector<std::string> log;
  int listener = 0;
};

TEST_F(LinkOpenerTest, WithoutAShownWindowLinksAreRecordedInOrderAndLogged) {
  engine::LinkOpener::SetHasStore(true);
  ASSERT_EQ(engine::LinkOpener::GetMode(), engine::LinkOpener::Mode::Auto);
  engine::LinkOpener::Open("market://details?id=com.example");
  engine::LinkOpener::SetMode(engine::LinkOpener::Mode::Record);
  engine::LinkOpener::Open("https://example.org/apps?a=1&b=2");
  EXPECT_EQ(engine::LinkOpener::Recorded(),
            (std::vector<std::string>{"market://details?id=com.example", "https://example.org/apps?a=1&b=2"}));
  EXPECT_EQ(log.front(), "Link recorded, not opened: market://details?id=com.example");
}

// The desktop and the browser page have no store: a store's link is neither opened nor recorded.
TEST_F(LinkOpenerTest, AStoreLinkIsNotServedWhereThePlatformHasNoStore) {
  ASSERT_FALSE(engine::LinkOpener::HasStore());
  for (const char* link : {"market://details?id=com.example", "itms-apps://apps.example/app/id1", "file:///etc/passwd"}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(engine::LinkOpener::CanServe(link));
    engine::LinkOpener::Open(link);
  }
  EXPECT_TRUE(engine::LinkOpener::CanServe("https://example.org/apps"));
  EXPECT_TRUE(engine::LinkOpener::Recorded().empty());
  engine::LinkOpener::SetHasStore(true);
  EXPECT_TRUE(engine::LinkOpener::CanServe("market://details?id=com.example"));
  EXPECT_FALSE(engine::LinkOpener::CanServe("file:///etc/passwd"));
}

TEST_F(LinkOpenerTest, AnEmptyLinkIsRefusedWithAWarning) {
  engine::LinkOpener::Open("");
  EXPECT_TRUE(engine::LinkOpener::Recorded().empty());
  // Comparing the whole log also rules out a second message.
  EXPECT_EQ(log, (std::vector<std::string>{"An empty link was not opened"}));
}

}  // namespace
