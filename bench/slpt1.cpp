// slpt1 over the largest data set of a run: 2999 series of 6000 rings,
// ring widths with a spread that grows with their level.
#include "stats/slpt1.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int YEARS = 6000, SERIES = 3000, NS = 2999;

void BM_slpt1_limits(benchmark::State& state) {
  std::vector<float> widths(static_cast<std::size_t>(YEARS) * SERIES), work(widths.size());
  std::vector<int> table(SERIES * 3, 0);
  std::uint32_t s = 77u;
  for (int j = 0; j < NS; ++j) {
    table[j] = 1;
    table[SERIES + j] = YEARS;
    for (int i = 0; i < YEARS; ++i) {
      s = s * 1664525u + 1013904223u;
      const float level = 0.2f + 2.0f * i / YEARS;
      widths[static_cast<std::size_t>(j) * YEARS + i] = level * (0.7f + 0.6f * static_cast<float>(s >> 8) / 16777216.0f);
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    work = widths;
    state.ResumeTiming();
    float meanpower = 0.0f;
    slpt1(Mat<float>{work.data(), YEARS, SERIES}, Mat<int>{table.data(), SERIES, 3}, NS, meanpower);
    benchmark::DoNotOptimize(meanpower);
  }
}

}  // namespace

BENCHMARK(BM_slpt1_limits)->Unit(benchmark::kMillisecond);
