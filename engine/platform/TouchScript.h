// TouchScript: finger events replayed from a file, through the same queue a touch screen fills,
// so a test or a demo drives the game exactly as a finger would.
//
// File format (JSON):
//   {"touches": [
//     {"frame": 120, "finger": 0, "x": 640, "y": 360, "action": "down"},
//     {"time": 2.5,  "finger": 0, "x": 700, "y": 360, "action": "move"},
//     {"frame": 125, "finger": 0, "x": 700, "y": 360, "action": "up"}]}
// Each event names the frame, or the real time in seconds, at whose start it happens; positions
// are screen pixels from the bottom-left; actions are "down", "move", "up" and "cancel".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Input.h"

namespace engine {

class TouchScript {
 public:
  struct Entry {
    bool byTime = false;
    uint64_t frame = 0;
    double time = 0;
    FingerEvent event;
  };

  // Reads a script; throws SceneFileError naming the file and the JSON path of a fault.
  static TouchScript Load(const std::filesystem::path& file);

  // Queues every event due at the start of `frame` (or by `realTime`), in file order.
  void QueueDue(uint64_t frame, double realTime);
  bool Finished() const { return _next >= _entries.size(); }
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
  size_t _next = 0;
};

// Replays a script at the start of every frame, just before the touch list is updated.
void PlayTouchScript(TouchScript script);

}  // namespace engine
