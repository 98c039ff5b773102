// FrameTimeCounter: the overlay's frame-rate counter — a small window in the top-right corner
// with the frame time in milliseconds (averaged over the last half second), the frames a
// second, and a graph of every frame's time over the last three seconds. It measures real
// frame time, so triple speed or a pause does not change it.
#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace plumwick {

class FrameTimeCounter : public engine::Component {
 public:
  static constexpr float GRAPH_SECONDS = 3.0f;
  static constexpr float AVERAGE_SECONDS = 0.5f;

  // Adds one frame's real duration.
  void AddFrame(float seconds);
  // The mean frame time of the last AVERAGE_SECONDS, in milliseconds (0 before any frame).
  float AverageMilliseconds() const;
  // Frame times in milliseconds, oldest first, covering the last GRAPH_SECONDS.
  const std::deque<float>& Samples() const { return _samples; }

  static void Describe(engine::TypeDescription<FrameTimeCounter>&) {}

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnGui() override;

 private:
  std::deque<float> _samples;
  float _total = 0;  // seconds in _samples
};

}  // namespace plumwick
