#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

ENGINE_REGISTER_COMPONENT(engine::SkeletonAnimation, "SkeletonAnimation")

namespace engine {
namespace {

constexpr double kWholeNumberTolerance = 1e-6;

double SnapToWhole(double v) {
  double whole = std::round(v);
  return std::fabs(v - whole) < kWholeNumberTolerance ? whole : v;
}

}  // namespace

float TrackEntry::AnimationTime() const {
  double length = _animation->length;
  double loops = SnapToWhole(_trackTime / length);
  double fraction = _loop ? loops - std::floor(loops) : std::clamp(loops, 0.0, 1.0);
  return static_cast<float>(fraction * length);
}

bool TrackEntry::IsComplete() const { return SnapToWhole(_trackTime / _animation->length) >= 1; }

void SkeletonAnimation::Describe(TypeDescription<SkeletonAnimation>& t) {
  t.Field("skeletonData", &SkeletonAnimation::_data)
      .Field("animationName", &SkeletonAnimation::_animationName)
      .Field("loop", &SkeletonAnimation::_loop)
      .Field("timeScale", &SkeletonAnimation::_timeScale);
}

void SkeletonAnimation::OnCreate() {
  if (!_animationName.empty() && _tracks.empty()) SetAnimation(0, _animationName, _loop);
}

void SkeletonAnimation::OnUpdate() { Step(Time::DeltaTime()); }

void SkeletonAnimation::SetData(SkeletonData* data) {
  _data = data;
  _tracks.clear();
}

std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int trackIndex, std::string_view name, bool loop) {
  const std::string who = "[SkeletonAnimation] " + Owner().Name() + ": ";
  if (trackIndex < 0) {
    Log::Error(who + "no track " + std::to_string(trackIndex));
    return nullptr;
  }
  const SkeletonData* data = _data.Get();
  const AnimationClip* animation = data ? data->FindAnimation(name) : nullptr;
  if (!animation) {
    Log::Error(who + (data ? "no animation named \"" + std::string(name) + "\" in \"" + data->Name() + "\""
                           : "no skeleton data to play \"" + std::string(name) + "\" with"));
    return nullptr;
  }
  if (trackIndex >= static_cast<int>(_tracks.size())) _tracks.resize(trackIndex + 1);
  return std::unique_ptr<TrackEntry>(new TrackEntry(animation, trackIndex, loop));
}

void SkeletonAnimation::Begin(TrackEntry& entry) {
  std::vector<std::string> missing;
  entry._pose.Bind(entry._animation, Owner(), &missing);
  for (const std::string& m : missing)
    Log::Warning("[SkeletonAnimation] " + Owner().Name() + ": animation \"" + entry.AnimationName() + "\" animates " + m +
                 ", which the skeleton lacks");
  entry._trackTime = 0;
  entry._rewrite = true;
}

TrackEntry* SkeletonAnimation::SetAnimation(int trackIndex, std::string_view name, bool loop) {
  auto entry = MakeEntry(trackIndex, name, loop);
  if (!entry) return nullptr;
  Track& track = _tracks[trackIndex];
  track.queue.clear();
  track.current = std::move(entry);
  Begin(*track.current);
  WriteAll();
  return track.current.get();
}

TrackEntry* SkeletonAnimation::AddAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(_tracks.size()) || !_tracks[trackIndex].current)
    return SetAnimation(trackIndex, name, loop);
  auto entry = MakeEntry(trackIndex, name, loop);
  if (!entry) return nullptr;
  Track& track = _tracks[trackIndex];
  const TrackEntry& last = track.queue.empty() ? *track.current : *track.queue.back();
  double start = delay;
  if (delay <= 0) {
    double length = last.Duration();
    double played = last._trackTime;
    start += last._loop ? length * (1 + std::floor(SnapToWhole(played / length))) : std::max(length, played);
  }
  entry->_startAt = start;
  track.queue.push_back(std::move(entry));
  return track.queue.back().get();
}

TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(_tracks.size())) return nullptr;
  return _tracks[trackIndex].current.get();
}

std::string SkeletonAnimation::CurrentAnimationName(int trackIndex) const {
  const TrackEntry* entry = GetCurrent(trackIndex);
  return entry ? entry->AnimationName() : std::string();
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(_tracks.size())) return;
  _tracks[trackIndex].current.reset();
  _tracks[trackIndex].queue.clear();
}

void SkeletonAnimation::ClearTracks() { _tracks.clear(); }

void SkeletonAnimation::Step(float seconds) {
  if (seconds == 0) return;
  for (Track& track : _tracks) {
    if (!track.current) continue;
    track.current->_trackTime += static_cast<double>(seconds) * track.current->timeScale * _timeScale;
    while (!track.queue.empty() && track.current->_trackTime >= track.queue.front()->_startAt - kWholeNumberTolerance) {
      track.current = std::move(track.queue.front());
      track.queue.erase(track.queue.begin());
      Begin(*track.current);
    }
  }
  WriteAll();
}

bool SkeletonAnimation::Write(TrackEntry& entry, bool forceFloats) {
  bool wrote = entry._pose.Apply(entry.AnimationTime(), forceFloats || entry._rewrite, entry._rewrite);
  entry._rewrite = false;
  return wrote;
}

void SkeletonAnimation::WriteAll() {
  bool lowerWrote = false;
  for (Track& track : _tracks)
    if (track.current) lowerWrote = Write(*track.current, lowerWrote) || lowerWrote;
}

}  // namespace engine
