#include "game/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace plumwick {

// ---- segments and tracks ----------------------------------------------------------------------

bool Tween::ParsedTweenParam::update(float currentTime) const {
  if (currentTime < initialTime) return true;
  if (currentTime >= endTime) {
    callback(endValue, data);
    return false;
  }
  const float t = currentTime - initialTime, c = endValue - initialValue, d = endTime - initialTime;
  callback(_plainEasing ? _plainEasing(t, initialValue, c, d) : easingFunc(t, initialValue, c, d), data);
  return true;
}

void Tween::ParamHolder::addParam(TweenType type, ParsedTweenParam param) {
  for (auto& [trackType, track] : paramsList) {
    if (trackType == type) {
      track.data.push_back(std::move(param));
      return;
    }
  }
  TypedParams track{0, std::pmr::vector<ParsedTweenParam>(paramsList.get_allocator())};
  track.data.push_back(std::move(param));
  paramsList.emplace_back(type, std::move(track));
}

void Tween::ParamHolder::update(float currentTime) {
  for (auto& entry : paramsList) {
    TypedParams& track = entry.second;
    while (static_cast<size_t>(track.curParam) < track.data.size()) {
      auto current = track.data.begin() + track.curParam;
      if (current->update(currentTime)) break;
      if (current->playOnce) track.data.erase(current);  // the next one moves into its place
      else ++track.curParam;
    }
  }
}

void Tween::ParamHolder::reset() {
  for (auto& entry : paramsList) entry.second.curParam = 0;
}

const Tween::ParamHolder::TypedParams* Tween::ParamHolder::Find(TweenType type) const {
  for (const auto& [trackType, track] : paramsList)
    if (trackType == type) return &track;
  return nullptr;
}

const Tween::TweenData* Tween::TweensDictionary::Find(const engine::Object* key) const {
  auto it = _index.find(key);
  if (it == _index.end()) return nullptr;
  const Entry& entry = _entries[it->second];
  return entry.removed ? nullptr : entry.tween.get();
}

// ---- the set ----------------------------------------------------------------------------------

void Tween::CheckUsable() const {
  if (_freed) throw std::logic_error("Tween: the set was freed and must not be used any more");
}

Tween::ParsedTweenParam Tween::parseParam(const TweenParam& param, const CallbackTable& funcs) const {
  auto type = static_cast<int32_t>(param.type);
  if (type < 0 || type >= static_cast<int32_t>(TweenType::COUNT))
    throw std::invalid_argument("Tween: a segment's type must be a property kind (0-17), not " + std::to_string(type));
  if (!param.easing) throw std::invalid_argument("Tween: a segment needs an easing function");
  const TweenCallbacks& binding = funcs[static_cast<size_t>(type)];
  if (!binding.setCallback || !binding.getCallback)
    throw std::invalid_argument("Tween: no binding for property kind " + std::to_string(type));

  ParsedTweenParam resolved;
  resolved.initialTime = param.initTime;
  resolved.endTime = param.endTime;
  resolved.endValue = param.endValue;
  resolved.progress = param.progress;
  resolved.data = param.data;
  resolved.playOnce = param.playOnce;
  resolved.callback = binding.setCallback;
  resolved.easingFunc = param.easing;
  if (auto* plain = param.easing.target<float (*)(float, float, float, float)>()) resolved._plainEasing = *plain;

  const bool unset = param.initValue == TweenParam::NOT_SET;
  if (param.offsetType == OffsetType::GLOBAL) {
    resolved.initialValue = unset ? binding.getCallback(param.data) : param.initValue;
  } else {
    float current = binding.getCallback(param.data);
    resolved.initialValue = unset ? current : current + param.initValue;
    resolved.endValue = current + param.endValue;
  }
  return resolved;
}

