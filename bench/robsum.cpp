// robsum over the largest matrix of a run: 2999 series x 6000 years, every
// cell present, with the arithmetic mean and with the biweight.
#include "stats/robsum.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int YEARS = 6000, SERIES = 2999;

// Index-like values around 1 with a few wild ones, from a fixed generator.
std::vector<float>& matrix() {
  static std::vector<float> cells = [] {
    std::vector<float> c(static_cast<std::size_t>(YEARS) * SERIES);
    std::uint32_t s = 12345u;
    for (float& v : c) {
      s = s * 1664525u + 1013904223u;
      v = 0.5f + static_cast<float>(s >> 8) / 16777216.0f;
      if ((s & 1023u) == 0u) v *= 4.0f;
    }
    return c;
  }();
  return cells;
}

void run(benchmark::State& state, int option) {
  std::vector<float>& cells = matrix();
  std::vector<float> table(YEARS * 4), mean(YEARS), spread(YEARS), eff(YEARS);
  std::vector<int> count(YEARS);
  auto v = [](std::vector<float>& b) { return Vec<float>{b.data(), static_cast<int>(b.size())}; };
  for (auto _ : state) {
    robsum(Mat<float>{cells.data(), YEARS, SERIES}, Mat<float>{table.data(), YEARS, 4}, YEARS, SERIES, v(mean),
           v(spread), v(eff), Vec<int>{count.data(), YEARS}, option);
    benchmark::DoNotOptimize(mean.data());
  }
}

void BM_robsum_arithmetic(benchmark::State& state) { run(state, 1); }
void BM_robsum_biweight(benchmark::State& state) { run(state, 2); }

}  // namespace

BENCHMARK(BM_robsum_arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_robsum_biweight)->Unit(benchmark::kMillisecond);
