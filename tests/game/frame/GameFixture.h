// A fresh process for the game: an engine, an empty data folder, no services, and the log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "tests/engine/services/TempFolder.h"
#include "game/frame/Game.h"

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    plumwick::Game::ResetForTests();
    engine::Application::OverrideSystemLanguage("English");
    engine::Log::SetEchoToStderr(false);
    _listener = engine::Log::AddListener([this](std::string_view m, engine::LogLevel) { log.emplace_back(m); });
  }
  ~GameFixture() override {
    engine::Log::RemoveListener(_listener);
    engine::Log::SetEchoToStderr(true);
    engine::Application::OverrideSystemLanguage("");
    plumwick::Game::ResetForTests();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : log) n += l.find(text) != std::string::npos;
    return n;
  }
  int IndexOf(const std::string& text) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  std::string ActiveScene() { return engine.Scenes().GetActiveScene()->Name(); }
  // Boots at 1280x720 with the tests' own content searched first, up to the logo. The content
  // folders set here are this engine's and go with it.
  void BootWithTestContent() {
    engine::Screen::SetSize(1280, 720);
    std::vector<std::filesystem::path> roots{std::filesystem::path(PLUMWICK_TEST_CONTENT)};
    const auto& current = engine::Application::ContentRoots();
    roots.insert(roots.end(), current.begin(), current.end());
    engine::Application::SetContentRoots(roots);
    engine.Scenes().LoadSceneNow("Initializing");
    for (int i = 0; i < 100 && ActiveScene() != "Logo"; ++i) Frames(1);
  }

  // Declared before engine, so the folder exists before the engine is built and outlives it.
  testing_support::TempFolder data;
  engine::Engine engine;
  std::vector<std::string> log;

 private:
  int _listener = 0;
};
