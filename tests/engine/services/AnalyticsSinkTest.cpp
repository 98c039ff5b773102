#include "engine/services/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/services/TempFolder.h"

using engine::AnalyticsSink;
using Json = AnalyticsSink::Json;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// "2024-05-01T12:34:56.789Z": digits where the pattern has 9, the rest as it stands.
bool IsUtcStamp(const std::string& text) {
  // The size comparison comes first so that one index is valid in both strings; only the form is
  // checked, so a month of 99 would pass.
  const std::string pattern = "9999-99-99T99:99:99.999Z";
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (pattern[i] == '9' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i]) return false;
  return true;
}

class AnalyticsSinkTest : public ::testing::Test {
 protected:
  AnalyticsSinkTest() {
    engine::Log::SetEchoToStderr(false);
    _listener = engine::Log::AddListener([this](std::string_view m, engine::LogLevel level) {
      if (level != engine::LogLevel::Info) warnings.emplace_back(m);
    });
  }
  ~AnalyticsSinkTest() override {
    engine::Log::RemoveListener(_listener);
    engine::Log::SetEchoToStderr(true);
  }

  AnalyticsSink::Options Options(size_t maxBytes = 256 * 1024) {
    AnalyticsSink::Options options;
    options.maxBytes = maxBytes;
    // The sink reads the fixture's variable at each call, so adding to it moves the sink's time
    // without sleeping. A sink must therefore not outlive the fixture.
    options.clock = [this] { return now; };
    return options;
  }
  std::filesystem::path File() const { return folder.Path() / "analytics.jsonl"; }

  // Every line of the file, each parsed; fails the test on a line that is not one JSON object.
  std::vector<Json> Lines(const std::filesystem::path& path) {
    std::vector<Json> out;
    std::string text = ReadFile(path);
    // getline returns a last line with or without its newline, so a missing one has to be caught
    // here.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends inside a line";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      // With exceptions turned off, bad text gives a discarded value, which is not an object and
      // fails the next check instead of ending the test by a throw.
      Json parsed = Json::parse(line, nullptr, false);
      EXPECT_TRUE(parsed.is_object()) << "not a JSON object: " << line;
      out.push_back(parsed);
    }
    return out;
  }

  TempFolder folder;
  double now = 100;
  std::vector<std::string> warnings;

 private:
  int _listener = 0;
};

}  // namespace

TEST_F(AnalyticsSinkTest, WritesOneJsonLinePerEventInThePersistentFolder) {
  AnalyticsSink sink(Options());
  EXPECT_EQ(sink.FilePath(), File());
  sink.Record("Game", "Start Level + 3", "", Json{{"", 0}});
  now += 1;
  sink.Record("Marketing", "Try More", "store", Json{{"store", 7}, {"extra", "x"}});
  ASSERT_TRUE(sink.Flush());

  std::vector<Json> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u);
  std::vector<std::string> keys;
  // The keys are gathered in iteration order and compared as a list, so a changed member order
  // fails as well as a missing key.
  for (const auto& [key, v] : lines[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"time", "category", "action", "values"}));  // no empty label
  EXPECT_EQ(lines[0]["category"], "Game");
  EXPECT_EQ(lines[0]["action"], "Start Level + 3");
  EXPECT_EQ(lines[0]["values"], (Json{{"", 0}}));
  EXPECT_EQ(lines[1]["label"], "store");
  EXPECT_EQ(lines[1]["values"], (Json{{"store", 7}, {"extra", "x"}}));
  EXPECT_TRUE(IsUtcStamp(lines[0]["time"].get<std::string>())) << lines[0]["time"];
  EXPECT_TRUE(IsUtcStamp(AnalyticsSink::UtcNow())) << AnalyticsSink::UtcNow();
}

TEST_F(AnalyticsSinkTest, HostileTextsStayInsideTheirLines) {
  AnalyticsSink sink(Options());
  // The hex escape ends at the g, which is no hex digit. The tail after the second newline
  // imitates the start of another record.
  const std::string nasty = "a\"b\\c\nd\re\tf\x01g}\n{\"time\":";
  const std::string notUtf8 = "caf\xC3";  // cut inside a character
  sink.Record(nasty, notUtf8, nasty, Json{{nasty, nasty}, {"n", 1.5}});
  sink.Record("Game", "", "", Json());    // no values at all
  sink.Record("Game", "x", "", Json(42));  // a bare value is kept under "value"
  ASSERT_TRUE(sink.Flush());

  std::vector<Json> lines = Lines(File());
  // The text with two newlines is used four times in the first event. Written raw they would add
  // eight breaks and give 11 lines instead of 3.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["category"], nasty);
  EXPECT_EQ(lines[0]["label"], nasty);
  EXPECT_EQ(lines[0]["values"][nasty], nasty);
  EXPECT_EQ(lines[0]["action"], "caf\xEF\xBF\xBD");  // U+FFFD
  EXPECT_EQ(lines[1]["values"], Json::object());
  EXPECT_EQ(lines[2]["values"], (Json{{"value", 42}}));
}

