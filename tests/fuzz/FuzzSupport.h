// Shared set-up of the fuzz targets: the game's content roots, a quiet log, and a scratch folder
// of the process's own for readers that only read files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

namespace fuzz {

inline void StartQuietly() {
  engine::Log::SetEchoToStderr(false);
  engine::Application::SetContentRoots({PLUMWICK_BUILD_CONTENT, PLUMWICK_SOURCE_CONTENT});
  engine::ProjectSettings::LoadFromContent();
}

// A folder made for this process, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "plumwick-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchFolder(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

inline std::filesystem::path WriteScratch(const std::filesystem::path& relative, const uint8_t* data, size_t size) {
  const auto file = ScratchFolder() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
