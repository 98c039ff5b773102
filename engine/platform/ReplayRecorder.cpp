#include "engine/platform/ReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& folder, int n) {
  return folder / ("replay-" + std::to_string(n) + ".json");
}

}  // namespace

ReplayRecorder* ReplayRecorder::Install(const std::filesystem::path& folder, ReplayFile run) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::remove(Numbered(folder, kKept), error);
  for (int n = kKept - 1; n >= 1; --n)
    if (std::filesystem::exists(Numbered(folder, n), error)) std::filesystem::rename(Numbered(folder, n), Numbered(folder, n + 1), error);
  auto recorder = std::make_unique<ReplayRecorder>(Newest(folder), std::move(run));
  auto* raw = recorder.get();
  Engine::Current().AdoptSystem(std::move(recorder));
  raw->Write();
  return raw;
}

ReplayRecorder::ReplayRecorder(std::filesystem::path file, ReplayFile run)
    : ReplayRecorder(std::move(file), std::move(run), Limits{}) {}

ReplayRecorder::ReplayRecorder(std::filesystem::path file, ReplayFile run, Limits limits)
    : _file(std::move(file)), _run(std::move(run)), _limits(limits), _lastMouse(Input::MousePosition()) {
  if (Engine::Exists()) _lastRealTime = Engine::Current().RealTime();
}

ReplayRecorder::~ReplayRecorder() { Write(); }

void ReplayRecorder::ReadInput() {
  if (_stopped) return;
  Engine& engine = Engine::Current();
  if (_run.frames >= _limits.frames || _run.touches.size() >= _limits.touches) {
    _stopped = true;
    _run.complete = false;
    Log::Warning("The replay of this run stops at frame " + std::to_string(_run.frames) + ": it is as long as a replay may be");
    return;
  }
  if (!_run.fixedDt) {
    // The frame loop runs frames of whole microseconds, so this is the frame's time exactly.
    const double dt = engine.RealTime() - _lastRealTime;
    _run.frameMicros.push_back(static_cast<uint32_t>(std::clamp<long long>(std::llround(dt * 1e6), 1, 60'000'000)));
  }
  _lastRealTime = engine.RealTime();
  ++_run.frames;
  NoteTouches(engine.FrameCount());
}

void ReplayRecorder::EndFrame() {
  if (!_stopped && _run.frames % kWriteEvery == 0) Write();
}

void ReplayRecorder::Note(uint64_t frame, int finger, Vector2 position, FingerAction action) {
  TouchScript::Entry entry;
  entry.frame = frame;
  entry.event = FingerEvent{finger, position, action};
  _run.touches.push_back(entry);
}

// The events that turn the last frame's touch list into this one's when the queue applies them.
void ReplayRecorder::NoteTouches(uint64_t frame) {
  const std::vector<Touch>& now = Input::UnblockedTouches();
  Vector2 mouse = _lastMouse;
  bool fingerZeroDown = false;
  for (const Touch& t : now) {
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger that moved in the frame it went down keeps Began and shows the move's delta.
        Note(frame, t.fingerId, t.position - t.deltaPosition, FingerAction::Down);
        if (t.deltaPosition != Vector2{}) Note(frame, t.fingerId, t.position, FingerAction::Move);
        break;
      case TouchPhase::Moved: Note(frame, t.fingerId, t.position, FingerAction::Move); break;
      case TouchPhase::Stationary: continue;
      case TouchPhase::Ended: Note(frame, t.fingerId, t.position, FingerAction::Up); break;
      case TouchPhase::Canceled: Note(frame, t.fingerId, t.position, FingerAction::Cancel); break;
    }
    if (t.fingerId == 0) mouse = t.position;
  }
  for (const Touch& t : now)
    fingerZeroDown |= t.fingerId == 0 && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  // The mouse moving with no button held: a move of finger 0 that touches nothing.
  const Vector2 actual = Input::MousePosition();
  if (actual != mouse && !fingerZeroDown) Note(frame, 0, actual, FingerAction::Move);
  _lastMouse = actual;
}

bool ReplayRecorder::Write() {
  const std::filesystem::path temporary = _file.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << _run.ToJson();
    out.close();
    if (!out) {
      if (!_writeFailed) Log::Warning("Cannot write the replay " + _file.string());
      _writeFailed = true;
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, _file, error);
  if (error) {
    if (!_writeFailed) Log::Warning("Cannot write the replay " + _file.string() + ": " + error.message());
    _writeFailed = true;
    return false;
  }
  return true;
}

}  // namespace engine
