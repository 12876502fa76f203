// robsum over the largest matrix of a run: 2999 series x 6000 years, every
// cell present, with the arithmetic mean and with the biweight; and the
// biweight over 2999 series of 300 to 600 rings spread over the 6000 years
// (the first starts in year 1, the last ends in year 6000), the rest of the
// matrix missing.
#include "stats/robsum.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int YEARS = 6000, SERIES = 2999;

struct Data {
  std::vector<float> cells;
  std::vector<int> years;
};

std::uint32_t next(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s;
}

// Index-like values around 1 with a few wild ones, from a fixed generator;
// `ragged`: each series covers only its own 300 to 600 years.
Data make(bool ragged) {
  Data d;
  d.cells.assign(static_cast<std::size_t>(YEARS) * SERIES, -999.0f);
  d.years.assign(static_cast<std::size_t>(SERIES + 1) * 3, 0);
  Mat<float> x{d.cells.data(), YEARS, SERIES};
  Mat<int> yt{d.years.data(), SERIES + 1, 3};
  std::uint32_t s = 12345u;
  for (int j = 1; j <= SERIES; ++j) {
    int first = 1, last = YEARS;
    if (ragged) {
      const int len = 300 + static_cast<int>((next(s) >> 8) % 301);
      first = j == 1 ? 1 : j == SERIES ? YEARS - len + 1 : 1 + static_cast<int>((next(s) >> 8) % (YEARS - len + 1));
      last = first + len - 1;
    }
    yt(j, 1) = first;
    yt(j, 2) = last;
    for (int t = first; t <= last; ++t) {
      next(s);
      float v = 0.5f + static_cast<float>(s >> 8) / 16777216.0f;
      if ((s & 1023u) == 0u) v *= 4.0f;
      x(t, j) = v;
    }
  }
  yt(SERIES + 1, 1) = 1;
  yt(SERIES + 1, 2) = YEARS;
  return d;
}

void run(benchmark::State& state, int option, bool ragged) {
  static Data d[2] = {make(false), make(true)};
  Data& data = d[ragged ? 1 : 0];
  std::vector<float> table(YEARS * 4), mean(YEARS), spread(YEARS), eff(YEARS);
  std::vector<int> count(YEARS);
  auto v = [](std::vector<float>& b) { return Vec<float>{b.data(), static_cast<int>(b.size())}; };
  for (auto _ : state) {
    robsum(Mat<float>{data.cells.data(), YEARS, SERIES}, Mat<int>{data.years.data(), SERIES + 1, 3},
           Mat<float>{table.data(), YEARS, 4}, YEARS, SERIES, v(mean), v(spread), v(eff),
           Vec<int>{count.data(), YEARS}, option);
    benchmark::DoNotOptimize(mean.data());
  }
}

void BM_robsum_arithmetic(benchmark::State& state) { run(state, 1, false); }
void BM_robsum_biweight(benchmark::State& state) { run(state, 2, false); }
void BM_robsum_biweight_ragged(benchmark::State& state) { run(state, 2, true); }

}  // namespace

BENCHMARK(BM_robsum_arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_robsum_biweight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_robsum_biweight_ragged)->Unit(benchmark::kMillisecond);
