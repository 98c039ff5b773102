/*
 * Plays named clips on numbered tracks, each with one current entry and a queue. SetAnimation and
 * AddAnimation build entries through MakeEntry; Begin binds an entry to the objects only when it
 * starts to play. Step advances the track times, moves due entries out of the queues and then
 * writes all tracks from the lowest index up. Entries point at clips owned by the skeleton data,
 * so they must not outlive it.
 */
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
  double length = animation_->length;
  // With a length of 0.8 and a track time of 2.0 this is 2.5 loops: a looping entry shows 0.4 s,
  // any other is held at 0.8 s. A negative track time wraps too, as floor rounds down: -0.25 loops
  // shows the pose at 0.75.
  double loops = SnapToWhole(trackTime_ / length);
  double fraction = loop_ ? loops - std::floor(loops) : std::clamp(loops, 0.0, 1.0);
  return static_cast<float>(fraction * length);
}

bool TrackEntry::IsComplete() const { return SnapToWhole(trackTime_ / animation_->length) >= 1; }

void SkeletonAnimation::Describe(TypeDescription<SkeletonAnimation>& t) {
  t.Field("skeletonData", &SkeletonAnimation::data_)
      .Field("animationName", &SkeletonAnimation::animationName_)
      .Field("loop", &SkeletonAnimation::loop_)
      .Field("timeScale", &SkeletonAnimation::timeScale_);
}

void SkeletonAnimation::OnCreate() {
  // Tracks already set up by an earlier call take precedence over the animation named in the scene
  // file.
  if (!animationName_.empty() && tracks_.empty()) SetAnimation(0, animationName_, loop_);
}

void SkeletonAnimation::OnUpdate() { Step(Time::DeltaTime()); }

void SkeletonAnimation::SetData(SkeletonData* data) {
  data_ = data;
  // The entries hold plain pointers to the former data's clips, so they go with it.
  tracks_.clear();
}

std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int trackIndex, std::string_view name, bool loop) {
  const std::string who = "[SkeletonAnimation] " + Owner().Name() + ": ";
  if (trackIndex < 0) {
    Log::Error(who + "no track " + std::to_string(trackIndex));
    return nullptr;
  }
  const SkeletonData* data = data_.Get();
  const AnimationClip* animation = data ? data->FindAnimation(name) : nullptr;
  if (!animation) {
    Log::Error(who + (data ? "no animation named \"" + std::string(name) + "\" in \"" + data->Name() + "\""
                           : "no skeleton data to play \"" + std::string(name) + "\" with"));
    return nullptr;
  }
  // Growing comes after both checks, so a failed call leaves the tracks as they were. It may move
  // the Track objects, which is why callers take their Track reference only after MakeEntry; the
  // entries themselves stay in place on the heap.
  if (trackIndex >= static_cast<int>(tracks_.size())) tracks_.resize(trackIndex + 1);
  return std::unique_ptr<TrackEntry>(new TrackEntry(animation, trackIndex, loop));
}

void SkeletonAnimation::Begin(TrackEntry& entry) {
  std::vector<std::string> missing;
  entry.pose_.Bind(entry.animation_, Owner(), &missing);
  for (const std::string& m : missing)
    Log::Warning("[SkeletonAnimation] " + Owner().Name() + ": animation \"" + entry.AnimationName() + "\" animates " + m +
                 ", which the skeleton lacks");
  entry.trackTime_ = 0;
  // Makes the next Write set every channel, discrete and text ones included, whatever was written
  // before.
  entry.rewrite_ = true;
}

TrackEntry* SkeletonAnimation::SetAnimation(int trackIndex, std::string_view name, bool loop) {
  auto entry = MakeEntry(trackIndex, name, loop);
  if (!entry) return nullptr;
  Track& track = tracks_[trackIndex];
  track.queue.clear();
  track.current = std::move(entry);
  Begin(*track.current);
  // The first pose shows at once instead of at the next Step. All tracks are written, so higher
  // ones stay on top of the new entry.
  WriteAll();
  return track.current.get();
}

TrackEntry* SkeletonAnimation::AddAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size()) || !tracks_[trackIndex].current)
    return SetAnimation(trackIndex, name, loop);
  auto entry = MakeEntry(trackIndex, name, loop);
  if (!entry) return nullptr;
  Track& track = tracks_[trackIndex];
  const TrackEntry& last = track.queue.empty() ? *track.current : *track.queue.back();
  double start = delay;
  if (delay <= 0) {
    // For a looping entry of length 0.8 that has played 2.0, floor(2.5) is 2 and the start is 0.8
    // * 3 = 2.4, the end of its third loop; a delay of -0.2 makes it 2.2. An entry played once and
    // already past its end gives its played time, so the new one starts at the next forward step.
    // An entry still queued has played 0, which gives one full length.
    double length = last.Duration();
    double played = last.trackTime_;
    start += last.loop_ ? length * (1 + std::floor(SnapToWhole(played / length))) : std::max(length, played);
  }
  entry->startAt_ = start;
  track.queue.push_back(std::move(entry));
  return track.queue.back().get();
}

TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[trackIndex].current.get();
}

std::string SkeletonAnimation::CurrentAnimationName(int trackIndex) const {
  const TrackEntry* entry = GetCurrent(trackIndex);
  return entry ? entry->AnimationName() : std::string();
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return;
  tracks_[trackIndex].current.reset();
  tracks_[trackIndex].queue.clear();
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

void SkeletonAnimation::Step(float seconds) {
  // A paused game writes nothing, leaving the objects to other code.
  if (seconds == 0) return;
  for (Track& track : tracks_) {
    if (!track.current) continue;
    track.current->trackTime_ += static_cast<double>(seconds) * track.current->timeScale * timeScale_;
    // Begin sets the new entry's time to 0, so any overshoot is dropped, and a further entry
    // follows in the same step only if its own start is at about 0 or below.
    while (!track.queue.empty() && track.current->trackTime_ >= track.queue.front()->startAt_ - kWholeNumberTolerance) {
      track.current = std::move(track.queue.front());
      track.queue.erase(track.queue.begin());
      Begin(*track.current);
    }
  }
  WriteAll();
}

bool SkeletonAnimation::Write(TrackEntry& entry, bool forceFloats) {
  bool wrote = entry.pose_.Apply(entry.AnimationTime(), forceFloats || entry.rewrite_, entry.rewrite_);
  entry.rewrite_ = false;
  return wrote;
}

void SkeletonAnimation::WriteAll() {
  bool lowerWrote = false;
  // Write stands first so that the short circuit cannot skip a track. Once a lower track has
  // written floats, those above must rewrite theirs even at an unchanged time, or the lower values
  // would show through.
  for (Track& track : tracks_)
    if (track.current) lowerWrote = Write(*track.current, lowerWrote) || lowerWrote;
}

}  // namespace engine
