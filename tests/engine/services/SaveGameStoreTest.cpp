#include "engine/services/SaveGameStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "tests/engine/services/TempFolder.h"

using engine::SaveGameStore;
using testing_support::ErrorCatcher;
using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;
using Json = SaveGameStore::Json;
using Status = SaveGameStore::LoadResult::Status;

TEST(SaveGameStore, SavesCompactJsonUnderTheNameAndLoadsItBack) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  Json value = Json::object();
  value["zeta"] = 1;
  value["alpha"] = Json::array({true, nullptr, "h\u00e9\"llo"});
  value["mid"] = Json{{"keys", Json::array()}};

  ASSERT_TRUE(store.Save("record", value));
  EXPECT_EQ(store.PathFor("record"), folder.Path() / "record.json");
  // The exact text fixes the format: members in the order they were added, no spaces, and the
  // accented letter as itself rather than as an escape.
  EXPECT_EQ(ReadFile(folder.Path() / "record.json"), "{\"zeta\":1,\"alpha\":[true,null,\"h\u00e9\\\"llo\"],\"mid\":{\"keys\":[]}}");

  auto loaded = store.Load("record");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  EXPECT_EQ(loaded.value, value);
  EXPECT_EQ(loaded.value.begin().key(), "zeta");  // member order survives reading
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"record.json"});
}

TEST(SaveGameStore, WritesNumbersShortestWithWholeOnesKeepingTheirFraction) {
  struct Case { Json value; const char* text; };
  // The kept \".0\" makes a whole number read back as a float instead of an integer. 0.1f widened
  // to double is a different value from 0.1, hence its longer text, and NaN has no JSON form.
  const Case cases[] = {
      {Json(0.0), "0.0"},
      {Json(-2.0), "-2.0"},
      {Json(3.0), "3.0"},
      {Json(0.5), "0.5"},
      {Json(0.1), "0.1"},
      {Json(static_cast<double>(0.1f)), "0.10000000149011612"},  // a double keeps all its digits
      {Json(1e21), "1e+21"},
      {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Json(7), "7"},
      {Json(-1), "-1"},
  };
  for (const Case& c : cases) {
    std::string text = SaveGameStore::ToText(c.value);
    EXPECT_EQ(text, c.text);
    // NaN is left out because its text is null, from which no double can be read.
    if (c.value.is_number_float() && std::isfinite(c.value.get<double>())) {
      EXPECT_EQ(Json::parse(text).get<double>(), c.value.get<double>()) << text;
    }
  }
}

TEST(SaveGameStore, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  ASSERT_TRUE(store.Save("gameData", Json{{"n", 1}}));
  ASSERT_TRUE(store.Save("gameData", Json{{"n", 2}}));
  EXPECT_EQ(ReadFile(folder.Path() / "gameData.json"), "{\"n\":2}");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
}

TEST(SaveGameStore, DefaultStoreFollowsThePersistentDataFolder) {
  // Made before either folder exists, so the store has to look the persistent folder up when used,
  // not when constructed.
  SaveGameStore store;
  TempFolder first;
  ASSERT_TRUE(store.Save("a", Json{{"x", 1}}));
  EXPECT_EQ(first.Entries(), std::vector<std::string>{"a.json"});
  TempFolder second;
  // The file saved above lies in the first folder; finding it here would mean that the old path
  // was remembered.
  EXPECT_EQ(store.Load("a").status, Status::Missing);
  EXPECT_EQ(store.Folder(), second.Path());
}

