// runbar with a 51-year window at the program's limits: 2999 series of 300
// to 600 rings spread over 6000 years, and 2999 series that all span the
// 6000 years. The indices share a common signal, so most correlations are
// positive and every window is computed.
#include "stats/runbar.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int YEARS = 6000, SERIES = 3000, NS = 2999;

struct Data {
  std::vector<float> x, chron, win, year;
  std::vector<int> table;
};

std::uint32_t next(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

float uniform(std::uint32_t& s) { return static_cast<float>(next(s)) / 16777216.0f; }

// spread: series of 300 to 600 rings at random places (the first starts in
// year 1, the last ends in year 6000); otherwise every series spans it all.
Data make(bool spread) {
  Data d;
  d.x.assign(static_cast<std::size_t>(YEARS) * SERIES, -999.0f);
  d.chron.assign(YEARS * 3, 1.0f);
  d.win.assign(YEARS * 7, 0.0f);
  d.year.assign(YEARS * 5, 0.0f);
  d.table.assign(SERIES * 3, 0);
  std::uint32_t s = 2024u;
  std::vector<float> common(YEARS + 1);
  for (float& c : common) c = uniform(s) - 0.5f;
  Mat<float> x{d.x.data(), YEARS, SERIES};
  Mat<int> yt{d.table.data(), SERIES, 3};
  Mat<float> year{d.year.data(), YEARS, 5};
  for (int i = 1; i <= NS; ++i) {
    int first = 1, last = YEARS;
    if (spread) {
      const int len = 300 + static_cast<int>(next(s) % 301);
      first = i == 1 ? 1 : i == NS ? YEARS - len + 1 : 1 + static_cast<int>(next(s) % (YEARS - len + 1));
      last = first + len - 1;
    }
    yt(i, 1) = first;
    yt(i, 2) = last;
    yt(i, 3) = last - first + 1;
    for (int t = first; t <= last; ++t) {
      x(t, i) = 1.0f + 0.3f * common[t] + 0.3f * (uniform(s) - 0.5f);
      year(t, 1) += 1.0f;
    }
  }
  yt(NS + 1, 1) = 1;
  yt(NS + 1, 2) = YEARS;
  yt(NS + 1, 3) = YEARS;
  return d;
}

void run(benchmark::State& state, bool spread) {
  static Data d[2] = {make(false), make(true)};
  Data& data = d[spread ? 1 : 0];
  std::FILE* table = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    int windows = 0, window = 51, overlap = 50;
    runbar(Mat<float>{data.x.data(), YEARS, SERIES}, Mat<float>{data.chron.data(), YEARS, 3},
           Mat<int>{data.table.data(), SERIES, 3}, NS, Mat<float>{data.win.data(), YEARS, 7},
           Mat<float>{data.year.data(), YEARS, 5}, windows, window, overlap, table, 1);
    benchmark::DoNotOptimize(windows);
    state.counters["windows"] = windows;
  }
  std::fclose(table);
}

void BM_runbar_spread_series(benchmark::State& state) { run(state, true); }
void BM_runbar_full_span(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_runbar_spread_series)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_runbar_full_span)->Unit(benchmark::kMillisecond)->Iterations(1);
