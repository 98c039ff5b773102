// RunGame: runs the real executable headless and collects what it logged, for whole-game tests.
// The runs are verbose (--verbose), so that the game's information lines, which a terminal
// shows only then, are there to be checked; RunGameQuietly shows what a player's terminal gets.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // log lines without their level prefix

  // Index of the first line at or after `from` that contains `text`, or -1.
  int Find(const std::string& text, int from = 0) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return -1;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `executable` with `args` and collects its standard output and error, line by line.
inline GameRun RunProgram(const std::string& executable, const std::vector<std::string>& args,
                          const std::string& env = "LANG=C") {
  std::string command = env + " " + ShellQuote(executable);
  for (const auto& a : args) command += " " + ShellQuote(a);
  command += " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::string pending;
  while (fgets(buffer, sizeof buffer, pipe)) {
    pending += buffer;
    if (!pending.empty() && pending.back() == '\n') {
      pending.pop_back();
      run.lines.push_back(pending.size() > 2 && pending[1] == ' ' ? pending.substr(2) : pending);
      pending.clear();
    }
  }
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline GameRun RunGame(std::vector<std::string> args, const std::string& env = "LANG=C") {
  args.insert(args.begin(), "--verbose");
  return RunProgram(PLUMWICK_EXECUTABLE, args, env);
}

inline GameRun RunGameQuietly(const std::vector<std::string>& args, const std::string& env = "LANG=C") {
  return RunProgram(PLUMWICK_EXECUTABLE, args, env);
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh folder below the system's temporary folder, made for this test alone and removed by
// the destructor.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("plumwick-e2e-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace e2e
