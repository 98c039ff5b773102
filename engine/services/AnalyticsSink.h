// AnalyticsSink: keeps usage events as JSON lines in a local file ("analytics.jsonl" in the
// persistent data folder), one event a line:
//
//   {"time":"2024-05-01T12:34:56.789Z","category":"Game","action":"Start Level + 3","label":"x","values":{"x":0}}
//
// Notes
// - "label" is left out when it is empty; "values" is always an object.
// - Every text goes through the JSON writer, so quotes, new lines and control characters are
//   escaped and bytes that are not UTF-8 become U+FFFD: no input can break a line or the file.
// - Events wait in memory and are written at most once a flush interval (1 s) by Record or
//   Update, and at once by Flush (call it at quit); one write appends all waiting lines.
// - The file stays under its size limit: when an append would pass it, the file is rewritten
//   (through a temporary file and a rename) keeping only the newest lines that fit in half the
//   limit, so the oldest events go first. A line cut short by a crash is removed before the
//   first append. An event longer than half the limit is dropped with a warning. Only the end of
//   the file is ever read (its last line, or the newest half limit when it is rewritten), so a
//   file that grew large costs no memory or time at start.
// - The file is written as the save store writes: a link in its place is not followed (the write
//   fails with a warning), rewrites go through a new temporary file of an exclusive name, and the
//   temporary files of a writer that was cut off are removed before the first write.
// - A failed write keeps the events in memory (within the same limit, oldest dropped first) for
//   the next attempt and logs one warning until a write succeeds again.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class AnalyticsSink {
 public:
  using Json = nlohmann::ordered_json;
  using Clock = std::function<double()>;  // seconds, any origin

  struct Options {
    std::filesystem::path file;        // empty: PersistentDataPath() / "analytics.jsonl"
    size_t maxBytes = 256 * 1024;
    double flushIntervalSeconds = 1.0;
    Clock clock;                       // empty: a steady clock
  };

  AnalyticsSink();
  explicit AnalyticsSink(Options options);
  // Writes what is still waiting.
  ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Queues one event stamped with the current UTC time; values should be a JSON object (any
  // other value is kept under "value").
  void Record(std::string_view category, std::string_view action, std::string_view label, const Json& values);
  // Writes the waiting events when the flush interval has passed since the last write.
  void Update();
  // Writes the waiting events now; false when the file could not be written.
  bool Flush();

  std::filesystem::path FilePath() const;
  size_t PendingCount() const { return _pending.size(); }

  // The line Record would write (without its new line), for a given time stamp.
  static std::string FormatLine(std::string_view time, std::string_view category, std::string_view action,
                                std::string_view label, const Json& values);
  // Now, as "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string UtcNow();

 private:
  bool WriteLines(const std::string& text);
  bool RepairTornTail(const std::filesystem::path& path);
  void RemoveStaleTemporaryFiles(const std::filesystem::path& path);
  // 0 when written, else the error number.
  int RewriteKeepingNewest(const std::filesystem::path& path, const std::string& extra);
  void WarnOnce(const std::string& message);
  double Now() const;

  Options _options;
  std::deque<std::string> _pending;  // lines with their new line
  size_t _pendingBytes = 0;
  double _lastFlush = 0;
  bool _tailChecked = false;
  bool _warned = false;
};

}  // namespace engine
