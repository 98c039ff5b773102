// Start-up cost of the largest saves and touch scripts: one parse of an array of small objects.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonText.h"

namespace {

void BM_ParseArrayOfObjects(benchmark::State& state) {
  std::string text = R"({"keys":[],"values":[)";
  for (int64_t i = 0; i < state.range(0); ++i) text += i ? R"(,{"status":1})" : R"({"status":1})";
  text += "]}";
  for (auto _ : state) {
    nlohmann::ordered_json value;
    std::string fault = engine::ParseJsonText(text, value);
    benchmark::DoNotOptimize(fault);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseArrayOfObjects)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
