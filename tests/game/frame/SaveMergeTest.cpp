// Saves of two windows on one data folder, and saves over a file that could not be read in full.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/frame/UserPref.h"
#include "tests/engine/services/TempFolder.h"

using plumwick::SaveData;
using plumwick::UserPref;
using testing_support::ErrorCatcher;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using State = SaveData::LevelStatus::State;

namespace {

// A second process of the game: it starts (reads the save), says so on ready, waits for one byte on
// go, then runs its play and saves. Its exit status is 0 when all of that went without an error.
class GameProcess {
 public:
  explicit GameProcess(std::function<void(UserPref&)> play) {
    int readyPipe[2], goPipe[2];
    if (::pipe(readyPipe) != 0 || ::pipe(goPipe) != 0) throw std::runtime_error("pipe");
    _pid = ::fork();
    if (_pid == 0) {
      ErrorCatcher log;
      UserPref prefs;
      prefs.Init();
      char byte = 'r';
      if (::write(readyPipe[1], &byte, 1) != 1 || ::read(goPipe[0], &byte, 1) != 1) ::_exit(3);
      play(prefs);
      prefs.Save();
      ::_exit(log.errors.empty() ? 0 : 1);
    }
    ::close(readyPipe[1]);
    ::close(goPipe[0]);
    _ready = readyPipe[0];
    _go = goPipe[1];
  }
  ~GameProcess() {
    ::close(_ready);
    ::close(_go);
    if (_pid > 0 && !_waited) ::waitpid(_pid, nullptr, 0);
  }

  bool WaitReady() {
    char byte = 0;
    return ::read(_ready, &byte, 1) == 1;
  }
  // Lets it play and save; its exit status.
  int PlayAndSave() {
    char byte = 'g';
    if (::write(_go, &byte, 1) != 1) return -1;
    int status = 0;
    ::waitpid(_pid, &status, 0);
    _waited = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  int _ready = -1;
  int _go = -1;
  bool _waited = false;
};

State StatusOf(const SaveData& data, int level) {
  const SaveData::LevelStatus* status = data.levelData.dictionary.Find(level);
  return status ? status->status : State::Closed;
}

std::vector<std::string> DamagedCopies(const TempFolder& folder) {
  std::vector<std::string> copies;
  for (const std::string& name : folder.Entries())
    if (name.rfind("gameData.json.damaged-", 0) == 0) copies.push_back(name);
  return copies;
}

}  // namespace

TEST(SaveMerge, TwoProcessesOnOneFolderKeepEachOthersProgress) {
  TempFolder folder;
  {
    UserPref earlier;
    earlier.Init();
    earlier.Data().SetLevelPassed(1);
    earlier.Save();
  }
  // Both windows have read the save before either saves.
  GameProcess first([](UserPref& prefs) {
    prefs.Data().SetLevelPassed(5);
    prefs.Data().curLang = 3;
  });
  GameProcess second([](UserPref& prefs) {
    prefs.Data().SetLevelPassed(2);
    prefs.Data().GetLevelStatus(1);  // its icon showed level 1: Opened
    prefs.Data().curLang = 7;
    prefs.Data().skipPuzzle = true;
  });
  ASSERT_TRUE(first.WaitReady());
  ASSERT_TRUE(second.WaitReady());
  EXPECT_EQ(first.PlayAndSave(), 0);
  EXPECT_EQ(second.PlayAndSave(), 0);

  UserPref next;
  next.Init();
  EXPECT_EQ(StatusOf(next.Data(), 5), State::JustOpened);
  EXPECT_EQ(StatusOf(next.Data(), 2), State::JustOpened);
  EXPECT_EQ(StatusOf(next.Data(), 1), State::Opened);
  EXPECT_EQ(next.Data().curLang, 7);  // the later writer's settings win
  EXPECT_TRUE(next.Data().skipPuzzle);
}

TEST(SaveMerge, TheFurtherStatusWinsAndTheRecordInMemoryLearnsTheOthersLevels) {
  TempFolder folder;
  UserPref mine;
  mine.Init();
  mine.Data().SetLevelPassed(4);
  mine.Data().SetLevelPassed(6);
  mine.Data().GetLevelStatus(6);
  {
    UserPref other;
    other.Init();
    other.Data().SetLevelPassed(4);
    other.Data().GetLevelStatus(4);
    other.Data().SetLevelPassed(6);
    other.Data().SetLevelPassed(9);
    other.Save();
  }
  mine.Save();
  EXPECT_EQ(StatusOf(mine.Data(), 4), State::Opened);
  EXPECT_EQ(StatusOf(mine.Data(), 6), State::Opened);
  EXPECT_EQ(StatusOf(mine.Data(), 9), State::JustOpened);
}

TEST(SaveMerge, AFileThatCannotBeReadInFullIsKeptBesideAndWhatCouldBeReadStays) {
  const std::string outOfRange =
      R"({"playCount":3000000000,"curLang":4,"levelData":{"keys":[1,2,3],"values":[{"status":1},{"status":3},{"status":2}]}})";
  std::string tooLarge = R"({"playCount":2,"levelData":{"keys":[8],"values":[{"status":2}]}})";
  tooLarge.append((17u << 20) - tooLarge.size(), ' ');

  struct Case {
    const char* kind;
    std::string content;
    bool unreadable;  // no read permission
    int playCount;
    int curLang;
    std::vector<int> levels;  // passed, beside the one this run passes
  };
  const Case cases[] = {
      {"out of range", outOfRange, false, 0, 4, {1, 3}},
      {"too large", tooLarge, false, 0, 10, {}},
      {"permission denied", R"({"playCount":6,"levelData":{"keys":[7],"values":[{"status":2}]}})", true, 0, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TempFolder folder;
    const auto file = folder.Path() / "gameData.json";
    WriteFile(file, c.content);
    auto play = [&c](UserPref& prefs) {
      if (!prefs.FileDamaged()) ::_exit(4);
      if (prefs.Data().playCount != c.playCount || prefs.Data().curLang != c.curLang) ::_exit(5);
      for (int level : c.levels)
        if (StatusOf(prefs.Data(), level) == State::Closed) ::_exit(6);
      prefs.Data().SetLevelPassed(12);
    };
    if (c.unreadable) {
      std::filesystem::permissions(file, std::filesystem::perms::none);
      // Root reads any file: the game then runs as a plain user, in a process of its own.
      if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.Path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
      }
      pid_t pid = ::fork();
      if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(7);
        ErrorCatcher log;
        UserPref prefs;
        prefs.Init();
        play(prefs);
        prefs.Save();
        ::_exit(log.errors.size() == 1 ? 0 : 8);  // the one line that names the unreadable file
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0);
      std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    } else {
      ErrorCatcher log;
      UserPref prefs;
      prefs.Init();
      EXPECT_EQ(log.errors.size(), 1u);
      EXPECT_TRUE(prefs.FileDamaged());
      EXPECT_EQ(prefs.Data().playCount, c.playCount);
      EXPECT_EQ(prefs.Data().curLang, c.curLang);
      for (int level : c.levels) EXPECT_NE(StatusOf(prefs.Data(), level), State::Closed) << level;
      prefs.Data().SetLevelPassed(12);
      prefs.Save();
      EXPECT_FALSE(prefs.FileDamaged());
    }

    auto copies = DamagedCopies(folder);
    ASSERT_EQ(copies.size(), 1u);
    auto copy = folder.Path() / copies[0];
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
    EXPECT_EQ(ReadFile(copy), c.content);

    UserPref next;
    next.Init();
    EXPECT_FALSE(next.FileDamaged());
    EXPECT_EQ(next.Data().curLang, c.curLang);
    EXPECT_EQ(StatusOf(next.Data(), 12), State::JustOpened);
    for (int level : c.levels) EXPECT_NE(StatusOf(next.Data(), level), State::Closed) << level;
  }
}

