// Writing the series files of a pass: 2999 series of 300 to 600 values in
// the decadal ring-width format, as one stage writes each of its files. The
// lines go to /dev/null, so that the figure is the writer's own work, not
// the file system's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "series/trrw.h"

namespace {

constexpr int SERIES = 2999;

void BM_WriteRingSeries(benchmark::State& state) {
  // widths of 0.05 to 5 mm, and series lengths, from a fixed generator
  std::vector<float> values(static_cast<std::size_t>(SERIES) * 600);
  std::vector<int> lengths(SERIES);
  std::uint32_t r = 12345;
  auto next = [&r] { return r = r * 1103515245u + 12345u; };
  for (float& v : values) v = 0.05f + static_cast<float>(next() >> 16 & 0xFFFF) * (4.95f / 65535.0f);
  for (int& n : lengths) n = 300 + static_cast<int>(next() >> 16) % 301;
  std::FILE* f = open_write("/dev/null");
  TrrwArgs a;
  a.unit = f;
  a.tag = "stdraw";
  for (auto _ : state) {
    for (int k = 0; k < SERIES; ++k) {
      a.id = 'S' + std::to_string(100000 + k);
      a.firstyear = 1 + k % 5700;
      a.n = lengths[static_cast<std::size_t>(k)];
      a.values = Vec<float>{values.data() + static_cast<std::size_t>(k) * 600, 600};
      trrw(a, "mw");
    }
  }
  close_file(f);
}
BENCHMARK(BM_WriteRingSeries)->Unit(benchmark::kMillisecond);

}  // namespace
