#include "bench/synthetic/synthetic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/fields.h"
#include "platform/files.h"
#include "series/trrw.h"

namespace {

// splitmix64: a fixed, portable sequence for each seed.
struct Draws {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
};

// The signal every tree shares in a year.
double climate(int year) {
  const double t = static_cast<double>(year);
  return 1.0 + 0.25 * std::sin(t * 0.273) + 0.15 * std::sin(t * 0.0885 + 1.0);
}

}  // namespace

bool write_synthetic(const std::string& name, const SyntheticSet& set) {
  std::FILE* f = open_write(name);
  if (!f) return false;
  Draws draws{set.seed};
  std::vector<float> values(static_cast<std::size_t>(set.years));
  TrrwArgs a;
  a.unit = f;
  a.tag = "synth ";
  const int last = set.firstyear + set.years - 1;
  for (int k = 1; k <= set.series; ++k) {
    const int n = std::min(draws.between(set.minrings, set.maxrings), set.years);
    int first = set.firstyear + draws.between(0, set.years - n);
    if (k == 1) first = set.firstyear;
    if (k == 2) first = last - n + 1;
    const double level = 0.4 + 0.8 * draws.uniform(), decline = 30.0 + 150.0 * draws.uniform();
    for (int j = 1; j <= n; ++j) {
      const double trend = level + 1.6 * std::exp(-j / decline);
      const double noise = 0.7 + 0.6 * draws.uniform();
      values[static_cast<std::size_t>(j - 1)] = static_cast<float>(trend * climate(first + j - 1) * noise);
    }
    char id[16];
    std::snprintf(id, sizeof id, "G%d", k);
    a.id = fmt_a(id, 8);
    a.firstyear = first;
    a.n = n;
    a.values = Vec<float>{values.data(), n};
    trrw(a, "mw");
  }
  close_file(f);
  return true;
}
