// Keyed tween sets against the tweeny library: 10,000 tweens of two tracks (x and y, there and
// back with a sine ease-in-out, looping), advanced frame by frame at 60 frames a second.
//
//   *_Plain   the tweens write two floats of a plain engine object (the tween machinery alone)
//   *_Objects the tweens write world positions of scene objects (the standard bindings)
//   Compare_* runs one frame of each in every iteration and reports ns_per_tween_frame for both
//             and ratio_ours_to_tweeny (below 1: ours is the faster).
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/tween/Easing.h"
#include "game/tween/Tween.h"

using namespace plumwick;

namespace {

using plumwick::OffsetType;
using plumwick::Tween;
using plumwick::TweenParam;
using plumwick::TweenType;

constexpr int kTweens = 10000;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kLeg = 1.0f;  // seconds there, and as many back

struct Target : engine::Object {
  float x = 0, y = 0;
};

engine::Vector2 From(int i) { return {static_cast<float>(i % 100), static_cast<float>(i / 100)}; }
engine::Vector2 To(int i) { return From(i) + engine::Vector2{1.5f, -0.75f}; }

std::vector<TweenParam> Segments(int i) {
  std::vector<TweenParam> params;
  auto leg = [&](TweenType type, float t0, float from, float to) {
    TweenParam p;
    p.type = type;
    p.initTime = t0;
    p.endTime = t0 + kLeg;
    p.initValue = from;
    p.endValue = to;
    p.offsetType = OffsetType::GLOBAL;
    p.easing = Easing::Sine::easeInOut;
    params.push_back(p);
  };
  engine::Vector2 a = From(i), b = To(i);
  leg(TweenType::X, 0, a.x, b.x);
  leg(TweenType::X, kLeg, b.x, a.x);
  leg(TweenType::Y, 0, a.y, b.y);
  leg(TweenType::Y, kLeg, b.y, a.y);
  return params;
}

using Tweeny = tweeny::tween<float, float>;

Tweeny MakeTweeny(int i, std::function<bool(float, float)> write) {
  engine::Vector2 a = From(i), b = To(i);
  const auto ms = static_cast<uint16_t>(kLeg * 1000);
  Tweeny t = tweeny::from(a.x, a.y)
                 .to(b.x, b.y)
                 .during(ms)
                 .via(tweeny::easing::sinusoidalInOut)
                 .to(a.x, a.y)
                 .during(ms)
                 .via(tweeny::easing::sinusoidalInOut);
  t.onStep(std::move(write));
  return t;
}

// One frame of every tweeny tween, restarting the finished ones as a loop does.
void TweenyFrame(std::vector<Tweeny>& tweens) {
  const float step = kDt * 1000.0f / static_cast<float>(tweens.front().duration());
  for (Tweeny& t : tweens) {
    t.step(step);
    if (t.progress() >= 1.0f) t.seek(0.0f, true);
  }
}

// ---- plain targets ----

struct PlainWorld {
  std::vector<std::unique_ptr<Target>> ours, theirs;
  Tween tween;
  std::vector<Tweeny> tweeny;

  explicit PlainWorld(int count) {
    for (int i = 0; i < count; ++i) {
      ours.push_back(std::make_unique<Target>());
      theirs.push_back(std::make_unique<Target>());
      Target* target = ours.back().get();
      Tween::CallbackTable table;
      table[0] = {[target](float v, const std::any&) { target->x = v; }, [target](const std::any&) { return target->x; }};
      table[1] = {[target](float v, const std::any&) { target->y = v; }, [target](const std::any&) { return target->y; }};
      tween.addTween(target, Segments(i), true, table, 0);
      Target* other = theirs.back().get();
      tweeny.push_back(MakeTweeny(i, [other](float x, float y) {
        other->x = x;
        other->y = y;
        return false;
      }));
    }
  }
  // Both moved their targets the same way (checked within the first cycle).
  bool Agree() const {
    for (size_t i = 0; i < ours.size(); i += 97)
      if (std::fabs(ours[i]->x - theirs[i]->x) > 1e-2f || std::fabs(ours[i]->y - theirs[i]->y) > 1e-2f) return false;
    return true;
  }
};

// ---- scene objects ----

struct ObjectWorld {
  engine::Engine engine;
  std::vector<engine::SceneObject*> ours, theirs;
  Tween tween;
  std::vector<Tweeny> tweeny;