TEST(SaveMerge, OnlyTheNewestDamagedCopiesAreKept) {
  TempFolder folder;
  ErrorCatcher log;
  for (int run = 0; run < 6; ++run) {
    WriteFile(folder.Path() / "gameData.json", "{damaged " + std::to_string(run));
    UserPref prefs;
    prefs.Init();
    prefs.Save();
  }
  auto copies = DamagedCopies(folder);
  ASSERT_EQ(copies.size(), static_cast<size_t>(engine::SaveGameStore::kMaxDamagedCopies));
  std::vector<std::string> kept;
  for (const std::string& name : copies) kept.push_back(ReadFile(folder.Path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"{damaged 3", "{damaged 4", "{damaged 5"}));
}

TEST(SaveMerge, ASaveOfAnotherTabJoinsTheRecordAndIsKeptOnlyWhenItAddsProgress) {
  TempFolder folder;
  UserPref mine;
  mine.Init();
  mine.Data().SetLevelPassed(2);
  mine.Data().curLang = 5;
  mine.Save();
  std::vector<bool> saves;
  mine.SetSavedHandler([&](const SaveData&, bool written) { saves.push_back(written); });

  SaveData theirs;
  theirs.SetLevelPassed(2);
  theirs.SetLevelPassed(7);
  theirs.curLang = 1;
  mine.TakeInSavedElsewhere(engine::SaveGameStore::ToText(theirs.ToJson()));
  EXPECT_EQ(StatusOf(mine.Data(), 7), State::JustOpened);
  EXPECT_EQ(mine.Data().curLang, 5) << "this tab's settings stay";
  EXPECT_EQ(saves, std::vector<bool>{true}) << "the kept save holds both tabs' progress";

  mine.TakeInSavedElsewhere(engine::SaveGameStore::ToText(theirs.ToJson()));  // the echo of its own save
  mine.TakeInSavedElsewhere("{damaged");
  EXPECT_EQ(saves.size(), 1u) << "nothing new: nothing saved";

  UserPref next;
  next.Init();
  EXPECT_EQ(StatusOf(next.Data(), 7), State::JustOpened);
  EXPECT_EQ(StatusOf(next.Data(), 2), State::JustOpened);
}
