// Variance stabilization against its defining properties: the stabilized
// chronology has the reference mean and standard deviation (when nothing
// was clipped at 0), its spread no longer grows with time, the input comes
// back as its absolute deviations, negatives become 0, and stabit1's curve
// is the spline of the stiffness asked for. Means and standard deviations
// are recomputed here in double precision.
#include "stats/stabit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "stats/spline.h"
#include "tests/stats/views.h"

namespace {

struct Stats {
  double mean = 0.0, sd = 0.0;
};

// Over the rows where keep(depth) holds.
template <class Keep>
Stats stats_of(const std::vector<float>& x, const std::vector<int>& depth, Keep keep, int from = 0, int to = -1) {
  if (to < 0) to = static_cast<int>(x.size());
  double s = 0.0, ss = 0.0;
  int n = 0;
  for (int i = from; i < to; ++i)
    if (keep(depth[i])) {
      s += x[i];
      ++n;
    }
  const double m = s / n;
  for (int i = from; i < to; ++i)
    if (keep(depth[i])) ss += (x[i] - m) * (x[i] - m);
  return {m, std::sqrt(ss / (n - 1))};
}

bool all(int) { return true; }
bool deep(int d) { return d > 4; }
bool present(int d) { return d > 0; }

// A chronology around 1 whose spread grows from 0.1 to 0.5 over n years.
std::vector<float> widening(int n) {
  std::vector<float> x(n);
  std::uint32_t s = 99u;
  for (int i = 0; i < n; ++i) {
    s = s * 1664525u + 1013904223u;
    const float u = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    x[i] = 1.0f + (0.1f + 0.4f * i / n) * 2.0f * u;
  }
  return x;
}

Vec<float> v(std::vector<float>& x) { return {x.data(), static_cast<int>(x.size())}; }
Vec<int> v(std::vector<int>& x) { return {x.data(), static_cast<int>(x.size())}; }

struct Chron {
  std::vector<float> x, curve, stable;
  std::vector<int> depth;
  Chron(std::vector<float> chron, std::vector<int> d)
      : x(std::move(chron)), curve(x.size()), stable(x.size(), -5.0f), depth(std::move(d)) {}
  int n() const { return static_cast<int>(x.size()); }
};

// Every year with five or more series, and only 30 of 200 (fewer than a
// third, fewer than 40: references over all years, fixed span).
TEST(Stabit, KeepsTheReferenceLevelAndEvensTheSpread) {
  const int n = 200;
  struct Case {
    const char* name;
    int deepyears;  // the first years with 8 series, the others 3
  } cases[] = {{"all deep", 200}, {"30 deep", 30}};
  for (const Case& c : cases) {
    std::vector<int> depth(n);
    for (int i = 0; i < n; ++i) depth[i] = i < c.deepyears ? 8 : 3;
    Chron r(widening(n), depth);
    const std::vector<float> input = r.x;
    stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
    const Stats in = stats_of(input, depth, all), out = stats_of(r.stable, depth, all);
    EXPECT_NEAR(out.mean, in.mean, 1e-5) << c.name;
    EXPECT_NEAR(out.sd, in.sd, 1e-5) << c.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(r.x[i], std::fabs(input[i] - in.mean), 1e-5) << c.name << " year " << i + 1;
      EXPECT_GT(r.curve[i], 0.0f) << c.name;
    }
    // The input's spread grows fourfold; the stabilized one's hardly.
    const double early = stats_of(r.stable, depth, all, 0, 50).sd, late = stats_of(r.stable, depth, all, 150, 200).sd;
    EXPECT_LT(late / early, 1.6) << c.name;
    EXPECT_GT(stats_of(input, depth, all, 150, 200).sd / stats_of(input, depth, all, 0, 50).sd, 3.0) << c.name;
  }
}

