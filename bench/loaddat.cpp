// Loading a full-size decadal ring-width file: 2999 series of 300 years,
// the most series the store holds. Loading must stay linear in the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/loaddat.h"

namespace {

// The series count equals the check on s.NS below, so a load that drops or splits a series is
// reported as an error.
constexpr int SERIES = 2999;
constexpr int YEARS = 300;

// Writes the file once: series k starts in year 1500 + k mod 100.
std::string make_file() {
  std::string name = "/tmp/bench_loaddat_" + std::to_string(::getpid()) + ".rwl";
  std::FILE* f = open_write(name);
  unsigned value = 12345;
  for (int k = 1; k <= SERIES; ++k) {
    std::string id = fmt_a('S' + std::to_string(k), 8);
    int year = 1500 + k % 100;
    int last = year + YEARS - 1;
    std::string line;
    int lineyear = year;
    auto flush = [&](bool full) {
      write_line(f, id + fmt_i(lineyear, 4) + line + (full ? "  bench " : ""));
      line.clear();
    };
    for (int y = year; y <= last; ++y) {
      if (line.empty()) lineyear = y;
      value = value * 1103515245u + 12345u;
      line += fmt_i(50 + (value >> 16) % 250, 6);
      if (y % 10 == 9) flush(true);
    }
    if (line.empty()) lineyear = last + 1;
    line += fmt_i(999, 6);
    flush(line.size() == 60);
  }
  close_file(f);
  return name;
}

void BM_loaddat(benchmark::State& state) {
  static SeriesStorage storage;
  static SeriesSet s = series_store(storage);
  const std::string name = make_file();
  TextFile* unit = open_read(name);
  std::istringstream in;
  std::ostringstream out;
  console_bind(in, out);
  for (auto _ : state) {
    line_back(unit, 0);
    out.str("");
    int loaderr = 0, inputfmt = 1;
    loaddat(s, unit, loaderr, inputfmt, 2);
    if (loaderr != 0 || s.NS != SERIES) state.SkipWithError("the file did not load");
    benchmark::DoNotOptimize(s.ringwidths(1, 1));
  }
  console_bind(std::cin, std::cout);
  close_file(unit);
  remove_file(name);
}
BENCHMARK(BM_loaddat)->Unit(benchmark::kMillisecond);

}  // namespace
