// BrokenSceneScreen: what the game shows when a scene it cannot do without (the start-up, logo or
// menu scene) is damaged. The child sees a calm, wordless picture; the grown-up reads one line at
// the bottom saying what is broken and where, and the same line goes to the log (the terminal
// keeps it). After kShowSeconds, or when the window is closed, the game ends with an error status.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class BrokenSceneScreen : public engine::Component {
 public:
  static constexpr float kShowSeconds = 30.0f;

  // Replaces whatever is on the screen with the broken-scene screen; scene is the scene's name,
  // fault the loader's message (the file, the place in it and what is wrong).
  static void Show(const std::string& scene, const std::string& fault);
  // Whether this process has shown it: its run ends with an error status.
  static bool Shown();

  static void Describe(engine::TypeDescription<BrokenSceneScreen>&) {}
  // A still screen draws nothing, but the frame that ends the run must come.
  double NextDueIn() const override { return std::max(0.0, static_cast<double>(kShowSeconds - _shownFor)); }

 protected:
  void OnUpdate() override;

 private:
  float _shownFor = 0;
};

}  // namespace plumwick
