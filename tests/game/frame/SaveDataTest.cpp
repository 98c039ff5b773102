#include "game/frame/SaveData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/services/SaveGameStore.h"

using plumwick::SaveData;
using State = SaveData::LevelStatus::State;
using Json = SaveData::Json;

namespace {

// Walks the dictionary directly instead of calling GetLevelStatus, because that call changes a
// JustOpened entry to Opened and would disturb the state being checked.
std::vector<std::pair<int32_t, State>> Entries(const SaveData& data) {
  std::vector<std::pair<int32_t, State>> entries;
  for (const auto& [level, status] : data.levelData.dictionary) entries.emplace_back(level, status.status);
  return entries;
}

std::string Text(SaveData& data) { return engine::SaveGameStore::ToText(data.ToJson()); }

}  // namespace

TEST(SaveData, LevelStatusMovesForwardOnly) {
  SaveData data;
  data.SetLevelPassed(3);
  data.SetLevelPassed(3);
  EXPECT_EQ(Entries(data), (std::vector<std::pair<int32_t, State>>{{3, State::JustOpened}}));

  // The first query reports JustOpened and moves the entry on to Opened, so two identical calls
  // give different answers.
  EXPECT_EQ(data.GetLevelStatus(3), State::JustOpened);
  EXPECT_EQ(data.GetLevelStatus(3), State::Opened);
  data.SetLevelPassed(3);  // an existing entry is left as it is
  EXPECT_EQ(data.GetLevelStatus(3), State::Opened);

  EXPECT_EQ(data.GetLevelStatus(4), State::Closed);
  EXPECT_EQ(data.levelData.dictionary.Count(), 1u);  // asking adds nothing
}

TEST(SaveData, WritesLevelsInTheOrderTheyWerePassed) {
  SaveData data;
  data.SetLevelPassed(1);
  data.GetLevelStatus(1);
  data.SetLevelPassed(2);
  // The two lists are parallel. Level 1 was queried before level 2 was passed, so it is written as
  // 2 (Opened), while level 2 is still 1 (JustOpened).
  EXPECT_EQ(data.ToJson()["levelData"].dump(), R"({"keys":[1,2],"values":[{"status":2},{"status":1}]})");

  SaveData later;
  for (int level : {5, 1, 3}) later.SetLevelPassed(level);
  EXPECT_EQ(later.ToJson()["levelData"]["keys"].dump(), "[5,1,3]");
}

TEST(SaveData, FreshRecordHasTheFileFormOfAFirstStart) {
  SaveData data;
  EXPECT_EQ(Text(data),
            R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":false,"smallPuzzle":false,"rateUsShow":false,)"
            R"("rateUsClicked":false,"playCount":0,"giftProgress":0,"puzzleIndex":0,"smallPuzzleIndex":-1,)"
            R"("curLang":10,"levelRectPosition":0.0,"showAdverts":true,"musicOn":true,"soundsOn":true,"levelData":{"keys":[],"values":[]}})");
}

TEST(SaveData, LevelRectPositionIsWrittenShortestAndReadsBackTheSameFloat) {
  struct Case { float value; const char* text; };
  // Widened to double, 0.1f would print a long tail of digits, so the text has to be the shortest
  // one that still identifies the float. One third needs eight digits for that, and whole numbers
  // keep their ".0". 16777216 is 2^24, where floats stop holding every integer.
  for (Case c : {Case{0.1f, "0.1"}, Case{3.0f, "3.0"}, Case{12.0f, "12.0"}, Case{-0.25f, "-0.25"},
                 Case{1.0f / 3.0f, "0.33333334"}, Case{16777216.0f, "16777216.0"}}) {
    SaveData data;
    data.levelRectPosition = c.value;
    Json json = data.ToJson();
    EXPECT_EQ(engine::SaveGameStore::ToText(json["levelRectPosition"]), c.text);
    Json reread = Json::parse(engine::SaveGameStore::ToText(json));
    EXPECT_EQ(SaveData::FromJson(reread).levelRectPosition, c.value) << c.text;
  }
}

