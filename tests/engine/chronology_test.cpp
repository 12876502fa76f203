// robsum reads only the rows of each series' own years: on ragged matrices,
// real and synthetic, its results are bit for bit those of the plain loop
// that collects every present cell of each row and averages it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iostream>
#include <vector>

#include "platform/console.h"
#include "stats/robsum.h"
#include "tests/engine/engine_fixture.h"

namespace {

// The year-by-year results of a mean chronology.
struct Chron {
  std::vector<float> mean, spread, eff, table;
  std::vector<int> count;
  explicit Chron(int nyr) : mean(nyr), spread(nyr), eff(nyr), table(static_cast<std::size_t>(nyr) * 4), count(nyr) {}
};

// Every cell of row i over columns 1..ns that holds a value, in column
// order, to biwgt; mfs of the weights from six values on.
Chron reference(Mat<float> x, int nyr, int ns, int option) {
  Chron c(nyr);
  std::vector<float> vals(ns), work(ns), w(ns);
  for (int i = 1; i <= nyr; ++i) {
    int n = 0;
    for (int j = 1; j <= ns; ++j)
      if (x(i, j) != -999.0f) vals[n++] = x(i, j);
    float sterr;
    biwgt(Vec<float>{vals.data(), n}, Vec<float>{work.data(), n}, n, option, c.mean[i - 1], c.spread[i - 1], sterr,
          Vec<float>{w.data(), n}, c.eff[i - 1]);
    c.count[i - 1] = n;
    float median = 1.0f, uhinge = 1.0f, lhinge = 1.0f, hspread, xmin = 1.0f, xmax;
    if (n >= 6) mfs(Vec<float>{w.data(), n}, n, median, uhinge, lhinge, hspread, xmin, xmax);
    const float summary[4] = {xmin, lhinge, median, uhinge};
    for (int k = 0; k < 4; ++k) c.table[static_cast<std::size_t>(k) * nyr + (i - 1)] = summary[k];
  }
  return c;
}

Chron fast(Mat<float> x, Mat<int> yeartable, int nyr, int ns, int option) {
  Chron c(nyr);
  auto v = [](std::vector<float>& b) { return Vec<float>{b.data(), static_cast<int>(b.size())}; };
  robsum(x, yeartable, Mat<float>{c.table.data(), nyr, 4}, nyr, ns, v(c.mean), v(c.spread), v(c.eff),
         Vec<int>{c.count.data(), nyr}, option);
  return c;
}

std::vector<std::uint32_t> bits(const std::vector<float>& v) {
  std::vector<std::uint32_t> b(v.size());
  for (std::size_t k = 0; k < v.size(); ++k) b[k] = std::bit_cast<std::uint32_t>(v[k]);
  return b;
}

// The data set's measurements in calendar rows, as the engine averages its
// matrices, under every mean option.
void expect_same_as_reference(EngineData& e) {
  console_bind(std::cin, std::cerr);  // where a year without values would say so
  const int ns = e.data.NS, nyr = e.NYR();
  Mat<float> x = e.res.indexmatrix;
  for (int i = 1; i <= ns; ++i) {
    const std::vector<float>& v = e.saved[static_cast<std::size_t>(i - 1)];
    for (std::size_t j = 0; j < v.size(); ++j) x(e.data.yeartable(i, 1) - e.IFY() + 1 + static_cast<int>(j), i) = v[j];
  }
  for (int option : {2, 1, -50, -25, -10}) {
    SCOPED_TRACE(option);
    const Chron want = reference(x, nyr, ns, option), got = fast(x, e.data.yeartable, nyr, ns, option);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(bits(got.mean), bits(want.mean));
    EXPECT_EQ(bits(got.spread), bits(want.spread));
    EXPECT_EQ(bits(got.eff), bits(want.eff));
    EXPECT_EQ(bits(got.table), bits(want.table));
  }
}

TEST(ChronologyGather, RealSeriesOfTheirOwnYears) {
  EngineData e;
  load_rwl(e, std::string(ORVALO_TESTDATA) + "/ca533.rwl");
  expect_same_as_reference(e);
}

TEST(ChronologyGather, SyntheticSeriesWithGapsTiesAndWildValues) {
  // 79 series over 1500 years (the year table keeps its totals row): the first covers them all (so that no year
  // is empty), the others hold 1 to 700 years anywhere in them; some of
  // their cells are missing, values repeat, a few are wild, negative or
  // zeros of both signs.
  EngineData e;
  std::uint32_t s = 7u;
  auto next = [&s](std::uint32_t m) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % m;
  };
  for (int i = 1; i < TEST_SERIES; ++i) {
    const int n = i == 1 ? 1500 : 1 + static_cast<int>(next(700));
    const int first = i == 1 ? 1000 : 1000 + static_cast<int>(next(1500 - n + 1));
    std::vector<float> v(static_cast<std::size_t>(n));
    for (float& x : v) {
      const std::uint32_t k = i == 1 ? 50 + next(950) : next(1000);
      x = k < 50 ? -999.0f : k < 60 ? 0.0f : k < 65 ? -0.0f : k < 70 ? -2.5f : k < 80 ? 40.0f : 1.0f + (k % 37) / 40.0f;
    }
    e.add_series('S' + std::to_string(i), first, v);
  }
  e.finish();
  expect_same_as_reference(e);
}

}  // namespace
