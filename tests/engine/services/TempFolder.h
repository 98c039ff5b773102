// Test helpers for code that writes files: a temporary folder that is removed afterwards and
// becomes the persistent data folder while it lives, and a catcher of error log lines.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plumwick-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = pattern;
    engine::Application::SetPersistentDataPath(_path);
  }
  ~TempFolder() {
    engine::Application::SetPersistentDataPath({});
    std::error_code ec;
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

  // Names of everything in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_path, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path _path;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Collects the error lines logged while it lives, and keeps them off standard error.
class ErrorCatcher {
 public:
  ErrorCatcher() {
    engine::Log::SetEchoToStderr(false);
    _id = engine::Log::AddListener([this](std::string_view message, engine::LogLevel level) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~ErrorCatcher() {
    engine::Log::RemoveListener(_id);
    engine::Log::SetEchoToStderr(true);
  }
  ErrorCatcher(const ErrorCatcher&) = delete;
  ErrorCatcher& operator=(const ErrorCatcher&) = delete;

  std::vector<std::string> errors;

 private:
  int _id = 0;
};

}  // namespace testing_support
