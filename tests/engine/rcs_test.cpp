// Regional-curve standardization: the regional curve by biological age,
// its fits under every regional-curve code, and whole engine passes under
// it on synthetic data sets whose age curve and signal are known, and on
// ca533 where an iteration's fit goes south.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/pass.h"
#include "engine/rcurve.h"
#include "platform/console.h"
#include "stats/slpt1.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/dismisser.h"
#include "tests/support/xvfb.h"

namespace {

using Curve = std::function<double(int t)>;

double decay(int t) { return 0.5 + 2.0 * std::exp(-0.03 * t); }
double rising(int t) { return 1.0 + 0.01 * t; }
double falling(int t) { return 3.0 - 0.01 * t; }
// A small ripple keeps the simplex's minimum off 0, where its relative
// tolerance cannot be met.
double ripple(int t) { return 1.0 + 0.01 * std::sin(1.3 * t); }
double hugershoff(int t) { return 1.5 * std::pow(t, 0.5) * std::exp(-0.05 * t); }
double generalexp(int t) { return 2.0 * t * std::exp(-0.05 * t); }
double rippled_hugershoff(int t) { return hugershoff(t) * ripple(t); }
double rippled_generalexp(int t) { return generalexp(t) * ripple(t); }

// The least-squares line through f(1..n), by its closed form.
double line_at(const Curve& f, int n, int t) {
  double st = 0, sy = 0, stt = 0, sty = 0;
  for (int i = 1; i <= n; ++i) st += i, sy += f(i), stt += 1.0 * i * i, sty += i * f(i);
  double b = (sty - st * sy / n) / (stt - st * st / n);
  return sy / n + b * (t - st / n);
}

double mean_at(const Curve& f, int n) {
  double s = 0;
  for (int i = 1; i <= n; ++i) s += f(i);
  return s / n;
}

// What a fit should give at t: the curve itself, its line, its mean, its
// first value, or the running medians of a monotone curve (the curve, its
// first and last values held at the nearest full window).
enum class Expect { curve, line, mean, first, medians };

// The span of the running medians: a width, or a percentage of n when
// below 0, made odd by lowering it.
int median_span(int window, int n) {
  int span = window > 0 ? window : -window * n / 100;
  return span % 2 == 0 ? span - 1 : span;
}

double expected_at(Expect e, const Curve& f, int n, int t, int window) {
  switch (e) {
    case Expect::curve:
      return f(t);
    case Expect::line:
      return line_at(f, n, t);
    case Expect::mean:
      return mean_at(f, n);
    case Expect::first:
      return f(1);
    case Expect::medians: {
      const int half = median_span(window, n) / 2;
      return f(std::clamp(t, half + 1, n - half));
    }
  }
  return 0;
}

struct FitCase {
  const char* name;
  int code;
  double (*curve)(int);
  double (*truth)(int);  // what the fit follows when it is not the curve itself
  int codeafter;
  Expect expect;
  int window;  // rcswindow
  double tolerance;
};

// Each code on a curve it fits exactly or with a known fall-back.
const FitCase fitcases[] = {
    {"SuperSmootherKeepsALine", -5, falling, nullptr, -5, Expect::curve, 6, 1e-4},
    {"LowessKeepsALine", -4, falling, nullptr, -4, Expect::curve, 6, 1e-4},
    {"LowessOfAPercentage", -4, falling, nullptr, -4, Expect::curve, -30, 1e-4},
    {"RunningMediansOfAMonotoneCurve", -3, decay, nullptr, -3, Expect::medians, 6, 1e-6},
    {"RunningMediansOfAPercentage", -3, decay, nullptr, -3, Expect::medians, -10, 1e-6},
    {"AgeSplineFlattensARisingEnd", -2, rising, nullptr, -2, Expect::first, 6, 1e-4},
    {"AgeSplineKeepsAFallingLine", -2, falling, nullptr, -2, Expect::curve, 6, 1e-4},
    {"NegativeExponential", 1, decay, nullptr, 1, Expect::curve, 6, 2e-3},
    {"NegativeExponentialOnARiseIsALine", 1, rising, nullptr, 4, Expect::line, 6, 1e-4},
    {"NegativeExponentialTwo", 2, decay, nullptr, 2, Expect::curve, 6, 2e-3},
    {"NegativeExponentialTwoOnARiseIsTheMean", 2, rising, nullptr, 5, Expect::mean, 6, 1e-5},
    {"SimplexExponential", 3, decay, nullptr, 3, Expect::curve, 6, 2e-2},
    {"SimplexExponentialOnARiseIsALine", 3, rising, nullptr, 4, Expect::line, 6, 1e-4},
    {"Line", 4, decay, nullptr, 4, Expect::line, 6, 1e-4},
    {"FallingLine", 5, decay, nullptr, 5, Expect::line, 6, 1e-4},
    {"RisingLineIsTheMean", 5, rising, nullptr, 6, Expect::mean, 6, 1e-5},
    {"MeanLine", 6, decay, nullptr, 6, Expect::mean, 6, 1e-5},
    {"Hugershoff", 7, rippled_hugershoff, hugershoff, 7, Expect::curve, 6, 2e-2},
    {"GeneralExponential", 8, rippled_generalexp, generalexp, 8, Expect::curve, 6, 1e-2},
    {"SplineOfYearsKeepsALine", 20, falling, nullptr, 20, Expect::curve, 6, 1e-4},
    {"SplineOfPercentKeepsALine", -50, falling, nullptr, -50, Expect::curve, 6, 1e-4},
    {"CodeWithoutAFitIsTheLine", 0, decay, nullptr, 0, Expect::line, 6, 1e-4},
};

class Detrend2 : public ::testing::TestWithParam<FitCase> {};

TEST_P(Detrend2, FitsAndFallsBack) {
  const FitCase& c = GetParam();
  const int n = 150;
  std::vector<float> y(n), fit(n, -1.0f), coef(7);
  for (int t = 1; t <= n; ++t) y[t - 1] = static_cast<float>(c.curve(t));
  int code = c.code, window = c.window;
  float alpha = 0.0f;
  std::istringstream in;
  std::ostringstream out;
  console_bind(in, out);
  detrend2(Vec<float>{y.data(), n}, Vec<float>{fit.data(), n}, n, n, Vec<float>{coef.data(), 7}, code, window, alpha,
           10);
  EXPECT_EQ(out.str(), "");  // no fit gave up on the way
  EXPECT_EQ(code, c.codeafter);
  const Curve truth = c.truth != nullptr ? c.truth : c.curve;
  for (int t = 1; t <= n; ++t)
    ASSERT_NEAR(fit[t - 1], expected_at(c.expect, truth, n, t, c.window), c.tolerance) << "point " << t;
  if (c.code == -3) {
    // An even span is lowered by 1 and written back; a percentage stays.
    EXPECT_EQ(window, c.window > 0 ? median_span(c.window, n) : c.window);
  }
  if (c.code == -4) {
    EXPECT_FLOAT_EQ(alpha, std::abs(c.window) / 100.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(RegionalCodes, Detrend2, ::testing::ValuesIn(fitcases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small ring matrix for rcurve: series i's rings in column i.
struct Rings {
  std::vector<float> widths = std::vector<float>(60 * 4, -999.0f);
  std::vector<int> years = std::vector<int>(5 * 3, 0), pith = std::vector<int>(4, 0);
  std::vector<float> RC = std::vector<float>(60), fRC = std::vector<float>(60), coef = std::vector<float>(7);
  int NS = 0;
  void add(int pithoffset, const std::vector<float>& v) {
    ++NS;
    for (std::size_t j = 0; j < v.size(); ++j) widths[(NS - 1) * 60 + j] = v[j];
    years[NS - 1] = 1900;
    years[5 + NS - 1] = 1900 + static_cast<int>(v.size()) - 1;
    pith[NS - 1] = pithoffset;
  }
  RcurveArgs args(int pithflag, int truncage) {
    RcurveArgs a;
    a.NS = NS;
    a.widths = Mat<float>{widths.data(), 60, 4};
    a.yeartable = Mat<int>{years.data(), 5, 3};
    a.pithoffset = Vec<int>{pith.data(), 4};
    a.pithflag = pithflag;
    a.truncage = truncage;
    a.RC = Vec<float>{RC.data(), 60};
    a.fRC = Vec<float>{fRC.data(), 60};
    a.coef = Vec<float>{coef.data(), 7};
    return a;
  }
};

}  // namespace

TEST(Rcurve, MeansByBiologicalAgeFromTheYoungestAge) {
  // Ages: A 3..6 (offset 2), B 5..7 (offset 4); hand means by age.
  Rings r;
  r.add(2, {1, 2, 3, 4});
  r.add(4, {5, 6, 7});
  RcurveArgs a = r.args(1, 0);
  int code = 6, window = 0;
  float alpha = 0;
  rcurve(a, code, alpha, window);
  EXPECT_EQ(a.minpith, 2);
  EXPECT_EQ(a.nbio, 7);
  const float means[7] = {-999, -999, 1, 2, 4, 5, 7};  // age 5: (3 + 5) / 2, age 6: (4 + 6) / 2
  for (int b = 1; b <= 7; ++b) EXPECT_FLOAT_EQ(r.RC[b - 1], means[b - 1]) << "age " << b;
  for (int b = 3; b <= 7; ++b) EXPECT_FLOAT_EQ(r.fRC[b - 1], 19.0f / 5) << "age " << b;
  EXPECT_FLOAT_EQ(r.fRC[1], -999.0f);
  // Without the pith flag the curve starts at age 1, where no ring is:
  // the fit takes the youngest mean there, and the mean stays missing.
  a = r.args(0, 0);
  rcurve(a, code, alpha, window);
  EXPECT_EQ(a.minpith, 0);
  EXPECT_FLOAT_EQ(r.RC[0], -999.0f);
  EXPECT_FLOAT_EQ(r.fRC[0], (1 + 1 + 1 + 2 + 4 + 5 + 7) / 7.0f);
}

TEST(Rcurve, AgesWithoutRingsAreBridgedForTheFit) {
  // A covers ages 1..4 and B 9..12 on one line 1 + t: ages 5..8 have no
  // ring. The line through the bridged curve is that line again.
  Rings r;
  r.add(0, {2, 3, 4, 5});
  r.add(8, {10, 11, 12, 13});
  RcurveArgs a = r.args(1, 0);
  int code = 4, window = 0;
  float alpha = 0;
  rcurve(a, code, alpha, window);
  EXPECT_EQ(a.nbio, 12);
  for (int b = 1; b <= 12; ++b) {
    EXPECT_FLOAT_EQ(r.RC[b - 1], b >= 5 && b <= 8 ? -999.0f : 1.0f + b) << "age " << b;
    EXPECT_NEAR(r.fRC[b - 1], 1.0f + b, 1e-5) << "age " << b;
  }
}

TEST(Rcurve, TruncationFitsTheFirstPointsAndHoldsTheLast) {
  // The line through ages 1..5 of a curve that turns at age 6; beyond the
  // fitted points the fit holds its value at age 5.
  Rings r;
  r.add(0, {1, 2, 3, 4, 5, 1, 1, 1});
  r.add(0, {1, 2, 3, 4, 5, 1, 1, 1, 1, 1});
  RcurveArgs a = r.args(0, 5);
  int code = 4, window = 0;
  float alpha = 0;
  rcurve(a, code, alpha, window);
  for (int b = 1; b <= 10; ++b) EXPECT_NEAR(r.fRC[b - 1], std::min(b, 5), 1e-5) << "age " << b;
  EXPECT_FLOAT_EQ(r.RC[6], 1.0f);  // the mean keeps its whole length
  // A truncation beyond the curve's points fits the whole curve.
  a = r.args(0, 40);
  rcurve(a, code, alpha, window);
  EXPECT_NEAR(r.fRC[9], line_at([](int t) { return t <= 5 ? t : 1; }, 10, 10), 1e-4);
}

namespace {

// The age curve of every series: a negative exponential of biological age.
double agecurve(int age) { return 0.4 + 1.6 * std::exp(-0.025 * age); }

// Twelve series, six from the first year, each ring its age curve at its
// biological age (pith offset + ring) times the common signal of its year.
void age_signal_series(EngineData& e) {
  const int spans[12][2] = {{1801, 1980}, {1801, 1960}, {1801, 1950}, {1801, 1920}, {1801, 1990}, {1801, 1970},
                            {1811, 1980}, {1831, 1990}, {1851, 1980}, {1871, 1990}, {1901, 1985}, {1921, 1990}};
  const int offsets[12] = {2, 5, 9, 4, 2, 11, 6, 3, 8, 2, 7, 10};
  for (int i = 0; i < 12; ++i) {
    std::vector<float> v;
    for (int year = spans[i][0]; year <= spans[i][1]; ++year)
      v.push_back(static_cast<float>(agecurve(offsets[i] + year - spans[i][0] + 1) * common_signal(year)));
    e.add_series('R' + std::to_string(i), spans[i][0], v);
    e.pith[i] = offsets[i];
  }
  e.finish();
  e.opt.rcsflag = 1;
  e.opt.pithflag = 1;
}

// The mean ring of every biological age, straight from the measurements.
std::vector<double> means_by_age(const EngineData& e) {
  std::vector<double> sum(400, 0.0), count(400, 0.0);
  for (std::size_t i = 0; i < e.saved.size(); ++i)
    for (std::size_t j = 0; j < e.saved[i].size(); ++j) {
      sum[e.pith[i] + j + 1] += e.saved[i][j];
      count[e.pith[i] + j + 1] += 1;
    }
  for (std::size_t b = 0; b < sum.size(); ++b) sum[b] = count[b] > 0 ? sum[b] / count[b] : -999.0;
  return sum;
}

// The twelve series under a negative exponential regional curve, the
// signal-free cycle run close to its end and not rescaled.
void exact_age_signal_pass(EngineData& e) {
  age_signal_series(e);
  e.opt.fitopt = 1;
  e.opt.sfrescale = 'n';
  e.opt.cvthreshold = 1e-5f;
}

std::string field(double v) {
  char text[16];
  std::snprintf(text, sizeof text, "%8.2f", v);
  return text;
}

}  // namespace

TEST(RegionalCurvePass, RecoversTheAgeCurveAndTheSignal) {
  EngineData e;
  exact_age_signal_pass(e);
  TempDir dir;
  PassRun run = run_pass(e, dir);
  ASSERT_EQ(e.res.retrycount, 0);
  EXPECT_EQ(e.opt.fitopt, 1);
  EXPECT_EQ(run.console.find("Different RCS"), std::string::npos);  // no questions with plotting off
  PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  int oldest = 0;
  for (std::size_t i = 0; i < e.saved.size(); ++i)
    oldest = std::max(oldest, e.pith[i] + static_cast<int>(e.saved[i].size()));
  EXPECT_EQ(st.minpith, 2);
  EXPECT_EQ(st.nbio, oldest);
  // The signal-free regional curve is the age curve times one constant,
  // and the signal-free chronology the signal times one constant.
  auto range_of_ratio = [](auto value, auto truth, int from, int to) {
    double lo = 1e9, hi = -1e9;
    for (int t = from; t <= to; ++t) lo = std::min(lo, value(t) / truth(t)), hi = std::max(hi, value(t) / truth(t));
    return (hi - lo) / hi;
  };
  EXPECT_LT(range_of_ratio([&](int b) { return st.RC(b); }, agecurve, st.minpith + 1, st.nbio), 5e-4);
  EXPECT_LT(range_of_ratio([&](int b) { return st.fRC(b); }, agecurve, st.minpith + 1, st.nbio), 5e-4);
  EXPECT_LT(range_of_ratio([&](int t) { return e.res.sfchron(t, 1); },
                           [&](int t) { return common_signal(e.IFY() + t - 1); }, 1, e.NYR()),
            5e-4);
  // (The initial regional curve averages the signal into it unevenly.)
  EXPECT_GT(range_of_ratio([&](int t) { return e.res.firststdchron(t, 1); },
                           [&](int t) { return common_signal(e.IFY() + t - 1); }, 1, e.NYR()),
            1e-2);
  // The regional-curve file: every stored fit, the initial one first.
  const int fits = e.res.sfiter + 1;
  EXPECT_EQ(st.rcfits, fits);
  std::vector<std::string> lines = lines_of(dir.read("site_RCScurves.txt"));
  ASSERT_EQ(static_cast<int>(lines.size()), st.nbio + 1);
  std::string header = " Bio Year ";
  for (int k = 1; k <= fits; ++k) header += "   RC     fRC   ";
  EXPECT_EQ(lines[0], header);
  std::vector<double> means = means_by_age(e);
  for (int b = 1; b <= st.nbio; ++b) {
    const std::string& line = lines[b];
    ASSERT_EQ(line.size(), 8u * (1 + 2 * fits)) << "age " << b;
    EXPECT_EQ(line.substr(0, 8), field(b));
    EXPECT_EQ(line.substr(8, 8), field(means[b])) << "age " << b;
  }
  // Ages up to the smallest pith offset have no ring in any fit.
  for (int b = 1; b <= st.minpith; ++b)
    for (int k = 1; k <= 2 * fits; ++k) EXPECT_EQ(lines[b].substr(8 * k, 8), " -999.00") << "age " << b;
}

// A pass after one over another data set, whose twelve series cover every
// year and have no pith offsets, reads nothing of it: neither its
// signal-free indices in the years these series do not cover (missing
// there), nor its curves at the ages before these series' pith.
TEST(RegionalCurvePass, APassReadsNothingOfTheDataSetBeforeIt) {
  {
    EngineData before;
    for (int i = 0; i < 12; ++i) {
      std::vector<float> v;
      for (int year = 1801; year <= 1990; ++year) v.push_back(static_cast<float>((1.0 + 0.1 * i) * agecurve(year - 1800)));
      before.add_series('X' + std::to_string(i), 1801, v);
    }
    before.finish();
    before.opt.rcsflag = 1;
    before.opt.fitopt = 1;
    TempDir dir;
    run_pass(before, dir);
  }
  EngineData e;
  exact_age_signal_pass(e);
  TempDir dir;
  run_pass(e, dir);
  const PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  ASSERT_EQ(st.minpith, 2);
  int kept = 0;  // signal-free indices in years where their series has no ring
  for (int i = 1; i <= e.data.NS; ++i)
    for (int t = 1; t <= e.NYR(); ++t) {
      const int year = e.IFY() + t - 1;
      if ((year < e.data.yeartable(i, 1) || year > e.data.yeartable(i, 2)) && st.sfindices(t, i) != MISSING) ++kept;
    }
  EXPECT_EQ(kept, 0);
  std::vector<std::string> lines = lines_of(dir.read("site_RCScurves.txt"));
  ASSERT_GT(static_cast<int>(lines.size()), st.minpith);
  for (int b = 1; b <= st.minpith; ++b)
    for (int k = 1; k <= 2 * st.rcfits; ++k) EXPECT_EQ(lines[b].substr(8 * k, 8), " -999.00") << "age " << b;
}

TEST(RegionalCurvePass, CurveGoingSouthWarnsOnceAndWaitsWithPlottingOff) {
  // A steep age decline fitted with a straight line: the line falls below
  // 0 at the old ages.
  EngineData e;
  for (int i = 0; i < 8; ++i) {
    std::vector<float> v;
    for (int j = 1; j <= 150 - 5 * i; ++j) v.push_back(static_cast<float>(3.0 * std::exp(-0.1 * j) + 0.05));
    e.add_series('S' + std::to_string(i), 1801 + 3 * i, v);
  }
  e.finish();
  e.opt.rcsflag = 1;
  e.opt.fitopt = 4;
  TempDir dir;
  PassRun run = run_pass(e, dir, "site.rwl", "\n");
  const std::string box =
      "\n   **************** WARNING ****************\n"
      "       Regional Curve goes south (negative) \n"
      "    Suggest choosing another RCS configuration.\n"
      "\n   **************** WARNING ****************\n"
      "                   Hit RETURN to Continue\n";
  std::size_t at = run.console.find(box);
  ASSERT_NE(at, std::string::npos) << run.console;
  EXPECT_EQ(run.console.find(box, at + 1), std::string::npos);  // once: the iterations do not warn
  PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  EXPECT_LT(st.rchistory(st.nbio, 2), 0.0f);  // the fit as fitted is kept and written
  // No ring is divided by a curve of 0 or below: the old rings take the
  // last positive value of the fit.
  for (const char* name : {"site_STD_RAW_Curves.txt", "site_SSF_RAW_Curves.txt"})
    for (const Record& r : records_of(dir.read(name)))
      for (long v : r.values) ASSERT_GT(v, 0) << name << " " << r.id;
  for (const Record& r : records_of(dir.read("site_SSF_RAW_Ratios.txt")))
    for (long v : r.values) ASSERT_GE(v, 0) << r.id;
  for (int t = 1; t <= e.NYR(); ++t) ASSERT_TRUE(std::isfinite(e.res.sfchron(t, 1))) << "year " << t;
}

TEST(RegionalCurvePass, Ca533SeriesHoldTheLastPositiveValueOfAFitGoingSouth) {
  // ca533 under the age-dependent spline regional curve with pith offsets,
  // residuals of power-transformed measurements and the other defaults:
  // signal-free fits of the cycle fall below 0 at old ages. Every series'
  // last curve is the last iteration's stored fit at its rings' ages, where
  // an age whose fit is 0 or below holds the last positive value at a
  // younger age; no curve floor is put under it.
  EngineData e;
  load_rwl(e, std::string(ORVALO_TESTDATA) + "/ca533.rwl");
  ASSERT_EQ(e.data.NS, 34);
  const int offsets[34] = {15, 7, 65, 80, 90, 96, 73, 43, 60, 75, 61, 34, 33, 33, 1, 48, 0,
                           52, 19, 8,  39, 20, 56, 28, 44, 66, 0,  77, 57, 16, 75, 61, 14, 54};
  std::copy(offsets, offsets + 34, e.pith.begin());
  e.opt.rcsflag = e.opt.pithflag = 1;
  e.opt.fitopt = -2;
  e.opt.splinestart = 10;
  e.opt.residflag = e.opt.powerflag = 1;
  e.opt.rbarwindow = 51;
  // The driver's first pass: the saved measurements power-transformed.
  e.prepare_pass();
  float meanpower;
  slpt1(e.data.ringwidths, e.data.yeartable, e.data.NS, meanpower);
  for (int i = 1; i <= e.data.NS; ++i)
    for (std::size_t j = 0; j < e.saved[i - 1].size(); ++j) e.saved[i - 1][j] = e.data.ringwidths(static_cast<int>(j) + 1, i);
  TempDir dir;
  PassRun run = run_pass(e, dir, "ca533.rwl");
  std::vector<std::string> lines = lines_of(run.log);
  const int iterations = static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind(" Iter ", 0) == 0; }));
  EXPECT_EQ(run.log.find("FLOOR"), std::string::npos);
  PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  ASSERT_EQ(st.rcfits, iterations + 1);  // no refits: slot k + 1 is iteration k's fit
  auto fit = [&](int k, int b) { return st.rchistory(b, 2 * (k + 1)); };
  bool south = false;
  for (int k = 1; k <= iterations; ++k)
    for (int b = st.minpith + 1; b <= st.nbio; ++b) south = south || fit(k, b) <= 0.0f;
  ASSERT_TRUE(south);
  // the last fit as the series take it, worked out from the stored fit
  std::vector<float> held(static_cast<std::size_t>(st.nbio) + 1, 0.0f);
  int first = st.minpith + 1;
  while (!(fit(iterations, first) > 0.0f)) ++first;
  float last = fit(iterations, first);
  for (int b = st.minpith + 1; b <= st.nbio; ++b) {
    if (fit(iterations, b) > 0.0f) last = fit(iterations, b);
    held[static_cast<std::size_t>(b)] = last;
  }
  for (int i = 1; i <= e.data.NS; ++i) {
    const int n = e.data.yeartable(i, 2) - e.data.yeartable(i, 1) + 1;
    for (int j = 1; j <= n; ++j) {
      const int b = std::clamp(offsets[i - 1] + j, st.minpith + 1, st.nbio);
      ASSERT_EQ(st.finalcurve(j, i), held[static_cast<std::size_t>(b)] - e.res.addconst)
          << "series " << i << " ring " << j;
    }
  }
}

TEST(RegionalCurvePass, DialogueAsksForAnotherCurveThenTruncatesIt) {
  XvfbDisplay x;
  ASSERT_TRUE(x.ok());
  setenv("DISPLAY", x.name().c_str(), 1);
  EngineData e;
  age_signal_series(e);
  e.opt.plotflag = 1;
  e.opt.fitopt = 1;
  e.opt.sfrescale = 'n';
  e.opt.cvthreshold = 0.001f;
  const std::string menu = "\n";  // an empty answer leaves a plot's options menu
  TempDir dir;
  PassRun first, second;
  {
    Dismisser d(x.name());
    // The first screen, the initial regional curve, then another one asked for.
    first = run_pass(e, dir, "site.rwl", menu + menu + "t\n");
    EXPECT_EQ(e.res.rcsagain, 1);
    // The call ended before any series was detrended: the standard files
    // hold their title line only, and no signal-free file was made.
    EXPECT_EQ(lines_of(dir.read("site_STD_RAW_Curves.txt")).size(), 1u);
    EXPECT_FALSE(dir.exists("site_SSF_RAW_Curves.txt"));
    // The driver's regional-curve menu chose the mean line; no first
    // screen now. Not another curve; truncated after 40 points ("x" is no
    // number and is asked again); then neither; no ring plots.
    e.opt.fitopt = 6;
    std::string input = menu + "\nT\nx\n40\n" + menu + "F\n\n\n";
    input += std::string(40, '\n');
    second = run_pass(e, dir, "site.rwl", input);
    d.stop();
    // 2 screens, then the curve twice, the index series, the standard
    // chronology, the stored fits in panels and together, the
    // chronologies and three of the convergence history.
    EXPECT_EQ(d.windows(), 2 + 10);
  }
  const std::string different = "\n Different RCS detrending? [T]rue or <[F]>alse   ==> ";
  EXPECT_NE(first.console.find(different), std::string::npos);
  EXPECT_EQ(first.console.find("Truncate"), std::string::npos);
  EXPECT_EQ(e.res.rcsagain, 0);
  EXPECT_EQ(e.res.retrycount, 0);
  EXPECT_NE(second.console.find("\n Truncate Regional Curve?  [T]rue or <[F]>alse   ==> "), std::string::npos);
  const std::string truncation =
      "\n\n   Enter Biological Year beyond which not to use\n"
      "   in the estimation of the Regional model       ==> ";
  std::size_t at = second.console.find(truncation);
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(second.console.find("   Enter Biological Year", at + truncation.size()), std::string::npos);
  EXPECT_NE(second.console.find("\n Plot lots of tree rings?  [T]rue or <[F]>alse   ==> "), std::string::npos);
  // The initial fit is the mean of the first 40 points of the curve at
  // every age.
  std::vector<double> means = means_by_age(e);
  double m40 = 0;
  for (int b = 3; b <= 42; ++b) m40 += means[b] / 40;
  std::vector<std::string> lines = lines_of(dir.read("site_RCScurves.txt"));
  ASSERT_GT(lines.size(), 100u);
  for (int b = 3; b <= 100; ++b) EXPECT_EQ(lines[b].substr(16, 8), field(m40)) << "age " << b;
}

TEST(RegionalCurvePass, RefitsFromIterationFive) {
  // The mean line converges in iteration 6 here (its unweighted median
  // change falls from 7e-7 to 8e-8). With refits each of the 12 series
  // refits the regional curve in iterations 5 and 6 after the iteration's
  // own fit; every fit is stored.
  const struct {
    char fitlock;
    int fits;
  } cases[] = {{'n', 1 + 6 + 2 * 12}, {'y', 1 + 6}};
  for (const auto& c : cases) {
    EngineData e;
    age_signal_series(e);
    e.opt.fitopt = 6;
    e.opt.meantype = 1;
    e.opt.fitlock = c.fitlock;
    e.opt.cvthreshold = 3e-7f;
    TempDir dir;
    run_pass(e, dir);
    ASSERT_EQ(e.res.sfiter, 6);
    PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
    EXPECT_EQ(st.rcfits, c.fits) << c.fitlock;
    EXPECT_EQ(fitcode(st, 3, 6), 6);
  }
}

TEST(RegionalCurvePass, RefitsFillTheHistoryToItsEnd) {
  // The mean line never stops (a threshold below 0): from iteration 12 on
  // the fits find no free slot and are not kept.
  EngineData e;
  age_signal_series(e);
  e.opt.fitopt = 6;
  e.opt.meantype = 1;
  e.opt.cvthreshold = -1.0f;
  TempDir dir;
  run_pass(e, dir);
  ASSERT_EQ(e.res.sfiter, 100);
  PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  EXPECT_EQ(st.rcfits, 100);
  std::vector<std::string> lines = lines_of(dir.read("site_RCScurves.txt"));
  ASSERT_EQ(static_cast<int>(lines.size()), st.nbio + 1);
  EXPECT_EQ(lines[0].size(), 10u + 16 * 100);
  for (int b = 1; b <= st.nbio; ++b) ASSERT_EQ(lines[b].size(), 8u * 201) << "age " << b;
  // Every stored fit is a mean line: one value over all ages.
  for (int k = 1; k <= 100; ++k)
    for (int b = st.minpith + 2; b <= st.nbio; ++b)
      ASSERT_EQ(st.rchistory(b, 2 * k), st.rchistory(st.minpith + 1, 2 * k)) << "fit " << k << " age " << b;
}

TEST(RegionalCurvePass, RetryPassFitsTheCurveAgainWithItsConstant) {
  EngineData e;
  age_signal_series(e);
  e.opt.fitopt = 1;
  TempDir dir;
  run_pass(e, dir);
  ASSERT_EQ(e.res.retrycount, 0);
  const std::string curves = dir.read("site_STD_RAW_Curves.txt");
  // A retry pass as the driver makes it: every measurement 0.1 larger.
  e.res.retrycount = 1;
  run_pass(e, dir);
  PassState& st = pass_state(TEST_YEARS, TEST_SERIES);
  std::vector<double> means = means_by_age(e);
  for (int b = st.minpith + 1; b <= st.nbio; ++b) ASSERT_NEAR(st.rchistory(b, 1), means[b] + 0.1, 1e-5) << "age " << b;
  EXPECT_EQ(dir.read("site_STD_RAW_Curves.txt"), curves);  // the first pass's files stay
  EXPECT_EQ(e.opt.fitopt, 1);
}
