#include "game/devtools/FrameTimeCounter.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/gui/GuiPass.h"

namespace plumwick {

void FrameTimeCounter::OnEnable() {
  _samples.clear();
  _total = 0;
}

void FrameTimeCounter::OnUpdate() { AddFrame(engine::Time::UnscaledDeltaTime()); }

void FrameTimeCounter::AddFrame(float seconds) {
  if (seconds <= 0) return;
  _samples.push_back(seconds * 1000.0f);
  _total += seconds;
  // Drops the oldest frame only while the others still cover GRAPH_SECONDS, so the graph is not
  // cut short; the newest frame stays even when it alone is longer.
  while (_samples.size() > 1 && _total - _samples.front() / 1000.0f >= GRAPH_SECONDS) {
    _total -= _samples.front() / 1000.0f;
    _samples.pop_front();
  }
}

float FrameTimeCounter::AverageMilliseconds() const {
  float sum = 0;
  int count = 0;
  // Goes back from the newest frame until AVERAGE_SECONDS are covered, counting the frame that
  // crosses the limit in full.
  for (auto it = _samples.rbegin(); it != _samples.rend() && sum < AVERAGE_SECONDS * 1000.0f; ++it, ++count) sum += *it;
  return count ? sum / static_cast<float>(count) : 0.0f;
}

void FrameTimeCounter::OnGui() {
  if (!engine::GuiPass::Current()) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 12, 12), ImGuiCond_Always, ImVec2(1, 0));
  ImGui::SetNextWindowBgAlpha(0.75f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Frame time", nullptr, flags)) {
    const float ms = AverageMilliseconds();
    ImGui::Text("%.1f ms  %.0f fps", ms, ms > 0 ? 1000.0f / ms : 0.0f);
    const std::vector<float> values(_samples.begin(), _samples.end());
    // The scale never shrinks below 33.4 ms, so short frames stay low in the graph; a 50 ms frame
    // raises the top to 50.
    const float top = values.empty() ? 33.4f : std::max(33.4f, *std::max_element(values.begin(), values.end()));
    char label[32];
    std::snprintf(label, sizeof label, "0-%.0f ms", top);
    ImGui::PlotLines("##frames", values.data(), static_cast<int>(values.size()), 0, label, 0.0f, top, ImVec2(220, 60));
  }
  ImGui::End();
}

ENGINE_REGISTER_COMPONENT(FrameTimeCounter, "FrameTimeCounter")

}  // namespace plumwick
