// Test helpers for the animation module: a temporary content root for animation files written
// by the tests, and a catcher of warning and error log lines.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace animtest {

// A content root searched before the others while it lives.
class TempContent {
 public:
  TempContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plumwick-anim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _root = pattern;
    _previous = engine::Application::ContentRoots();
    std::vector<std::filesystem::path> roots{_root};
    roots.insert(roots.end(), _previous.begin(), _previous.end());
    engine::Application::SetContentRoots(roots);
  }
  ~TempContent() {
    engine::Application::SetContentRoots(_previous);
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // Writes resources/<resourcePath>.json.
  void Write(const std::string& resourcePath, const std::string& text) const {
    auto file = _root / "resources" / (resourcePath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path _root;
  std::vector<std::filesystem::path> _previous;
};

// Warnings and errors logged while it lives, kept off standard error.
class LogCatcher {
 public:
  LogCatcher() {
    engine::Log::SetEchoToStderr(false);
    _id = engine::Log::AddListener([this](std::string_view message, engine::LogLevel level) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~LogCatcher() {
    engine::Log::RemoveListener(_id);
    engine::Log::SetEchoToStderr(true);
  }
  LogCatcher(const LogCatcher&) = delete;
  LogCatcher& operator=(const LogCatcher&) = delete;

  std::vector<std::string> warnings;
  std::vector<std::string> errors;

 private:
  int _id = 0;
};

}  // namespace animtest