  explicit ObjectWorld(int count) {
    for (int i = 0; i < count; ++i) {
      ours.push_back(engine::SceneObject::Create("Ours"));
      theirs.push_back(engine::SceneObject::Create("Theirs"));
      tween.addObjectTween(ours.back(), Segments(i), true, 0);
      engine::Transform* t = &theirs.back()->GetTransform();
      tweeny.push_back(MakeTweeny(i, [t](float x, float y) {
        // The objects are roots: world position is local position, as the tween bindings read it.
        engine::Vector3 p = t->LocalPosition();
        t->SetLocalPosition({x, y, p.z});
        return false;
      }));
    }
  }
  bool Agree() const {
    for (size_t i = 0; i < ours.size(); i += 97) {
      engine::Vector3 a = ours[i]->GetTransform().Position(), b = theirs[i]->GetTransform().Position();
      if (std::fabs(a.x - b.x) > 1e-2f || std::fabs(a.y - b.y) > 1e-2f) return false;
    }
    return true;
  }
};

// Built once per size and kept: adding a tween advances the whole set, so building 10,000 is
// quadratic work that the frames being measured do not include.
template <class World>
World* Shared(benchmark::State& state) {
  static std::map<int64_t, std::unique_ptr<World>> worlds;
  const int64_t count = state.range(0);
  auto& world = worlds[count];
  if (!world) {
    world = std::make_unique<World>(static_cast<int>(count));
    for (int f = 0; f < 45; ++f) {  // within the first cycle, where both must agree exactly
      world->tween.update(kDt);
      TweenyFrame(world->tweeny);
    }
    if (!world->Agree()) {
      state.SkipWithError("the two libraries moved the targets differently");
      return nullptr;
    }
  }
  return world.get();
}

double NsPerTweenFrame(std::chrono::steady_clock::duration elapsed, benchmark::State& state) {
  return std::chrono::duration<double, std::nano>(elapsed).count() /
         (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
}

template <class World, bool kOurs>
void BM_Frame(benchmark::State& state) {
  World* world = Shared<World>(state);
  if (!world) return;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if constexpr (kOurs) world->tween.update(kDt);
    else TweenyFrame(world->tweeny);
  }
  state.counters["ns_per_tween_frame"] = NsPerTweenFrame(std::chrono::steady_clock::now() - start, state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class World>
void BM_Compare(benchmark::State& state) {
  World* world = Shared<World>(state);
  if (!world) return;
  std::chrono::steady_clock::duration ours{}, theirs{};
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    world->tween.update(kDt);
    auto t1 = std::chrono::steady_clock::now();
    TweenyFrame(world->tweeny);
    auto t2 = std::chrono::steady_clock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  const double oursNs = NsPerTweenFrame(ours, state);
  const double theirsNs = NsPerTweenFrame(theirs, state);
  state.counters["ours_ns_per_tween_frame"] = oursNs;
  state.counters["tweeny_ns_per_tween_frame"] = theirsNs;
  state.counters["ratio_ours_to_tweeny"] = oursNs / theirsNs;
}

BENCHMARK(BM_Frame<PlainWorld, true>)->Name("Tween_Plain")->Arg(kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<PlainWorld, false>)->Name("Tweeny_Plain")->Arg(kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compare<PlainWorld>)->Name("Compare_Plain")->Arg(kTweens)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<ObjectWorld, true>)->Name("Tween_Objects")->Arg(kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<ObjectWorld, false>)->Name("Tweeny_Objects")->Arg(kTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compare<ObjectWorld>)->Name("Compare_Objects")->Arg(kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
