// curvefits over a data set of 2999 series of 500 rings: the age-dependent
// spline (code 8 from 50 years, with the non-increasing end) and a 50-year
// spline; and the negative exponential and the super smoother for scale.
#include "stats/curvefits.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int RINGS = 500, SERIES = 2999;

// Ring widths: a declining growth trend with noise, one column per series.
std::vector<float>& widths() {
  static std::vector<float> w = [] {
    std::vector<float> c(static_cast<std::size_t>(RINGS) * SERIES);
    std::uint32_t s = 777u;
    for (int j = 0; j < SERIES; ++j)
      for (int t = 1; t <= RINGS; ++t) {
        s = s * 1664525u + 1013904223u;
        const float noise = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
        c[static_cast<std::size_t>(j) * RINGS + t - 1] =
            1.0f + 2.0f * std::exp(-0.01f * t) + 0.4f * noise + 0.2f * std::sin(t / (5.0f + j % 7));
      }
    return c;
  }();
  return w;
}

void run(benchmark::State& state, int fitcode, int endflag) {
  std::vector<float>& w = widths();
  std::vector<float> curv(6000);
  for (auto _ : state) {
    for (int j = 0; j < SERIES; ++j) {
      int code = fitcode;
      curvefits(Vec<float>{w.data() + static_cast<std::size_t>(j) * RINGS, RINGS}, Vec<float>{curv.data(), 6000},
                RINGS, RINGS, code, 0.0f, 50, endflag);
    }
    benchmark::DoNotOptimize(curv.data());
  }
}

void BM_curvefits_agespline(benchmark::State& state) { run(state, 8, 0); }
void BM_curvefits_agespline_end(benchmark::State& state) { run(state, 8, 1); }
void BM_curvefits_spline50(benchmark::State& state) { run(state, 50, 0); }
void BM_curvefits_exponential(benchmark::State& state) { run(state, 1, 0); }
void BM_curvefits_supsmu(benchmark::State& state) { run(state, -5, 0); }

}  // namespace

BENCHMARK(BM_curvefits_agespline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curvefits_agespline_end)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curvefits_spline50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curvefits_exponential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curvefits_supsmu)->Unit(benchmark::kMillisecond);
