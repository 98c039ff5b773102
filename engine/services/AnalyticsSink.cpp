#include "engine/services/AnalyticsSink.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/WriteAll.h"

namespace engine {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

constexpr const char* kTemporaryInfix = ".tmp.";

// Opens the log itself, never what a link in its place points at, and only a regular file.
int OpenLog(const std::filesystem::path& path, int flags, int& error) {
  int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    error = EINVAL;
    ::close(fd);
    return -1;
  }
  return fd;
}

// 0 when written, else the error number.
int AppendToFile(const std::filesystem::path& path, std::string_view text) {
  int error = 0;
  int fd = OpenLog(path, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return error;
  WriteAll(fd, text, error);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// ".<file>.tmp.<pid>.<counter>": the writer's process id, so that a start-up can tell a
// temporary file of a writer that is gone.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  return path.parent_path() / ("." + path.filename().string() + kTemporaryInfix + std::to_string(::getpid()) + "." +
                               std::to_string(counter++));
}

// The writer's process id in a temporary name of path, or 0 for any other name.
pid_t WriterOfTemporaryName(const std::filesystem::path& path, const std::string& name) {
  const std::string prefix = "." + path.filename().string() + kTemporaryInfix;
  if (name.rfind(prefix, 0) != 0) return 0;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) return 0;
  if (rest.substr(dot + 1).find_first_not_of("0123456789") != std::string_view::npos) return 0;
  pid_t pid = 0;
  auto [end, failed] = std::from_chars(rest.data(), rest.data() + dot, pid);
  return failed == std::errc() && end == rest.data() + dot && pid > 0 ? pid : 0;
}

// Replaces the file's content as one step: a crash leaves the old content or the new one. The
// temporary file is made new (never an existing file or a link someone left under its name).
int ReplaceFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = TemporaryPathFor(path);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return errno;
  int error = 0;
  if (WriteAll(fd, text, error) && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// Reads at most the last `most` bytes of the log (never the whole of a file that grew large).
bool ReadTail(const std::filesystem::path& path, size_t most, std::string& text, int& error) {
  int fd = OpenLog(path, O_RDONLY, error);
  if (fd < 0) return false;
  struct stat file {};
  ::fstat(fd, &file);
  const off_t size = file.st_size;
  const off_t from = size > static_cast<off_t>(most) ? size - static_cast<off_t>(most) : 0;
  text.resize(static_cast<size_t>(size - from));
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::pread(fd, text.data() + got, text.size() - got, from + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  text.resize(got);
  ::close(fd);
  return true;
}

}  // namespace

AnalyticsSink::AnalyticsSink() : AnalyticsSink(Options{}) {}

AnalyticsSink::AnalyticsSink(Options options)
    : _options(std::move(options)), _lastFlush(-std::numeric_limits<double>::infinity()) {}

AnalyticsSink::~AnalyticsSink() { Flush(); }

double AnalyticsSink::Now() const {
  if (_options.clock) return _options.clock();
  using namespace std::chrono;
  // A steady clock is not moved by changes to the system time, which only the stamps from UtcNow
  // follow.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path AnalyticsSink::FilePath() const {
  if (!_options.file.empty()) return _options.file;
  return Application::PersistentDataPath() / kFileName;
}

std::string AnalyticsSink::UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm counts years from 1900 and months from 0, so 124 and 4 are printed as 2024 and 05.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string AnalyticsSink::FormatLine(std::string_view time, std::string_view category, std::string_view action,
                                      std::string_view label, const Json& values) {
  // The ordered JSON type keeps members in the order they are added, so each line begins with its
  // time.
  Json line = Json::object();
  line["time"] = std::string(time);
  line["category"] = std::string(category);
  line["action"] = std::string(action);
  if (!label.empty()) line["label"] = std::string(label);
  // An object is kept as it is, null becomes {} and a bare 7 becomes {"value":7}.
  if (values.is_object())
    line["values"] = values;
  else if (values.is_null())
    line["values"] = Json::object();
  else
    line["values"] = Json{{"value", values}};
  // An indent of -1 puts everything on one line, and the replace handler stops bad UTF-8 from
  // throwing.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AnalyticsSink::Record(std::string_view category, std::string_view action, std::string_view label,
                           const Json& values) {
  std::string line = FormatLine(UtcNow(), category, action, label, values);
  line += '\n';
  // A rewrite keeps at most half the limit, so a longer line could not survive one. With the
  // default of 262144 bytes, the longest line accepted is 131072 bytes including its new line.
  if (line.size() > _options.maxBytes / 2) {
    Log::Warning("[AnalyticsSink] Event \"" + std::string(category) + "\" dropped: " + std::to_string(line.size()) +
                 " bytes is more than half the file's limit");
    return;
  }
  _pendingBytes += line.size();
  _pending.push_back(std::move(line));
  // The newest line takes at most half the limit, so this loop ends before it could drop that
  // line.
  while (_pendingBytes > _options.maxBytes) {
    _pendingBytes -= _pending.front().size();
    _pending.pop_front();
  }
  Update();
}

void AnalyticsSink::Update() {
  if (_pending.empty()) return;
  const double sinceLast = Now() - _lastFlush;
  // A clock that went back (a new engine's) makes the write due rather than holding it.
  if (sinceLast >= _options.flushIntervalSeconds - 1e-6 || sinceLast < 0) Flush();
}

bool AnalyticsSink::Flush() {
  if (_pending.empty()) return true;
  std::string text;
  text.reserve(_pendingBytes);
  for (const std::string& line : _pending) text += line;
  // Set before the write, so that after a failure Update waits a whole interval instead of trying
  // again at every call.
  _lastFlush = Now();
  if (!WriteLines(text)) return false;
  _pending.clear();
  _pendingBytes = 0;
  _warned = false;
  return true;
}

void AnalyticsSink::WarnOnce(const std::string& message) {
  if (_warned) return;
  _warned = true;
  Log::Warning("[AnalyticsSink] " + message);
}

bool AnalyticsSink::WriteLines(const std::string& text) {
  const std::filesystem::path path = FilePath();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!_tailChecked) {
    RemoveStaleTemporaryFiles(path);
    if (!RepairTornTail(path)) {
      WarnOnce("Cannot read " + path.string() + "; events are kept in memory");
      return false;
    }
    _tailChecked = true;
  }
  const auto size = std::filesystem::file_size(path, ec);
  const size_t existing = ec ? 0 : static_cast<size_t>(size);
  const int error = existing + text.size() > _options.maxBytes ? RewriteKeepingNewest(path, text)
                                                                : AppendToFile(path, text);
  if (error != 0)
    WarnOnce("Cannot write " + path.string() + ": " + std::generic_category().message(error) +
             "; events are kept in memory");
  return error == 0;
}

