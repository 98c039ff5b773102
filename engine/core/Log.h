// Log: three levels to standard error, and an event that the in-game console listens to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Listener = std::function<void(std::string_view message, LogLevel level)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Subscribes to every message written from now on; returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Turns the standard-error echo off (tests that expect errors keep their output quiet).
  static void SetEchoToStderr(bool echo);
};

}  // namespace engine
