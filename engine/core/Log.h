// Log: information, notices, warnings and errors to standard error, and an event that the
// in-game console listens to.
//
// Notes
// - What the terminal shows is meant for whoever started the game, often a parent: notices
//   (about one line per scene), warnings and errors. Information lines (start-up details, the
//   game's own chatter, adverts, analytics, developer tools) reach the terminal only when verbose
//   (the --verbose flag); listeners such as the console receive every line at every setting.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Notice, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(std::string_view message, LogLevel level)>;

  static void Info(std::string_view message);
  static void Notice(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Subscribes to every message written from now on; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Turns the standard-error echo off (tests that expect errors keep their output quiet).
  static void SetEchoToStderr(bool echo);
  // With verbose on, information lines are echoed too (off at start).
  static void SetVerbose(bool verbose);
};

}  // namespace engine