void AnalyticsSink::RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(path.parent_path().empty() ? "." : path.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    pid_t writer = WriterOfTemporaryName(path, it->path().filename().string());
    std::error_code entryError;
    if (writer == 0 || it->is_symlink(entryError) || !it->is_regular_file(entryError)) continue;
    if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;  // still writing
    if (std::filesystem::remove(it->path(), entryError))
      Log::Info("[AnalyticsSink] Removed " + it->path().string() + ", left by a write that was cut off");
  }
}

bool AnalyticsSink::RepairTornTail(const std::filesystem::path& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return errno == ENOENT;
  int error = 0;
  int fd = OpenLog(path, O_RDWR, error);
  if (fd < 0) return false;
  // Only the end is read: back from the last byte to the last new line.
  struct stat file {};
  ::fstat(fd, &file);
  off_t end = file.st_size;
  off_t keep = -1;
  char buffer[4096];
  for (off_t at = end; at > 0 && keep < 0;) {
    const off_t from = at > static_cast<off_t>(sizeof buffer) ? at - static_cast<off_t>(sizeof buffer) : 0;
    ssize_t n = ::pread(fd, buffer, static_cast<size_t>(at - from), from);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = n - 1; i >= 0; --i)
      if (buffer[i] == '\n') {
        keep = from + i + 1;
        break;
      }
    at = from;
  }
  if (keep < 0) keep = 0;
  bool ok = true;
  if (keep != end) {
    ok = ::ftruncate(fd, keep) == 0;
    Log::Warning("[AnalyticsSink] Removed a line cut short at the end of " + path.string());
  }
  ::close(fd);
  return ok;
}

int AnalyticsSink::RewriteKeepingNewest(const std::filesystem::path& path, const std::string& extra) {
  const size_t budget = _options.maxBytes / 2;
  std::string content;
  struct stat entry {};
  int error = 0;
  if (::lstat(path.c_str(), &entry) == 0 && !ReadTail(path, budget + 1, content, error))
    return error ? error : EIO;
  content += extra;
  // Walk back over whole lines while they fit in half the limit; the first line read may be cut
  // by the tail's start, and stays out.
  size_t start = content.size();
  while (start > 0) {
    const size_t previous = start >= 2 ? content.rfind('\n', start - 2) : std::string::npos;
    const size_t lineStart = previous == std::string::npos ? 0 : previous + 1;
    if (content.size() - lineStart > budget) break;
    start = lineStart;
  }
  return ReplaceFile(path, std::string_view(content).substr(start));
}

}  // namespace engine