TEST(SaveGameStore, LoadTellsMissingUnreadableAndNotJsonApart) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  WriteFile(folder.Path() / "broken.json", "{\"useMagnet\":tr");
  WriteFile(folder.Path() / "empty.json", "");
  // 1e400 is valid JSON grammar but beyond the range of a double, which ends near 1.8e308.
  WriteFile(folder.Path() / "huge.json", "{\"levels\":[1,1e400]}");
  WriteFile(folder.Path() / "deep.json", std::string(5000, '[') + std::string(5000, ']'));
  std::filesystem::create_directory(folder.Path() / "folder.json");
  // Far larger than any save: refused before it is read.
  WriteFile(folder.Path() / "giant.json", "");
  // Growing an empty file sets its size, one byte over the limit, without writing that much data.
  std::filesystem::resize_file(folder.Path() / "giant.json", SaveGameStore::kMaxSaveFileBytes + 1);

  struct Case { const char* name; Status status; };
  // The name that climbs out of the folder counts as Unreadable, not Missing, although no such
  // file was made: the name itself is refused.
  for (Case c : {Case{"absent", Status::Missing}, Case{"broken", Status::NotJson}, Case{"empty", Status::NotJson},
                 Case{"huge", Status::NotJson}, Case{"deep", Status::NotJson}, Case{"giant", Status::Unreadable},
                 Case{"folder", Status::Unreadable}, Case{"../escape", Status::Unreadable}}) {
    auto loaded = store.Load(c.name);
    EXPECT_EQ(loaded.status, c.status) << c.name;
    EXPECT_TRUE(loaded.value.is_null()) << c.name;
    EXPECT_EQ(loaded.error.empty(), c.status == Status::Missing) << c.name << ": " << loaded.error;
  }
  EXPECT_EQ(ReadFile(folder.Path() / "broken.json"), "{\"useMagnet\":tr");  // loading never writes
}

TEST(SaveGameStore, NamesTheFileAndThePlaceOfAFaultTheParserCannotHold) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  WriteFile(folder.Path() / "huge.json", "{\"levels\":[1,1e400]}");
  auto loaded = store.Load("huge");
  EXPECT_NE(loaded.error.find((folder.Path() / "huge.json").string()), std::string::npos) << loaded.error;
  // The place is given as a path into the document with indexes from zero, so 1 is the second
  // element.
  EXPECT_NE(loaded.error.find("/levels/1"), std::string::npos) << loaded.error;
  // The text written above is 20 bytes long, so a failed load has left the file's size alone.
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "huge.json"), 20u);
}

TEST(SaveGameStore, RemovesOnlyItsOwnTemporaryFilesOfWritersThatAreGone) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  pid_t gone = fork();
  // _exit skips the exit handlers and buffered output that the child inherited from the test
  // program.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // An ended child keeps its process number until it is waited for, and would still look alive to
  // a check by number.
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
  for (const std::string& name : std::vector<std::string>{".gameData.json.tmp." + dead + ".0", ".gameData.json.tmp." + dead + ".17",
                                  ".gameData.json.tmp." + alive + ".3", "gameData.json.tmp." + dead + ".0",
                                  ".gameData.json.tmp." + dead, ".gameData.json.tmp." + dead + ".x", ".notes.txt",
                                  "gameData.json"})
    WriteFile(folder.Path() / name, "{}");
  // The two removed have the leading dot, the dead process's number and a numeric counter. The
  // other six each miss one of these, belong to this live process or are ordinary files.
  EXPECT_EQ(store.RemoveStaleTemporaryFiles(), 2);
  std::vector<std::string> kept{".gameData.json.tmp." + dead, ".gameData.json.tmp." + dead + ".x",
                                ".gameData.json.tmp." + alive + ".3", ".notes.txt", "gameData.json",
                                "gameData.json.tmp." + dead + ".0"};
  // Where the names with process numbers sort depends on the numbers of this run, so the order
  // cannot be written down beforehand.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(folder.Entries(), kept);
}