TEST_F(AnalyticsSinkTest, WritesAtMostOnceAFlushIntervalAndAllAtTheEnd) {
  {
    AnalyticsSink sink(Options());
    // With the clock starting at 100, this event is written by Record itself. The second waits at
    // 100.5 and 100.99 and goes out at 101, one second after the first write. The third, at 101.1,
    // is left for the destructor, which is why the sink has a scope of its own.
    sink.Record("Game", "first", "", {});  // nothing written yet: at once
    EXPECT_EQ(Lines(File()).size(), 1u);
    now += 0.5;
    sink.Record("Game", "second", "", {});
    sink.Update();
    EXPECT_EQ(Lines(File()).size(), 1u);
    EXPECT_EQ(sink.PendingCount(), 1u);
    now += 0.49;
    sink.Update();
    EXPECT_EQ(Lines(File()).size(), 1u);
    now += 0.01;
    sink.Update();
    EXPECT_EQ(Lines(File()).size(), 2u);
    EXPECT_EQ(sink.PendingCount(), 0u);
    now += 0.1;
    sink.Record("Game", "third", "", {});
    EXPECT_EQ(Lines(File()).size(), 2u);
  }  // going away writes what waits
  std::vector<Json> lines = Lines(File());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2]["action"], "third");
}

TEST_F(AnalyticsSinkTest, StaysUnderItsLimitDroppingTheOldestFirst) {
  const size_t limit = 2000;
  AnalyticsSink sink(Options(limit));
  for (int i = 0; i < 300; ++i) {
    // A full second between events makes each one due at once, so the size is checked after 300
    // separate writes.
    now += 1;
    sink.Record("Game", "Event " + std::to_string(i), "", Json{{"i", i}});
    ASSERT_LE(std::filesystem::file_size(File()), limit) << "after event " << i;
  }
  std::vector<Json> lines = Lines(File());
  ASSERT_GE(lines.size(), 5u);
  // The newest events, in order, with nothing missing between them.
  EXPECT_EQ(lines.back()["values"]["i"], 299);
  for (size_t k = 1; k < lines.size(); ++k)
    EXPECT_EQ(lines[k]["values"]["i"].get<int>(), lines[k - 1]["values"]["i"].get<int>() + 1);
  // A line here takes roughly 94 bytes, so 2000 bytes hold about 21 of them, and the oldest one
  // left should be near 279 at the earliest.
  EXPECT_GT(lines.front()["values"]["i"].get<int>(), 250);
}

TEST_F(AnalyticsSinkTest, AFileAlreadyTooLargeIsCutToItsNewestHalf) {
  std::string old;
  // About 56 bytes a line makes some 5600 bytes, well over the limit of 1000 set below.
  for (int i = 0; i < 100; ++i) old += AnalyticsSink::FormatLine("t", "Old", std::to_string(i), "", {}) + "\n";
  WriteFile(File(), old);
  AnalyticsSink sink(Options(1000));
  sink.Record("Game", "new", "", {});
  std::vector<Json> lines = Lines(File());
  EXPECT_LE(std::filesystem::file_size(File()), 500u);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["action"], "new");
  EXPECT_EQ(lines[lines.size() - 2]["action"], "99");
}

TEST_F(AnalyticsSinkTest, ALineCutShortByACrashIsRemovedBeforeAppending) {
  const std::string good = AnalyticsSink::FormatLine("t", "Game", "before", "", {}) + "\n";
  // The fragment has no newline, so a plain append would join the new event to it and spoil both.
  WriteFile(File(), good + "{\"time\":\"2024-01-01T00:00:00.0");
  AnalyticsSink sink(Options());
  sink.Record("Game", "after", "", {});
  std::vector<Json> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["action"], "before");
  EXPECT_EQ(lines[1]["action"], "after");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"analytics.jsonl"});  // no temporary file left
}

TEST_F(AnalyticsSinkTest, AFailedWriteKeepsTheEventsForTheNextOne) {
  // A plain file where the folder should be: no one, not even root, can write below it.
  const std::filesystem::path blocked = folder.Path() / "blocked";
  WriteFile(blocked, "");
  AnalyticsSink::Options options = Options();
  options.file = blocked / "analytics.jsonl";
  AnalyticsSink sink(options);

  sink.Record("Game", "one", "", {});
  now += 1;
  sink.Record("Game", "two", "", {});
  // The events above were already due when recorded, so this is a further attempt on the same
  // blocked path, and still just one warning is expected.
  EXPECT_FALSE(sink.Flush());
  EXPECT_EQ(sink.PendingCount(), 2u);
  EXPECT_EQ(warnings.size(), 1u);  // one warning, not one a second

  // Nothing in the test makes a folder in place of the removed file, so the sink has to create it
  // before writing.
  std::filesystem::remove(blocked);
  now += 1;
  sink.Update();
  EXPECT_EQ(sink.PendingCount(), 0u);
  std::vector<Json> lines = Lines(options.file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["action"], "one");
}

TEST_F(AnalyticsSinkTest, AnEventLargerThanHalfTheLimitIsDropped) {
  AnalyticsSink sink(Options(1000));
  // The action alone is 600 bytes, over half of 1000. An empty queue and no file together show
  // that the event was neither kept nor written.
  sink.Record("Game", std::string(600, 'x'), "", {});
  EXPECT_EQ(sink.PendingCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(File()));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("dropped"), std::string::npos);
}