TEST(SaveData, RoundTripsEveryField) {
  SaveData data;
  // Each field gets a value different from its default, so one that is skipped in either direction
  // shows up as a difference.
  data.useMagnet = false;
  data.liteDrag = false;
  data.skipPuzzle = true;
  data.smallPuzzle = true;
  data.rateUsShow = true;
  data.rateUsClicked = true;
  data.playCount = 41;
  data.giftProgress = 3;
  data.puzzleIndex = 7;
  data.smallPuzzleIndex = 2;
  data.curLang = 4;
  data.levelRectPosition = 6.0f;
  data.SetLevelPassed(9);
  data.SetLevelPassed(2);
  // Moves level 9 to Opened, so that both stored states, 2 and 1, go through the round trip.
  data.GetLevelStatus(9);

  SaveData read = SaveData::FromJson(Json::parse(Text(data)));
  EXPECT_TRUE(read.levelData.keys.empty());  // the lists are only the file's form
  EXPECT_EQ(Entries(read), (std::vector<std::pair<int32_t, State>>{{9, State::Opened}, {2, State::JustOpened}}));
  EXPECT_EQ(Text(read), Text(data));
}

TEST(SaveData, ReadingKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
  struct Case { const char* file; int32_t playCount; std::vector<std::pair<int32_t, State>> levels; };
  // With keys [5,5] the later value wins and one entry remains. With one key and two values the
  // surplus value is ignored, so level 4 gets status 1. A value without a status reads as Closed,
  // and a levelData without lists gives no levels.
  const Case cases[] = {
      {R"({"playCount":7})", 7, {}},
      {R"({"playCount":7,"futureMember":{"x":[1]},"levelData":{"keys":[5,5],"values":[{"status":1},{"status":2}]}})",
       7, {{5, State::Opened}}},
      {R"({"levelData":{"keys":[4],"values":[{"status":1},{"status":2}]}})", 0, {{4, State::JustOpened}}},
      {R"({"levelData":{"keys":[8],"values":[{}]}})", 0, {{8, State::Closed}}},
      {R"({"levelData":{}})", 0, {}},
  };
  for (const Case& c : cases) {
    SaveData read = SaveData::FromJson(Json::parse(c.file));
    SaveData expected;
    expected.playCount = c.playCount;
    // Sets the state directly, since SetLevelPassed can only create JustOpened entries.
    for (auto [level, state] : c.levels) expected.levelData.dictionary.Set(level, SaveData::LevelStatus{state});
    EXPECT_EQ(Text(read), Text(expected)) << c.file;
  }
}

TEST(SaveData, DamagedContentIsAFormatError) {
  // Values are not coerced: 1 is no boolean and 1.5 no integer. 3000000000 exceeds the int32
  // maximum of 2147483647, 1e300 exceeds the float range, and status 3 lies past Opened. Fewer
  // values than keys is an error, although surplus values are tolerated.
  for (const char* file : {
           R"([])",
           R"("text")",
           R"({"useMagnet":"yes"})",
           R"({"useMagnet":1})",
           R"({"playCount":1.5})",
           R"({"playCount":3000000000})",
           R"({"playCount":null})",
           R"({"levelRectPosition":"0"})",
           R"({"levelRectPosition":1e300})",
           R"({"levelData":[]})",
           R"({"levelData":{"keys":[1,2],"values":[{"status":1}]}})",
           R"({"levelData":{"keys":[1]}})",
           R"({"levelData":{"keys":["1"],"values":[{"status":1}]}})",
           R"({"levelData":{"keys":[1],"values":[1]}})",
           R"({"levelData":{"keys":[1],"values":[{"status":3}]}})",
       }) {
    // Every text here is well-formed JSON, so parsing succeeds and the exception has to come from
    // FromJson.
    EXPECT_THROW(SaveData::FromJson(Json::parse(file)), SaveData::FormatError) << file;
  }
}
