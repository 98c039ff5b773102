// Tween: one owner's set of property animations, keyed by the object they animate.
//
// A keyed tween is a set of tracks, one per property (TweenType); a track is a time-ordered list
// of segments, each moving the property from a start to an end value between two times with an
// easing. Properties are read and written through callbacks, so the core knows nothing of what
// it animates; addObjectTween supplies the standard bindings of a scene object.
//
//   plumwick::Tween tween;                          // one per owner
//   plumwick::TweenParam p;
//   p.type = plumwick::TweenType::X;
//   p.offsetType = plumwick::OffsetType::GLOBAL;
//   p.endTime = 0.5f;
//   p.endValue = 3;                                 // start value unset: from where it stands
//   tween.addObjectTween(object, {p}, false, 0);    // writes the time-0 state at once
//   tween.update(engine::Time::DeltaTime());        // every frame, from the owner
//
// Notes
// - Adding a tween for a key replaces the key's tween without writing anything further.
// - Current values (unset start values, LOCAL offsets) are read once, when the tween is added.
// - update walks the keys the set held when it began, as a copy of the keys would: a callback
//   may add, replace or clear tweens meanwhile. Removals during the walk are deferred to its
//   end, and the records of replaced tweens live until then, so nothing is freed under a
//   running callback. An update nested in a callback (through addTween) does not advance the
//   tween whose callback is running.
// - A tween whose keyed object has been destroyed is dropped by the next update without
//   calling any of its callbacks.
// - A LOCAL segment with an unset start value starts at the property's current value.
// - An error from a callback passes out of update or addTween; the keys after it are not
//   advanced in that call.
#pragma once

#include <any>
#include <array>
#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/tween/TweenParam.h"

namespace plumwick {

class Tween {
 public:
  // One resolved segment: absolute values, the setter of its property and its easing.
  struct ParsedTweenParam {
    float initialTime = 0;
    float endTime = 0;
    float initialValue = 0;
    float endValue = 0;
    bool playOnce = false;
    float progress = 0;
    TweenSetCallback callback;
    EasingCallback easingFunc;
    std::any data;
    // easingFunc as a plain function when it is one (parseParam sets both): the frame's loop
    // then calls it directly instead of through the std::function.
    float (*_plainEasing)(float, float, float, float) = nullptr;

    // Writes the value at currentTime. True while the segment has not started or still runs,
    // false once it has written its end value.
    bool update(float currentTime) const;
  };

  // The tracks of one tween.
  class ParamHolder {
   public:
    // One track: its segments in the order they were added and the one it is on.
    struct TypedParams {
      int curParam = 0;
      std::pmr::vector<ParsedTweenParam> data;
    };

    ParamHolder() = default;
    explicit ParamHolder(std::pmr::memory_resource* memory) : paramsList(memory) {}

    // Track per property, in the order the types were first added (never removed).
    std::pmr::vector<std::pair<TweenType, TypedParams>> paramsList;

    void addParam(TweenType type, ParsedTweenParam param);
    // Runs every track at currentTime, one segment at a time.
    void update(float currentTime);
    // Every track back to its first segment (play-once segments already dropped stay dropped).
    void reset();
    // The track of a property, or nullptr.
    const TypedParams* Find(TweenType type) const;
  };

  // One keyed tween.
  struct TweenData {
    TweenData() = default;
    explicit TweenData(std::pmr::memory_resource* memory) : paramHolder(memory) {}

    bool loop = true;
    float curTime = 0;  // seconds since the tween (or its current cycle) began
    float maxTime = 1;  // the largest end time of its segments
    ParamHolder paramHolder;
    // True while its callbacks run: an update nested in one of them leaves this tween alone.
    bool _running = false;
  };

  struct TweenCallbacks {
    TweenSetCallback setCallback;
    TweenGetCallback getCallback;
  };
  // The bindings of every property kind, indexed by TweenType.
  using CallbackTable = std::array<TweenCallbacks, kTweenTypeCount>;

  // Keyed tweens, keys compared by identity. Read-only outside Tween.
  class TweensDictionary {
   public:
    size_t Count() const { return _entries.size() - _removed; }
    bool ContainsKey(const engine::Object* key) const { return Find(key) != nullptr; }
    const TweenData* Find(const engine::Object* key) const;

   private:
    friend class Tween;
    // Every record of the set comes from one pool: the tweens a frame walks lie close together
    // in memory instead of scattered over the heap.
    std::pmr::unsynchronized_pool_resource _pool;
    struct Release {
      std::pmr::memory_resource* pool;
      void operator()(TweenData* tween) const { std::pmr::polymorphic_allocator<>(pool).delete_object(tween); }
    };
    using TweenRecord = std::unique_ptr<TweenData, Release>;
    struct Entry {
      const engine::Object* key;
      std::shared_ptr<const bool> alive;  // the keyed object's life token: false once destroyed
      TweenRecord tween;
      bool removed = false;  // removed during a walk; erased when the walk ends
    };
    std::vector<Entry> _entries;
    std::unordered_map<const engine::Object*, size_t> _index;
    size_t _removed = 0;
  };

  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Starts (or replaces) the tween of a scene object with its standard property bindings.
  // An empty or destroyed key does nothing.
  void addObjectTween(const engine::Ref<engine::SceneObject>& key, const std::vector<TweenParam>& tweenParams,
                      bool loop, float progress);
  // The general form with caller-supplied bindings. Then advances the whole set by
  // maxTime * progress, which writes the new tween's starting state. Throws
  // std::invalid_argument for an empty key and for a segment it cannot resolve.
  void addTween(const engine::Ref<engine::Object>& key, const std::vector<TweenParam>& tweenParams, bool loop,
                const CallbackTable& funcs, float progress);
  // Advances every tween by dt seconds and writes the new values.
  void update(float dt);
  // Removes every tween; properties keep their last values.
  void clear();
  // Drops the set for good; any later use throws std::logic_error.
  void free();
  // The polyline of a path tween: the start of every X/Y segment pair, then the last end.
  // Nothing when the key has no tween, or its X and Y tracks are missing, empty or unequal.
  std::optional<std::vector<engine::Vector2>> getPoints(const engine::Object* key) const;
  // Resolves one segment against the bindings (reads the current value where needed).
  ParsedTweenParam parseParam(const TweenParam& param, const CallbackTable& funcs) const;

  // The standard bindings of a scene object (the TweenType table), bound to it.
  static CallbackTable ObjectCallbacks(engine::SceneObject& object);

  TweensDictionary tweensData;

 private:
  void CheckUsable() const;
  void Store(const engine::Ref<engine::Object>& key, TweensDictionary::TweenRecord tween);
  void RemoveAt(size_t index);
  // Asks for an entry's records ahead of their use (stage 0: its own, 1: its tracks, 2: its
  // current segments).
  static void Prefetch(const TweensDictionary::Entry& entry, int stage);
  void EndWalk();

  int _walkDepth = 0;
  // Records replaced or removed during a walk, freed when it ends.
  std::vector<TweensDictionary::TweenRecord> _retired;
  bool _freed = false;
};

}  // namespace plumwick