// The whole recipe against R: supsmu(1:n, |x - m|, span = "cv" or 0.3,
// bass = 3), the spline system with rows 20, 21, ... solved densely, the
// rising end (its last 50 or 51 years) held flat, the same spline again,
// and the ratios rescaled with mean() and sd(). The spread of x falls to
// year 70 and rises after it.
TEST(Stabit, CurveAndChronologyMatchR) {
  const int n = 120;
  const int at[] = {1, 30, 60, 90, 110, 120};
  struct Case {
    const char* name;
    int deepyears;
    float curve[6], stable[6];
  } cases[] = {
      {"all deep: cross-validated spans",
       120,
       {0.1747629f, 0.1154445f, 0.0832483f, 0.0784746f, 0.0783548f, 0.0783741f},
       {1.1516515f, 0.9580777f, 0.9461545f, 1.0123774f, 1.2218701f, 0.8346526f}},
      {"30 deep: span 0.3, references over all years",
       30,
       {0.1897176f, 0.1118774f, 0.0793879f, 0.0745389f, 0.0744020f, 0.0744143f},
       {1.1350100f, 0.9582448f, 0.9454854f, 1.0126208f, 1.2257595f, 0.8317967f}},
  };
  for (const Case& c : cases) {
    std::vector<float> x(n);
    std::vector<int> depth(n);
    for (int i = 1; i <= n; ++i) {
      x[i - 1] = static_cast<float>(1.0 + (0.3 - 0.2 * std::sin(std::numbers::pi * i / n * 0.85)) * std::sin(i * 2.3) +
                                    0.05 * std::cos(i * 0.7));
      depth[i - 1] = i <= c.deepyears ? 8 : 3;
    }
    Chron r(x, depth);
    stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(r.curve[at[k] - 1], c.curve[k], 1e-6) << c.name << " year " << at[k];
      EXPECT_NEAR(r.stable[at[k] - 1], c.stable[k], 1e-6) << c.name << " year " << at[k];
    }
  }
}

// 150 of 200 years deep (more than a third): both references come from
// those years alone.
TEST(Stabit, ReferencesFromTheDeepYears) {
  const int n = 200;
  std::vector<int> depth(n);
  for (int i = 0; i < n; ++i) depth[i] = i < 50 ? 2 : 6;
  Chron r(widening(n), depth);
  const std::vector<float> input = r.x;
  stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
  const Stats in = stats_of(input, depth, deep), out = stats_of(r.stable, depth, deep);
  EXPECT_NEAR(out.mean, in.mean, 1e-5);
  EXPECT_NEAR(out.sd, in.sd, 1e-5);
}

// A chronology of wide swings with one deeper dip, which stabilizes below
// 0: it is written as 0.
TEST(Stabit, NegativeResultsBecomeZero) {
  const int n = 120;
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = 1.0f + (i % 2 ? 0.7f : -0.7f);
  x[60] = -0.4f;
  std::vector<int> depth(n, 10);
  for (int pass = 0; pass < 2; ++pass) {
    Chron r(x, depth);
    std::vector<int> stiff(n, 30);
    if (pass == 0)
      stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
    else
      stabit1(v(r.x), v(r.curve), v(r.stable), v(r.depth), n, v(stiff));
    EXPECT_EQ(r.stable[60], 0.0f) << (pass == 0 ? "stabit" : "stabit1");
    for (float s : r.stable) EXPECT_GE(s, 0.0f);
  }
}

// A chronology without spread has nothing to divide by: it comes back as
// it was, without NaN.
TEST(Stabit, ConstantChronologyIsLeftAsItIs) {
  const int n = 60;
  std::vector<int> depth(n, 10);
  for (int pass = 0; pass < 2; ++pass) {
    Chron r(std::vector<float>(n, 1.25f), depth);
    std::vector<int> stiff(n, 20);
    if (pass == 0)
      stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
    else
      stabit1(v(r.x), v(r.curve), v(r.stable), v(r.depth), n, v(stiff));
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(r.stable[i], 1.25f) << pass << " year " << i + 1;
  }
}

