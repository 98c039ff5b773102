// SkeletonAnimation: a minimal skeletal-animation player. Named animations from SkeletonData
// drive the child objects (the bones) of its scene object, on numbered tracks.
//
//   TrackEntry* entry = skeleton->SetAnimation(0, "Walk", true);   // replaces track 0 at once
//   if (entry) entry->timeScale = 1.5f;
//   skeleton->AddAnimation(0, "Idle", true);                       // after Walk's current loop
//
// Scene-file fields: "skeletonData" (a resource path), "animationName" (played looping or not,
// per "loop", on track 0 when the component is created; "" for none), "loop", "timeScale".
//
// Notes
// - Each frame, every track's entry advances by Time::DeltaTime() x entry.timeScale x the
//   component's timeScale; tracks are written in index order, higher tracks over lower ones.
// - A new animation replaces the track's entry at once (there is no mixing); properties keyed
//   only by the replaced animation keep their last values.
// - A TrackEntry pointer stays valid until its entry is replaced or its track is cleared.
// - An unknown animation name (or a negative track) logs an error and returns nullptr; the track
//   keeps playing what it played.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoundClip.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class TrackEntry {
 public:
  float timeScale = 1;  // speed of this entry alone

  const std::string& AnimationName() const { return _animation->name; }
  const AnimationClip& Animation() const { return *_animation; }
  int TrackIndex() const { return _track; }
  bool Loop() const { return _loop; }
  float Duration() const { return _animation->length; }
  // Seconds this entry has played (its own and the component's time scale applied).
  float TrackTime() const { return static_cast<float>(_trackTime); }
  // The time into the animation that the pose shows: wrapped when looping, held at the end
  // otherwise.
  float AnimationTime() const;
  // Played its whole length at least once.
  bool IsComplete() const;

 private:
  friend class SkeletonAnimation;
  TrackEntry(const AnimationClip* animation, int track, bool loop) : _animation(animation), _track(track), _loop(loop) {}

  const AnimationClip* _animation;
  int _track;
  bool _loop;
  double _trackTime = 0;
  double _startAt = 0;  // for a queued entry: the track time of the entry before it at which it starts
  BoundClip _pose;
  bool _rewrite = true;
};

class SkeletonAnimation : public Component {
 public:
  static void Describe(TypeDescription<SkeletonAnimation>& t);

  SkeletonData* Data() const { return _data.Get(); }
  // Changes the skeleton data; every track is cleared.
  void SetData(SkeletonData* data);

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  // Plays `name` on a track from its start, replacing what the track played and queued.
  TrackEntry* SetAnimation(int trackIndex, std::string_view name, bool loop);
  // Queues `name` after the track's last entry: `delay` seconds after that entry started, or
  // with a delay of 0 or less, at the end of its current loop (plus the delay). On an empty track
  // it plays at once.
  TrackEntry* AddAnimation(int trackIndex, std::string_view name, bool loop, float delay = 0);
  // The playing entry of a track, nullptr when the track is empty.
  TrackEntry* GetCurrent(int trackIndex) const;
  // The name of the animation playing on a track, "" when none.
  std::string CurrentAnimationName(int trackIndex) const;
  void ClearTrack(int trackIndex);
  void ClearTracks();
  int TrackCount() const { return static_cast<int>(_tracks.size()); }

  // Advances every track by `seconds` and writes the pose; the per-frame update calls it with
  // Time::DeltaTime().
  void Step(float seconds);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;
  };

  std::unique_ptr<TrackEntry> MakeEntry(int trackIndex, std::string_view name, bool loop);
  void Begin(TrackEntry& entry);
  bool Write(TrackEntry& entry, bool forceFloats);
  void WriteAll();

  Ref<SkeletonData> _data;
  std::string _animationName;
  bool _loop = true;
  float _timeScale = 1;
  std::vector<Track> _tracks;
};

}  // namespace engine
