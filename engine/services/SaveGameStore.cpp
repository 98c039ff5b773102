#include "engine/services/SaveGameStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <sys/stat.h>

#include "engine/core/Application.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/WriteAll.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/PersistentStorage.h"
#endif

namespace engine {
namespace {

constexpr const char* kExtension = ".json";
constexpr const char* kTemporaryInfix = ".json.tmp.";
constexpr const char* kDamagedInfix = ".json.damaged-";

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Appends to text rather than replacing it, so the caller passes an empty string. On failure text
// may hold the part read so far.
bool ReadAll(const std::filesystem::path& path, std::string& text, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

void AppendNumber(std::string& out, double number) {
  if (!std::isfinite(number)) {  // JSON has no infinity or NaN
    out += "null";
    return;
  }
  char buffer[32];
  // Writes the shortest digits that read back as the same double; 32 characters are enough for any
  // of them.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  out += text;
  // Keeps a whole-numbered float from being read back as an integer: 3 becomes "3.0", while "2.5"
  // and "1e+30" stay as they are.
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Walks the value recursively and writes no white space. Only floats need a format of their own,
// but they can sit at any depth, so objects and arrays are written here as well.
void AppendText(std::string& out, const SaveGameStore::Json& value) {
  using Json = SaveGameStore::Json;
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        // The JSON library quotes and escapes the key. It throws on invalid UTF-8, as it does for
        // string values, and Save catches that.
        out += Json(key).dump();
        out += ':';
        AppendText(out, member);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        AppendText(out, element);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float:
      AppendNumber(out, value.get<double>());
      return;
    default:  // null, booleans, integers and strings as the JSON library writes them
      out += value.dump();
      return;
  }
}

// A name no other writer of this process or another one uses at the same time; the leading dot
// keeps it out of plain folder listings should a crash leave it behind.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
  // Atomic, so that threads saving at the same time get different numbers. The first save of
  // "slot1" in process 412 uses ".slot1.json.tmp.412.0".
  static std::atomic<unsigned> counter{0};
  std::string name = "." + target.stem().string() + kTemporaryInfix + std::to_string(::getpid()) + "." +
                     std::to_string(counter++);
  return target.parent_path() / name;
}

// Makes the rename itself durable. Best effort: some file systems cannot sync a folder.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The process id in a temporary name ".<name>.json.tmp.<pid>.<counter>" this store made, or 0
// for any other name.
pid_t WriterOfTemporaryName(const std::string& fileName) {
  size_t infix = fileName.find(kTemporaryInfix);
  // An infix position below 2 would leave no name between the leading dot and the infix. In
  // ".slot1.json.tmp.412.0" the position is 6 and the rest is "412.0".
  if (fileName.size() < 2 || fileName[0] != '.' || infix == std::string::npos || infix < 2) return 0;
  std::string_view rest = std::string_view(fileName).substr(infix + std::strlen(kTemporaryInfix));
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
  pid_t pid = 0;
  auto [end, failed] = std::from_chars(rest.data(), rest.data() + dot, pid);
  // The number has to fill the whole part before the dot, so "412x" is refused, as is a value too
  // large for pid_t. Zero and negative ids must not get through, because kill takes them to mean
  // groups of processes.
  if (failed != std::errc() || end != rest.data() + dot || pid <= 0) return 0;
  std::string_view counter = rest.substr(dot + 1);
  if (counter.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  return pid;
}

}  // namespace

SaveGameStore::SaveGameStore(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path SaveGameStore::Folder() const {
  if (_folder.empty()) return Application::PersistentDataPath();
  std::error_code ec;
  // A relative folder is resolved against the working directory of the moment, so changing that
  // directory moves the store.
  auto absolute = std::filesystem::absolute(_folder, ec);
  return ec ? _folder : absolute;
}

std::filesystem::path SaveGameStore::PathFor(std::string_view name) const {
  return Folder() / (std::string(name) + kExtension);
}

bool SaveGameStore::IsValidName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A separator would let a name reach outside the folder, and a zero byte would cut the path
  // short in system calls. The explicit length of 3 is needed to include that zero byte in the
  // set.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SaveGameStore::Exists(std::string_view name) const {
  if (!IsValidName(name)) return false;
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined gives false instead of an
  // exception.
  return std::filesystem::is_regular_file(PathFor(name), ec);
}

std::string SaveGameStore::ToText(const Json& value) {
  std::string out;
  AppendText(out, value);
  return out;
}

bool SaveGameStore::Save(std::string_view name, const Json& value) const {
  std::string text;
  // The text is complete before any file is touched, so a value that cannot be written as JSON
  // leaves the old save alone.
  try {
    text = ToText(value);
  } catch (const std::exception& e) {
    Log::Error("[SaveGameStore] Cannot write \"" + std::string(name) + "\" as JSON: " + e.what());
    return false;
  }
  return SaveText(name, text);
}

bool SaveGameStore::SaveText(std::string_view name, std::string_view text) const {
  if (!IsValidName(name)) {
    Log::Error("[SaveGameStore] Not a valid save name: \"" + std::string(name) + "\"");
    return false;
  }
  const std::filesystem::path target = PathFor(name);
  auto fail = [&](const std::string& step, int error) {
    Log::Error("[SaveGameStore] Cannot save " + target.string() + ": " + step + ": " + ErrnoText(error));
    return false;
  };

  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = TemporaryPathFor(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("creating the temporary file", errno);

  int error = 0;
  std::string step;
  if (!WriteAll(fd, text, error)) {
    step = "writing";
  } else if (::fsync(fd) != 0) {
    error = errno;
    step = "syncing";
  }
  // close can report a deferred write error too.
  if (::close(fd) != 0 && step.empty()) {
    error = errno;
    step = "closing";
  }
  if (step.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
    step = "replacing the old file";
  }
  if (!step.empty()) {
    ::unlink(temporary.c_str());
    return fail(step, error);
  }
  SyncFolder(target.parent_path());
#ifdef __EMSCRIPTEN__
  web::FlushPersistentStorage();  // a page's files are in memory until copied to IndexedDB
  web::AnnounceSavedFile(target.filename().c_str(), std::string(text).c_str());
#endif
  return true;
}

namespace {
SaveGameStore::ChangedElsewhereHandler& ChangedElsewhere() {
  static SaveGameStore::ChangedElsewhereHandler handler;
  return handler;
}
}  // namespace

void SaveGameStore::SetChangedElsewhereHandler(ChangedElsewhereHandler handler) {
  ChangedElsewhere() = std::move(handler);
#ifdef __EMSCRIPTEN__
  web::SetSavedElsewhereHandler([](const char* fileName, const char* text) {
    std::string name = fileName;
    if (name.size() <= std::strlen(kExtension) || name.compare(name.size() - std::strlen(kExtension), std::string::npos, kExtension) != 0)
      return;
    name.resize(name.size() - std::strlen(kExtension));
    if (ChangedElsewhere() && IsValidName(name)) ChangedElsewhere()(name, text);
  });
#endif
}

SaveGameStore::LoadResult SaveGameStore::Load(std::string_view name, bool stopOnRequest) const {
  LoadResult result;
  if (!IsValidName(name)) {
    result.status = LoadResult::Status::Unreadable;
    result.error = "not a valid save name: \"" + std::string(name) + "\"";
    return result;
  }
  const std::filesystem::path path = PathFor(name);
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    result.status = LoadResult::Status::Missing;
    return result;
  }
  if (ec || status.type() != std::filesystem::file_type::regular) {
    result.status = LoadResult::Status::Unreadable;
    result.error = path.string() + (ec ? ": " + ec.message() : std::string(": not a regular file"));
    return result;
  }

  if (std::filesystem::file_size(path, ec) > kMaxSaveFileBytes && !ec) {
    result.status = LoadResult::Status::Unreadable;
    result.error = path.string() + ": larger than any save file (" + std::to_string(kMaxSaveFileBytes) +
                   " bytes at most)";
    return result;
  }

  std::string text;
  int error = 0;
  if (!ReadAll(path, text, error)) {
    result.status = LoadResult::Status::Unreadable;
    result.error = path.string() + ": cannot be read: " + ErrnoText(error);
    return result;
  }

  std::string fault = ParseJsonText(text, result.value, stopOnRequest);
  if (fault.empty()) {
    result.status = LoadResult::Status::Loaded;
  } else if (fault == kJsonParseInterrupted) {
    result.status = LoadResult::Status::Interrupted;
    result.error = path.string() + ": " + fault;
  } else {
    result.status = LoadResult::Status::NotJson;
    result.error = path.string() + ": " + fault;
  }
  return result;
}

std::filesystem::path SaveGameStore::KeepAsDamaged(std::string_view name, std::string& failure) const {
  if (!IsValidName(name)) {
    failure = "not a valid save name";
    return {};
  }
  const std::filesystem::path target = PathFor(name);
  struct stat file {};
  if (::lstat(target.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
    failure = "not a regular file";
    return {};
  }
  const std::string prefix = std::string(name) + kDamagedInfix;

  // "<date>" then "<date>-2", "<date>-3"...: by the date, then by the number after it.
  auto order = [&prefix](const std::filesystem::path& path) {
    std::string rest = path.filename().string().substr(prefix.size());
    size_t dash = rest.find('-');
    int number = dash == std::string::npos ? 1 : std::atoi(rest.c_str() + dash + 1);
    return std::make_pair(rest.substr(0, dash), number);
  };
  auto listCopies = [&] {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
      const std::string fileName = it->path().filename().string();
      std::error_code entryError;
      if (fileName.rfind(prefix, 0) == 0 && !it->is_symlink(entryError) && it->is_regular_file(entryError))
        copies.push_back(it->path());
    }
    std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    return copies;
  };

  char date[32];
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(date, sizeof date, "%Y%m%dT%H%M%SZ", &utc);
  // A copy of the same second goes after the newest one of that second.
  int number = 1;
  for (const auto& existing : listCopies())
    if (order(existing).first == date) number = std::max(number, order(existing).second + 1);

  std::filesystem::path copy;
  bool kept = false;
  int error = 0;
  for (int attempt = 0; attempt < 100 && !kept; ++attempt, ++number) {
    copy = target.parent_path() / (prefix + date + (number > 1 ? "-" + std::to_string(number) : ""));
    if (::link(target.c_str(), copy.c_str()) == 0) {
      kept = true;
    } else if (errno != EEXIST) {
      // No hard links here (or none to this file): move it aside; the save writes a new one.
      int linkError = errno;
      struct stat existing {};
      if (::lstat(copy.c_str(), &existing) == 0) continue;
      kept = ::rename(target.c_str(), copy.c_str()) == 0;
      error = kept ? 0 : (errno == EXDEV ? linkError : errno);
      break;
    }
  }
  if (!kept) {
    failure = "cannot keep it as " + copy.filename().string() + (error ? ": " + ErrnoText(error) : std::string());
    return {};
  }
  SyncFolder(target.parent_path());
  Log::Info("[SaveGameStore] Kept " + target.string() + " as " + copy.string());

  // Only the newest few.
  auto copies = listCopies();
  for (size_t i = 0; i + kMaxDamagedCopies < copies.size(); ++i) {
    std::error_code removeError;
    std::filesystem::remove(copies[i], removeError);
  }
  return copy;
}

SaveGameStore::FolderLock::FolderLock(const std::filesystem::path& folder) {
  _fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (_fd < 0) return;
  while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

SaveGameStore::FolderLock::~FolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

int SaveGameStore::RemoveStaleTemporaryFiles() const {
  const std::filesystem::path folder = Folder();
  std::error_code ec;
  int removed = 0;
  // A folder that cannot be opened gives the end iterator at once, and an error on the way ends
  // the loop, so the count covers what was removed until then.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    pid_t writer = WriterOfTemporaryName(name);
    std::error_code entryError;
    // The link test is needed because is_regular_file follows links and would accept one that
    // points to a regular file.
    if (writer == 0 || it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
    // A writer that still runs (another instance saving right now) keeps its file.
    if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
    if (std::filesystem::remove(it->path(), entryError)) {
      ++removed;
      Log::Info("[SaveGameStore] Removed " + it->path().string() + ", left by a save that was cut off");
    }
  }
  return removed;
}

}  // namespace engine
