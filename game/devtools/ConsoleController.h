// ConsoleController: the in-game log console, a panel of the debug overlay. While the panel is
// shown, every message logged anywhere in the process becomes a line at the bottom of its scroll
// list, with an icon for its kind; tapping a line shows its time, message and stack trace. The
// list keeps the last 100 lines: the 101st message reuses the oldest line and moves it to the
// bottom. A list scrolled to the bottom stays pinned to the newest line; one the user scrolled up
// does not move.
//
// Notes
// - A message logged while the panel is hidden is dropped; showing the panel does not bring it back.
// - Messages logged on another thread wait in a queue until the console's next frame on the main
//   thread, and only then touch interface objects; their time is the time they are shown.
//   Messages logged while a line is being added (by the console's own work) wait the same way.
// - Kinds: an error logged while an exception is being handled counts as an exception; the
//   engine's logger has no asserts, so that icon stays for content that logs them itself.
// - Fields: "_scrollOutput" (ScrollRect), "_itemDesc" (TextLabel), "_logItemBlueprint" (LogItem
//   template). Lines are stacked from the top of the scroll content, `_lineHeight` apart (the
//   blueprint's own height when 0).
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"

namespace plumwick {

class LogItem;

class ConsoleController : public engine::Component {
 public:
  static constexpr int MaxLogItemCount = 100;

  // The kinds of log message, by the values their icons are indexed with.
  enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

  struct LogEntry {
    float Time = 0;        // real seconds since start-up when the message arrived
    LogType Type = LogType::Log;
    std::string Message;
    std::string Details;   // the stack trace
  };

  ~ConsoleController() override;

  // Subscribes LogHandler to every message the process logs (once).
  void InitConsole();
  void LogHandler(const std::string& message, const std::string& stacktrace, LogType type);
  void OnLogItemClick(const LogEntry& entry);
  // Hides the panel; bound to its close button.
  void OnClose();
  engine::Routine ScrollOutputToBottom();
  // Logs one line of every kind the logger makes (information, warning, error, and an error
  // while an exception is handled), so a tester sees the console and its icons at work; bound to
  // the panel's "Sample log" button.
  void WriteSampleLines();

  // "mm:ss.ff \n<message> \n\n<details>"
  static std::string FormatDetails(const LogEntry& entry);
  static LogType TypeOf(engine::LogLevel level, bool handlingException);

  engine::ScrollRect* ScrollOutput() const { return _scrollOutput.Get(); }
  engine::TextLabel* ItemDesc() const { return _itemDesc.Get(); }

  static void Describe(engine::TypeDescription<ConsoleController>& t);

 protected:
  void OnEnable() override { _shown = true; }
  void OnDisable() override { _shown = false; }
  void OnUpdate() override { DrainPending(); }
  void OnDestroy() override { Unsubscribe(); }

 private:
  struct Pending {
    std::string message, stacktrace;
    LogType type;
  };

  void Receive(std::string_view message, engine::LogLevel level);
  void DrainPending();
  void LayoutLines();
  static void FollowBlueprintLayout(const engine::Transform& blueprint, engine::Transform& clone);
  void Unsubscribe();

  engine::Ref<engine::ScrollRect> _scrollOutput;
  engine::Ref<engine::TextLabel> _itemDesc;
  engine::Ref<LogItem> _logItemBlueprint;
  float _lineHeight = 0;

  int _listenerId = 0;
  std::thread::id _mainThread;
  std::atomic<bool> _shown{false};
  bool _handling = false;
  std::mutex _pendingLock;
  std::deque<Pending> _pending;
};

}  // namespace plumwick