namespace {
// Sizes every track exactly, so that a tween's records take one block each from the pool.
void ReserveTracks(Tween::ParamHolder& holder, const std::vector<TweenParam>& params) {
  std::array<uint32_t, kTweenTypeCount> counts{};
  size_t tracks = 0;
  for (const TweenParam& p : params) {
    auto type = static_cast<size_t>(p.type);
    if (type < kTweenTypeCount && counts[type]++ == 0) ++tracks;
  }
  holder.paramsList.reserve(tracks);
  for (const TweenParam& p : params) {
    auto type = static_cast<size_t>(p.type);
    if (type >= kTweenTypeCount || counts[type] == 0) continue;
    Tween::ParamHolder::TypedParams track{0, std::pmr::vector<Tween::ParsedTweenParam>(holder.paramsList.get_allocator())};
    track.data.reserve(counts[type]);
    holder.paramsList.emplace_back(p.type, std::move(track));
    counts[type] = 0;
  }
}
}  // namespace

void Tween::addObjectTween(const engine::Ref<engine::SceneObject>& key, const std::vector<TweenParam>& tweenParams,
                           bool loop, float progress) {
  CheckUsable();
  // A missing object is quietly ignored here, while addTween throws.
  if (!key) return;
  addTween(key, tweenParams, loop, ObjectCallbacks(*key), progress);
}

void Tween::addTween(const engine::Ref<engine::Object>& key, const std::vector<TweenParam>& tweenParams, bool loop,
                     const CallbackTable& funcs, float progress) {
  CheckUsable();
  if (!key) throw std::invalid_argument("Tween: a tween needs an existing object as its key");

  // Everything is resolved before the key's old tween goes, so a faulty list changes nothing.
  std::pmr::memory_resource* pool = &tweensData._pool;
  TweensDictionary::TweenRecord tween(std::pmr::polymorphic_allocator<>(pool).new_object<TweenData>(pool),
                                       TweensDictionary::Release{pool});
  ReserveTracks(tween->paramHolder, tweenParams);
  float maxTime = 0;
  for (const TweenParam& param : tweenParams) {
    maxTime = std::max(maxTime, param.endTime);
    tween->paramHolder.addParam(param.type, parseParam(param, funcs));
  }
  tween->maxTime = maxTime;
  tween->loop = loop;
  tween->curTime = 0;
  Store(key, std::move(tween));

  update(maxTime * progress);
}

void Tween::Store(const engine::Ref<engine::Object>& key, TweensDictionary::TweenRecord tween) {
  auto& entries = tweensData._entries;
  const engine::Object* raw = key.Get();
  auto it = tweensData._index.find(raw);
  if (it == tweensData._index.end()) {
    tweensData._index.emplace(raw, entries.size());
    entries.push_back({raw, key->LifeToken(), std::move(tween), false});
    return;
  }
  auto& entry = entries[it->second];
  if (_walkDepth > 0) _retired.push_back(std::move(entry.tween));  // a callback may still run in it
  entry.tween = std::move(tween);
  entry.alive = key->LifeToken();
  if (entry.removed) {
    entry.removed = false;
    --tweensData._removed;
  }
}

void Tween::RemoveAt(size_t index) {
  auto& entries = tweensData._entries;
  if (_walkDepth > 0) {
    auto& entry = entries[index];
    if (entry.removed) return;
    entry.removed = true;
    ++tweensData._removed;
    _retired.push_back(std::move(entry.tween));
    return;
  }
  tweensData._index.erase(entries[index].key);
  if (index + 1 != entries.size()) {
    entries[index] = std::move(entries.back());
    tweensData._index[entries[index].key] = index;
  }
  entries.pop_back();
}

void Tween::EndWalk() {
  if (--_walkDepth > 0) return;
  if (tweensData._removed > 0) {
    auto& entries = tweensData._entries;
    std::erase_if(entries, [](const TweensDictionary::Entry& e) { return e.removed; });
    tweensData._index.clear();
    for (size_t i = 0; i < entries.size(); ++i) tweensData._index.emplace(entries[i].key, i);
    tweensData._removed = 0;
  }
  _retired.clear();
}

