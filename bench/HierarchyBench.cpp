// Asking whether the deepest object of a chain is active in the hierarchy, at growing depths:
// the time stays the same (a cached flag), where a walk to the root grew with the depth. Also
// one frame of an engine whose only objects are such a chain, where every object is asked.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

std::vector<engine::SceneObject*> Chain(int depth) {
  std::vector<engine::SceneObject*> chain{engine::SceneObject::Create("Root")};
  for (int i = 1; i < depth; ++i) {
    chain.push_back(engine::SceneObject::Create("Link"));
    chain.back()->GetTransform().SetParent(&chain[i - 1]->GetTransform(), false);
  }
  return chain;
}

void BM_ActiveInHierarchyOfTheDeepest(benchmark::State& state) {
  engine::Engine engine;
  auto chain = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(chain.back()->ActiveInHierarchy());
}
BENCHMARK(BM_ActiveInHierarchyOfTheDeepest)->Arg(10)->Arg(1000)->Arg(4000);

void BM_FrameOfADeepChain(benchmark::State& state) {
  engine::Engine engine;
  auto chain = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_FrameOfADeepChain)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