// Small swings that jump to wide ones: the age-dependent spline of the
// deviations undershoots to 0 and below before the jump, where no ratio
// can be formed. The chronology then comes back unstabilized.
TEST(Stabit, CurveReachingZeroLeavesTheChronology) {
  const int n = 400;
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = 1.0f + (i % 2 ? 0.02f : -0.02f);
  for (int i = 300; i < n; ++i) x[i] = 1.0f + (i % 2 ? 0.6f : -0.6f);
  Chron r(x, std::vector<int>(n, 10));
  stabit(v(r.x), v(r.curve), v(r.stable), v(r.depth), n);
  float lowest = r.curve[0];
  for (float c : r.curve) lowest = std::min(lowest, c);
  EXPECT_LE(lowest, 0.0f);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(r.stable[i], x[i], 1e-6) << "year " << i + 1;
}

// A stiffness of -67 on 300 years is a 201-year spline, left in the
// argument; the curve is that spline of the absolute deviations; mean and
// standard deviation are those of the input. A percentage whose years do
// not fit an integer (-999999999 % of 300 years) is the stiffest spline,
// INT_MAX years (p = 0): the least-squares line of the deviations, worked
// out here.
TEST(Stabit1, PercentStiffnessAndItsSpline) {
  const int n = 300;
  struct Case {
    int percent, years;
  } cases[] = {{-67, 201}, {-999999999, INT_MAX}};
  for (const Case& c : cases) {
    std::vector<int> depth(n, 4), stiff(n, c.percent);
    Chron r(widening(n), depth);
    const std::vector<float> input = r.x;
    stabit1(v(r.x), v(r.curve), v(r.stable), v(r.depth), n, v(stiff));
    EXPECT_EQ(stiff[0], c.years);
    std::vector<float> dev = r.x, want(n);
    if (c.years == 201) {
      float p;
      spline(n, v(dev), v(want), p, 201);
      for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(r.curve[i], want[i]) << "year " << i + 1;
    } else {
      const std::vector<double> line = least_squares_line(dev);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(r.curve[i], line[i], 1e-5) << "year " << i + 1;
    }
    const Stats in = stats_of(input, depth, all), out = stats_of(r.stable, depth, all);
    EXPECT_NEAR(out.mean, in.mean, 1e-5) << c.percent;
    EXPECT_NEAR(out.sd, in.sd, 1e-5) << c.percent;
  }
}

// Years without series take no part and get no stabilized value; their
// input stays in place for the spline.
TEST(Stabit1, YearsWithoutSeriesAreLeftOut) {
  const int n = 100;
  std::vector<int> depth(n, 3);
  for (int i = 40; i < 45; ++i) depth[i] = 0;
  Chron r(widening(n), depth);
  for (int i = 40; i < 45; ++i) r.x[i] = 7.0f;
  const std::vector<float> input = r.x;
  std::vector<int> stiff(n, 30);
  stabit1(v(r.x), v(r.curve), v(r.stable), v(r.depth), n, v(stiff));
  EXPECT_EQ(stiff[0], 30);
  for (int i = 40; i < 45; ++i) {
    EXPECT_EQ(r.stable[i], -5.0f);
    EXPECT_EQ(r.x[i], 7.0f);
  }
  const Stats in = stats_of(input, depth, present), out = stats_of(r.stable, depth, present);
  EXPECT_NEAR(out.mean, in.mean, 1e-5);
  EXPECT_NEAR(out.sd, in.sd, 1e-5);
}

TEST(Moment1, OnlyYearsWithSeries) {
  std::vector<float> x{1, 2, 3, 4, 100};
  std::vector<int> depth{3, 1, 2, 5, 0}, none(5, 0);
  Moments m;
  moment1(v(x), v(depth), 5, m);
  EXPECT_FLOAT_EQ(m.ave, 2.5f);
  EXPECT_FLOAT_EQ(m.sdev, std::sqrt(5.0f / 3.0f));
  moment1(v(x), v(none), 5, m);
  EXPECT_EQ(m.ave, -99.0f);
  EXPECT_EQ(m.sdev, -99.0f);
}

}  // namespace