namespace {
// A frame touches a few records of every tween, each somewhere else in memory, one leading to
// the next. Asking early for the records of the tweens a few steps ahead (the entry's own
// records first, then the tracks they lead to, then the current segments) keeps the walk from
// waiting on memory at every step.
constexpr size_t kPrefetchRecords = 16;
constexpr size_t kPrefetchTracks = 8;
constexpr size_t kPrefetchSegments = 4;
}  // namespace

void Tween::Prefetch(const TweensDictionary::Entry& entry, int stage) {
  const TweenData* tween = entry.tween.get();
  if (!tween) return;
  if (stage == 0) {
    __builtin_prefetch(entry.alive.get());
    __builtin_prefetch(tween);
  } else if (stage == 1) {
    __builtin_prefetch(tween->paramHolder.paramsList.data());
  } else {
    for (const auto& [type, track] : tween->paramHolder.paramsList) {
      if (static_cast<size_t>(track.curParam) >= track.data.size()) continue;
      const char* segment = reinterpret_cast<const char*>(track.data.data() + track.curParam);
      __builtin_prefetch(segment);
      __builtin_prefetch(segment + sizeof(ParsedTweenParam) - 1);
    }
  }
}

void Tween::update(float dt) {
  CheckUsable();
  auto& entries = tweensData._entries;
  // The keys the set holds now: entries are only appended or marked removed during the walk.
  const size_t count = entries.size();
  ++_walkDepth;
  struct WalkGuard {
    Tween* self;
    ~WalkGuard() { self->EndWalk(); }
  } guard{this};

  for (size_t i = 0; i < count; ++i) {
    if (i + kPrefetchRecords < count) Prefetch(entries[i + kPrefetchRecords], 0);
    if (i + kPrefetchTracks < count) Prefetch(entries[i + kPrefetchTracks], 1);
    if (i + kPrefetchSegments < count) Prefetch(entries[i + kPrefetchSegments], 2);
    if (entries[i].removed) continue;
    if (!*entries[i].alive) {  // the keyed object is gone: nothing to write to
      RemoveAt(i);
      continue;
    }
    TweenData* tween = entries[i].tween.get();
    if (tween->_running) continue;
    tween->curTime += dt;
    {
      struct RunningMark {
        TweenData* tween;
        explicit RunningMark(TweenData* t) : tween(t) { tween->_running = true; }
        ~RunningMark() { tween->_running = false; }
      } mark(tween);
      tween->paramHolder.update(tween->curTime);
    }
    if (tween->curTime > tween->maxTime) {
      if (tween->loop) {
        tween->curTime = 0;
        tween->paramHolder.reset();
      } else if (!entries[i].removed && entries[i].tween.get() == tween) {
        RemoveAt(i);
      }
    }
  }
}

void Tween::clear() {
  CheckUsable();
  if (_walkDepth > 0) {
    for (size_t i = 0; i < tweensData._entries.size(); ++i) RemoveAt(i);
    return;
  }
  tweensData._entries.clear();
  tweensData._index.clear();
  tweensData._removed = 0;
}

void Tween::free() {
  CheckUsable();
  clear();
  if (_walkDepth == 0) {
    tweensData._entries.shrink_to_fit();
    tweensData._index = {};
  }
  _freed = true;
}

std::optional<std::vector<engine::Vector2>> Tween::getPoints(const engine::Object* key) const {
  CheckUsable();
  const TweenData* tween = tweensData.Find(key);
  if (!tween) return std::nullopt;
  const auto* xs = tween->paramHolder.Find(TweenType::X);
  const auto* ys = tween->paramHolder.Find(TweenType::Y);
  if (!xs || !ys || xs->data.empty() || xs->data.size() != ys->data.size()) return std::nullopt;
  std::vector<engine::Vector2> points;
  points.reserve(xs->data.size() + 1);
  for (size_t i = 0; i < xs->data.size(); ++i) points.emplace_back(xs->data[i].initialValue, ys->data[i].initialValue);
  points.emplace_back(xs->data.back().endValue, ys->data.back().endValue);
  return points;
}

}  // namespace plumwick
