// SaveGameStore: keeps JSON values as files "<name>.json" in one folder (by default the
// application's persistent data folder) and reads them back.
//
// Notes
// - Writing is atomic: the text goes to a temporary file in the same folder, is flushed and
//   synced to the disk, and then renamed over the old file. A crash, a full disk or a folder that
//   cannot be written leaves the old file exactly as it was, and no temporary file stays behind.
// - Values are ordered JSON, so a record's members are written in the order it built them; the
//   text is compact, on one line, UTF-8 without a byte-order mark. A number with a fraction is
//   written the shortest way that reads back as the same double, and a whole one keeps ".0"
//   (a float widened from its shortest text, 0.1f -> 0.1, is thus written as that text).
// - Loading never changes the file. A missing file, a file that cannot be read and a file that
//   is not JSON are told apart, so the caller can decide what each one means.
// - A name is a plain file name without its extension: no folder separators, not "." or "..".
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SaveGameStore {
 public:
  using Json = nlohmann::ordered_json;

  struct LoadResult {
    enum class Status {
      Loaded,      // value holds the parsed file
      Missing,     // there is no file under the name
      Unreadable,  // the file exists but could not be read (or the name is not valid)
      NotJson,     // the file was read but is not one JSON value
      Interrupted, // a stop request came while the file was parsed; nothing is known of it
    };
    Status status = Status::Missing;
    Json value;         // the parsed value when Loaded, else null
    std::string error;  // what went wrong, for the log; empty when Loaded or Missing

    bool Ok() const { return status == Status::Loaded; }
  };

  // A store over the application's persistent data folder, asked anew at every operation.
  SaveGameStore() = default;
  // A store over a fixed folder.
  explicit SaveGameStore(std::filesystem::path folder);

  std::filesystem::path Folder() const;
  // The absolute path a name is saved under: Folder() / (name + ".json").
  std::filesystem::path PathFor(std::string_view name) const;
  bool Exists(std::string_view name) const;

  // Writes value compactly under name, replacing any earlier file atomically. A failure is
  // logged as an error and returns false; the earlier file is then left untouched.
  bool Save(std::string_view name, const Json& value) const;
  // The same for text that is already the file's content.
  bool SaveText(std::string_view name, std::string_view text) const;

  // A file larger than kMaxSaveFileBytes is Unreadable. With stopOnRequest a stop request (see
  // SetJsonStopCheck) cuts a long parse short as Interrupted; a save that must merge with the
  // file reads it to the end.
  LoadResult Load(std::string_view name, bool stopOnRequest = true) const;

  // Keeps the file saved under name beside it as "<name>.json.damaged-<UTC date and time>", so
  // that a save may then replace a file that could not be read in full. The file itself stays
  // until that save (a hard link where the folder allows one, else the file is moved aside and
  // the save writes a new one). Of these copies only the newest kMaxDamagedCopies stay. Returns
  // the copy's path, or an empty path and the reason in error when it could not be kept (a name
  // that is no regular file, such as a folder, is never moved).
  std::filesystem::path KeepAsDamaged(std::string_view name, std::string& error) const;
  static constexpr int kMaxDamagedCopies = 3;

  // Holds an exclusive lock on the folder while it lives, so that a read, merge and write of one
  // process does not interleave with another's. Best effort: where the platform has no locks it
  // holds nothing.
  class FolderLock {
   public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    int _fd = -1;
  };
  FolderLock LockFolder() const { return FolderLock(Folder()); }

  // Removes the temporary files that saves cut off by a crash or a kill left in the folder: only
  // names this store makes, and only those of a process that no longer runs. Returns how many.
  int RemoveStaleTemporaryFiles() const;

  // Far above any real save (a few kilobytes), far below what would strain a small device.
  static constexpr uintmax_t kMaxSaveFileBytes = 16u << 20;

  // What the process does when another instance of the game that shares its saves (a second tab
  // of the page) announces a save: called with the name (without ".json") and the file's text.
  // Only the page has such announcements; elsewhere the handler is kept and never called.
  using ChangedElsewhereHandler = std::function<void(const std::string& name, const std::string& text)>;
  static void SetChangedElsewhereHandler(ChangedElsewhereHandler handler);

  static bool IsValidName(std::string_view name);
  // The compact text Save writes for value; throws nlohmann's type_error for a string that is
  // not valid UTF-8.
  static std::string ToText(const Json& value);

 private:
  std::filesystem::path _folder;  // empty: the persistent data folder
};

}  // namespace engine