// Each case makes the write fail in a different step; none may touch the earlier file or leave a
// temporary file behind, and each is logged as an error.
TEST(SaveGameStore, FailedWriteKeepsTheOldFileAndCleansUp) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  ErrorCatcher log;

  // The target is a folder: the temporary file is written, the rename fails.
  std::filesystem::create_directory(folder.Path() / "target.json");
  WriteFile(folder.Path() / "target.json" / "inside", "kept");
  EXPECT_FALSE(store.Save("target", Json{{"n", 1}}));
  EXPECT_EQ(ReadFile(folder.Path() / "target.json" / "inside"), "kept");

  // Names that are not plain file names never reach the disk.
  for (const char* name : {"", ".", "..", "../outside", "sub/file"}) EXPECT_FALSE(store.Save(name, Json{{"n", 1}})) << name;

  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"target.json"});
  // One error for the failed rename and one for each of the five refused names.
  EXPECT_EQ(log.errors.size(), 6u);
}

TEST(SaveGameStore, WriteCutShortByAFullDiskKeepsTheOldFile) {
  TempFolder folder;
  SaveGameStore store(folder.Path());
  ASSERT_TRUE(store.Save("gameData", Json{{"old", true}}));
  const std::string old = ReadFile(folder.Path() / "gameData.json");

  // A file-size limit makes the write stop part-way, as a full disk does.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the store can handle.
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowering just the soft limit leaves the hard one in place, so an ordinary process may raise it
  // again.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written;
  {
    ErrorCatcher log;
    written = store.Save("gameData", Json{{"big", std::string(4096, 'x')}});
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(log.errors.size(), 1u);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(folder.Path() / "gameData.json"), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
}

TEST(SaveGameStore, WriteIntoAVanishedFolderFails) {
  TempFolder folder;
  ErrorCatcher log;
  // This folder is never created, and the save is expected to fail rather than make it.
  SaveGameStore gone(folder.Path() / "vanished");
  EXPECT_FALSE(gone.Save("gameData", Json{{"n", 1}}));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "vanished"));
  EXPECT_EQ(log.errors.size(), 1u);
}

// The superuser passes every permission check. While one of these lives, this thread reaches the
// files as an ordinary user (its file-system identity only), as the game itself runs.
class AsOrdinaryUser {
 public:
  static constexpr uid_t kNobody = 65534;
  AsOrdinaryUser() : _wasRoot(geteuid() == 0) {
    if (!_wasRoot) return;
    setfsuid(kNobody);
    _dropped = setfsuid(kNobody) == static_cast<int>(kNobody);  // answers the identity now in use
  }
  ~AsOrdinaryUser() {
    if (_wasRoot) setfsuid(0);
  }
  // False when a superuser could not drop its file-system identity.
  bool Ordinary() const { return !_wasRoot || _dropped; }

 private:
  bool _wasRoot;
  bool _dropped = false;
};

TEST(SaveGameStore, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  TempFolder folder;
  ErrorCatcher log;
  SaveGameStore store(folder.Path());
  // Saved while the folder is still writable, so that there is an old file to keep.
  ASSERT_TRUE(store.Save("gameData", Json{{"n", 1}}));
  using std::filesystem::perms;
  // Readable and searchable for everyone, writable by no one.
  std::filesystem::permissions(folder.Path(), perms::owner_read | perms::owner_exec | perms::group_read |
                                                  perms::group_exec | perms::others_read | perms::others_exec);
  bool written;
  {
    AsOrdinaryUser user;
    if (!user.Ordinary()) {
      // The skip below returns from the test at once, so the permissions are restored first.
      std::filesystem::permissions(folder.Path(), perms::owner_all);
      GTEST_SKIP() << "running as the superuser without the right to change its file-system identity";
    }
    written = store.Save("gameData", Json{{"n", 2}});
  }
  EXPECT_FALSE(written);
  // Done after the scope above has ended, because changing permissions takes the folder's owner or
  // the superuser.
  std::filesystem::permissions(folder.Path(), perms::owner_all);
  EXPECT_EQ(ReadFile(folder.Path() / "gameData.json"), "{\"n\":1}");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"gameData.json"});
}
