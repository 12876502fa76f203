// One whole engine pass with plotting off (age-dependent spline, code 8;
// biweight means; running RBAR over 51 years with the age-dependent
// stabilization): over ca533.rwl, and over 2999 series of 300 to 600 rings
// spread over 6000 years. The storage is the driver's, allocated once; the
// rebuild of the measurements before each pass (the driver's part) is not
// timed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/batch.h"
#include "driver/run.h"
#include "engine/sigfree.h"
#include "platform/console.h"
#include "platform/files.h"
#include "series/trrw.h"


namespace {

struct Bench {
  Storage s;
  std::vector<int> lengths;
  SigfreeOptions opt;
  std::string dir;

  Bench() {
    storage_init(s);
    dir = (std::filesystem::temp_directory_path() / ("bench_engine_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    opt.fitopt = 8;
    opt.splinestart = 50;
    opt.endflag = 1;
    opt.meantype = 2;
    opt.rbarwindow = 51;
    opt.stabopt = 1;
    opt.plotflag = 0;
    opt.pithoffset = s.pithoffset;
  }
  ~Bench() { std::filesystem::remove_all(dir); }

  void add(int i, const std::string& id, int first, const float* values, int n) {
    SeriesSet& d = s.store;
    d.seriesid(i) = id;
    d.yeartable(i, 1) = first;
    d.yeartable(i, 2) = first + n - 1;
    for (int j = 1; j <= n; ++j) s.savedwidths(j, i) = values[j - 1];
    lengths.push_back(n);
  }

  void totals() {
    SeriesSet& d = s.store;
    int first = 1000000, last = -1000000;
    for (int i = 1; i <= d.NS; ++i) first = std::min(first, d.yeartable(i, 1)), last = std::max(last, d.yeartable(i, 2));
    d.yeartable(d.NS + 1, 1) = first;
    d.yeartable(d.NS + 1, 2) = last;
    claim_matrices(s);
  }

  // The driver's duties before a pass.
  void prepare() {
    SeriesSet& d = s.store;
    for (int i = 1; i <= d.NS; ++i) {
      for (int j = 1; j <= lengths[static_cast<std::size_t>(i - 1)]; ++j) d.ringwidths(j, i) = s.savedwidths(j, i);
      s.curvefloor(i) = 0.02f;
      d.yeartable(i, 3) = d.yeartable(i, 2);
    }
  }

  // One first pass (a retry it may ask for is another pass).
  void pass(int& sfiter, int& retrycount) {
    SigfreeOptions o = opt;
    o.dataname = dir + "/bench.rwl";
    o.outlog = open_write(dir + "/log.txt");
    SigfreeWork work{s.seriesvec, s.curvevec, s.stiffvec};
    SigfreeResults res{s.indexmatrix, s.stdchron, s.firststdchron, s.sfchron, s.stabchron, s.SSize, s.iterchrons,
                       0, s.rbarchron, s.rbarwin, s.rbaryear, s.curvefloor, 0.0f, 0, 0};
    sigfree(s.store, o, work, res);
    retrycount = res.retrycount;
    sfiter = res.sfiter;
    close_file(o.outlog);
  }
};

void load_ca533(Bench& b) {
  std::filesystem::path data = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data";
  TextFile* f = open_read((data / "ca533.rwl").string());
  std::vector<float> buffer(MAXYEARS);
  std::vector<std::string> titles(3, std::string(100, ' '));
  TrrwArgs a;
  a.in = f;
  a.values = Vec<float>{buffer.data(), MAXYEARS};
  a.titles = Vec<std::string>{titles.data(), 3};
  SeriesSet& d = b.s.store;
  for (;;) {
    trrw(a, "mr");
    if (a.state == -999 || a.n < 1) break;
    b.add(++d.NS, a.id, a.firstyear, buffer.data(), a.n);
  }
  close_file(f);
  b.totals();
}

// 2999 series, series k starting in year 1 + (k x 1.9) of 6000 and holding
// 300 to 600 rings: a declining trend times a common signal, with noise.
void load_large(Bench& b) {
  SeriesSet& d = b.s.store;
  std::vector<float> v(600);
  std::uint32_t state = 2024u;
  for (int k = 1; k <= 2999; ++k) {
    int n = 300 + (k * 37) % 301;
    int first = 1 + static_cast<int>(k * 1.8);
    if (first + n - 1 > 6000) first = 6000 - n + 1;
    for (int j = 0; j < n; ++j) {
      state = state * 1664525u + 1013904223u;
      float noise = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
      float year = static_cast<float>(first + j);
      v[static_cast<std::size_t>(j)] = (0.5f + 1.5f * std::exp(-0.01f * j)) * (1.0f + 0.2f * std::sin(year / 9.0f)) *
                                       (1.0f + 0.3f * noise);
    }
    b.add(k, 'B' + std::to_string(k), first, v.data(), n);
  }
  d.NS = 2999;
  b.totals();
}

void run(benchmark::State& state, void (*load)(Bench&)) {
  std::istringstream in;
  std::ostringstream out;
  console_bind(in, out);
  Bench b;
  load(b);
  int sfiter = 0, retrycount = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.prepare();
    out.str("");
    state.ResumeTiming();
    b.pass(sfiter, retrycount);
  }
  state.counters["sfiter"] = sfiter;
  state.counters["retrycount"] = retrycount;
}

void BM_EnginePassCa533(benchmark::State& state) { run(state, load_ca533); }
void BM_EnginePass2999Series(benchmark::State& state) { run(state, load_large); }

}  // namespace

BENCHMARK(BM_EnginePassCa533)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePass2999Series)->Unit(benchmark::kMillisecond)->Iterations(2);
