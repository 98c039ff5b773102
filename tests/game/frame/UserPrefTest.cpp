#include "game/frame/UserPref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/services/TempFolder.h"

using plumwick::SaveData;
using plumwick::UserPref;
using testing_support::ErrorCatcher;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using State = SaveData::LevelStatus::State;

namespace {

const std::string kFirstStartFile =
    R"({"useMagnet":true,"liteDrag":true,"skipPuzzle":false,"smallPuzzle":false,"rateUsShow":false,)"
    R"("rateUsClicked":false,"playCount":0,"giftProgress":0,"puzzleIndex":0,"smallPuzzleIndex":-1,)"
    R"("curLang":10,"levelRectPosition":0.0,"showAdverts":true,"musicOn":true,"soundsOn":true,"levelData":{"keys":[],"values":[]}})";

std::string SaveFile(const TempFolder& folder) { return ReadFile(folder.Path() / "gameData.json"); }

}  // namespace

TEST(UserPref, FirstStartWritesTheDefaultFile) {
  TempFolder folder;
  // No path is passed to UserPref, yet its file lands in the temporary folder, so the folder has
  // to exist before Init runs.
  UserPref prefs;
  prefs.Init();
  EXPECT_EQ(prefs.FilePath(), folder.Path() / "gameData.json");
  EXPECT_EQ(SaveFile(folder), kFirstStartFile);
  EXPECT_TRUE(prefs.Data().useMagnet);
  EXPECT_EQ(prefs.Data().curLang, 10);
  // Nothing else may remain beside the save file once it has been written.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
}

TEST(UserPref, SavedProgressIsReadAtTheNextStart) {
  TempFolder folder;
  {
    UserPref prefs;
    prefs.Init();
    prefs.Data().playCount += 1;
    prefs.Data().SetLevelPassed(1);
    // Querying level 1 before the save moves it to Opened, which is why the file holds status 2
    // for it and 1 for level 2.
    prefs.Data().GetLevelStatus(1);
    prefs.Data().SetLevelPassed(2);
    prefs.Data().levelRectPosition = 2.0f;
    prefs.Data().skipPuzzle = true;
    prefs.Save();
  }
  EXPECT_NE(SaveFile(folder).find(R"("levelData":{"keys":[1,2],"values":[{"status":2},{"status":1}]})"), std::string::npos);

  UserPref next;
  next.Init();
  EXPECT_EQ(next.Data().playCount, 1);
  EXPECT_TRUE(next.Data().skipPuzzle);
  EXPECT_EQ(next.Data().levelRectPosition, 2.0f);
  // Level 2 was never queried before the save, so its JustOpened state has to survive the restart.
  EXPECT_EQ(next.Data().GetLevelStatus(2), State::JustOpened);
  EXPECT_EQ(next.Data().GetLevelStatus(1), State::Opened);
}

TEST(UserPref, PartialFileKeepsDefaultsForWhatItLacks) {
  TempFolder folder;
  WriteFile(folder.Path() / "gameData.json", R"({"playCount":7})");
  UserPref prefs;
  prefs.Init();
  EXPECT_EQ(prefs.Data().playCount, 7);
  EXPECT_EQ(prefs.Data().smallPuzzleIndex, -1);
  EXPECT_TRUE(prefs.Data().liteDrag);
  EXPECT_EQ(SaveFile(folder), R"({"playCount":7})");  // loading does not rewrite an existing file
}

TEST(UserPref, DamagedFileIsLoggedLeftUnchangedAndWhatCanBeReadIsUsed) {
  struct Case {
    std::string content;
    int playCount;
    size_t levels;
  };
  const Case cases[] = {
      {"not json at all", 0, 0},
      {kFirstStartFile.substr(0, kFirstStartFile.size() / 2), 0, 0},  // cut short
      {"", 0, 0},
      {"\xEF\xBB\xBF{\"playCount\":", 0, 0},
      {R"({"playCount":5,"levelData":{"keys":[1,2,3],"values":[{"status":1}]}})", 5, 1},
      {R"({"playCount":5,"useMagnet":"no"})", 5, 0},
      {R"([1,2,3])", 0, 0},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteFile(folder.Path() / "gameData.json", c.content);
    ErrorCatcher log;
    UserPref prefs;
    prefs.Init();
    EXPECT_EQ(log.errors.size(), 1u) << c.content;
    EXPECT_TRUE(prefs.FileDamaged()) << c.content;
    EXPECT_EQ(SaveFile(folder), c.content);
    EXPECT_EQ(prefs.Data().playCount, c.playCount) << c.content;
    EXPECT_EQ(prefs.Data().levelData.dictionary.Count(), c.levels) << c.content;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
  }
}

TEST(UserPref, DamagedFileIsReplacedOnlyByTheNextSave) {
  TempFolder folder;
  WriteFile(folder.Path() / "gameData.json", "{broken");
  UserPref prefs;
  {
    ErrorCatcher log;
    prefs.Init();
  }
  prefs.Save();
  EXPECT_EQ(SaveFile(folder), kFirstStartFile);
  ASSERT_EQ(folder.Entries().size(), 2u);
  EXPECT_EQ(ReadFile(folder.Path() / folder.Entries()[1]), "{broken");
}

TEST(UserPref, FailedSaveIsLoggedAndSwallowedAndTheRecordStays) {
  TempFolder folder;
  UserPref prefs;
  prefs.Init();
  std::vector<bool> notified;
  prefs.SetSavedHandler([&](const SaveData& data, bool written) {
    // The handler receives the live record itself, not a copy.
    EXPECT_EQ(&data, &prefs.Data());
    notified.push_back(written);
  });
  prefs.Data().SetLevelPassed(4);
  prefs.Save();

  // The save file's place is taken by a folder: the write cannot replace it.
  std::filesystem::remove(folder.Path() / "gameData.json");
  std::filesystem::create_directory(folder.Path() / "gameData.json");
  prefs.Data().SetLevelPassed(5);
  ErrorCatcher log;
  EXPECT_NO_THROW(prefs.Save());
  EXPECT_EQ(log.errors.size(), 1u);
  // The handler runs after both saves, and its flag tells the written one from the failed one.
  EXPECT_EQ(notified, (std::vector<bool>{true, false}));
  // Levels 4 and 5 both stay in memory although only level 4 reached the disk.
  EXPECT_EQ(prefs.Data().levelData.dictionary.Count(), 2u);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
}

TEST(UserPref, LoadedNotificationCarriesTheRecord) {
  TempFolder folder;
  WriteFile(folder.Path() / "gameData.json", R"({"curLang":3})");
  UserPref prefs;
  prefs.Init();
  int seen = -1;
  // Registered after Init, so it sees only the explicit Load below.
  prefs.SetLoadedHandler([&](const SaveData& data) { seen = data.curLang; });
  // This change is never saved, so Load has to discard it.
  prefs.Data().curLang = 9;
  prefs.Load();  // back to what the file holds
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(prefs.Data().curLang, 3);
}
