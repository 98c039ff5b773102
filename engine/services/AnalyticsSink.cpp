#include "engine/services/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/WriteAll.h"

namespace engine {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

// 0 when written, else the error number.
int AppendToFile(const std::filesystem::path& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  WriteAll(fd, text, error);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Replaces the file's content as one step: a crash leaves the old content or the new one.
int ReplaceFile(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path temporary =
      path.parent_path() / ("." + path.filename().string() + ".tmp." + std::to_string(::getpid()));
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  if (WriteAll(fd, text, error) && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

bool ReadWhole(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

}  // namespace

AnalyticsSink::AnalyticsSink() : AnalyticsSink(Options{}) {}

AnalyticsSink::AnalyticsSink(Options options)
    : _options(std::move(options)), _lastFlush(-std::numeric_limits<double>::infinity()) {}

AnalyticsSink::~AnalyticsSink() { Flush(); }

double AnalyticsSink::Now() const {
  if (_options.clock) return _options.clock();
  using namespace std::chrono;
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
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

std::string AnalyticsSink::FormatLine(std::string_view time, std::string_view category, std::string_view action,
                                      std::string_view label, const Json& values) {
  Json line = Json::object();
  line["time"] = std::string(time);
  line["category"] = std::string(category);
  line["action"] = std::string(action);
  if (!label.empty()) line["label"] = std::string(label);
  if (values.is_object())
    line["values"] = values;
  else if (values.is_null())
    line["values"] = Json::object();
  else
    line["values"] = Json{{"value", values}};
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AnalyticsSink::Record(std::string_view category, std::string_view action, std::string_view label,
                           const Json& values) {
  std::string line = FormatLine(UtcNow(), category, action, label, values);
  line += '\n';
  if (line.size() > _options.maxBytes / 2) {
    Log::Warning("[AnalyticsSink] Event \"" + std::string(category) + "\" dropped: " + std::to_string(line.size()) +
                 " bytes is more than half the file's limit");
    return;
  }
  _pendingBytes += line.size();
  _pending.push_back(std::move(line));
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

bool AnalyticsSink::RepairTornTail(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return !ec;
  std::string content;
  if (!ReadWhole(path, content)) return false;
  if (content.empty() || content.back() == '\n') return true;
  const size_t lastNewLine = content.rfind('\n');
  content.resize(lastNewLine == std::string::npos ? 0 : lastNewLine + 1);
  Log::Warning("[AnalyticsSink] Removed a line cut short at the end of " + path.string());
  return ReplaceFile(path, content) == 0;
}

int AnalyticsSink::RewriteKeepingNewest(const std::filesystem::path& path, const std::string& extra) {
  std::string content;
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !ReadWhole(path, content)) return EIO;
  content += extra;
  // Walk back over whole lines while they fit in half the limit.
  const size_t budget = _options.maxBytes / 2;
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
