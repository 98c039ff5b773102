/*
 * Sends each message to standard error, if the settings let it through, and then to the listeners.
 * The level functions all go through Write, and every setting and subscription lives in one shared
 * LogState.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextId = 1;
  bool echo = true;
  bool verbose = false;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
    case LogLevel::Notice: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Notice(std::string_view message) { Write(LogLevel::Notice, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (s.echo && (level != LogLevel::Info || s.verbose)) {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
  }
  // A listener may add or remove listeners; walk a copy.
  auto listeners = s.listeners;
  // With the copy, a listener removed during the walk still gets this message, and one added waits
  // for the next.
  for (auto& [id, listener] : listeners) listener(message, level);
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  return s.nextId++;
}

void Log::RemoveListener(int id) {
  auto& l = State().listeners;
  std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

}  // namespace engine
