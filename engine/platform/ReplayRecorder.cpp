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
    : file_(std::move(file)), run_(std::move(run)), limits_(limits), lastMouse_(Input::MousePosition()) {
  if (Engine::Exists()) lastRealTime_ = Engine::Current().RealTime();
}

ReplayRecorder::~ReplayRecorder() { Write(); }

void ReplayRecorder::ReadInput() {
  if (stopped_) return;
  Engine& engine = Engine::Current();
  if (run_.frames >= limits_.frames || run_.touches.size() >= limits_.touches) {
    stopped_ = true;
    run_.complete = false;
    Log::Warning("The replay of this run stops at frame " + std::to_string(run_.frames) + ": it is as long as a replay may be");
    return;
  }
  if (!run_.fixedDt) {
    // The frame loop runs frames of whole microseconds, so this is the frame's time exactly.
    const double dt = engine.RealTime() - lastRealTime_;
    run_.frameMicros.push_back(static_cast<uint32_t>(std::clamp<long long>(std::llround(dt * 1e6), 1, 60'000'000)));
  }
  lastRealTime_ = engine.RealTime();
  ++run_.frames;
  NoteTouches(engine.FrameCount());
}

void ReplayRecorder::EndFrame() {
  if (!stopped_ && run_.frames % kWriteEvery == 0) Write();
}

void ReplayRecorder::Note(uint64_t frame, int finger, Vector2 position, FingerAction action) {
  TouchScript::Entry entry;
  entry.frame = frame;
  entry.event = FingerEvent{finger, position, action};
  run_.touches.push_back(entry);
}

// The events that turn the last frame's touch list into this one's when the queue applies them.
void ReplayRecorder::NoteTouches(uint64_t frame) {
  const std::vector<Touch>& now = Input::UnblockedTouches();
  Vector2 mouse = lastMouse_;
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
  lastMouse_ = actual;
}

bool ReplayRecorder::Write() {
  const std::filesystem::path temporary = file_.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << run_.ToJson();
    out.close();
    if (!out) {
      if (!writeFailed_) Log::Warning("Cannot write the replay " + file_.string());
      writeFailed_ = true;
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file_, error);
  if (error) {
    if (!writeFailed_) Log::Warning("Cannot write the replay " + file_.string() + ": " + error.message());
    writeFailed_ = true;
    return false;
  }
  return true;
}

}  // namespace engine
