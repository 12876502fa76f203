// Running RBAR and EPS. Expected values come from R: cor() of every pair
// of series covering a window, the mean, sd() and sd/sqrt(n) of the
// positive ones, N = present cells / W, EPS = N r / (1 + (N - 1) r),
// approx(rule = 2) between the window centres, run means of RBAR1 over
// equal sample counts, NEFF = n / ((n - 1) r + 1) and the chronology
// mean + (x - mean) sqrt(RBAR NEFF). On two real files the fast runbar is
// also held window by window against R's cor() in double precision, which
// its double-precision sums follow; the single-precision sums of the
// pair-by-pair rrbar are no reference there, since near a correlation of 0
// they can fall on the other side of it.
#include "stats/runbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/support/rwl.h"

namespace {

// A data set of `ns` series over `nyr` calendar rows from year `ify`, with
// the runbar outputs; every cell starts missing.
struct Case {
  int ns, nyr, ify;
  std::vector<float> x, chron, win, year;
  std::vector<int> yt;
  Case(int ns_, int nyr_, int ify_)
      : ns(ns_), nyr(nyr_), ify(ify_), x(static_cast<std::size_t>(nyr_) * ns_, -999.0f), chron(nyr_ * 3, 0.0f),
        win(nyr_ * 7, 0.0f), year(nyr_ * 5, 0.0f), yt((ns_ + 1) * 3, 0) {
    Y()(ns + 1, 1) = ify;
    Y()(ns + 1, 2) = ify + nyr - 1;
    Y()(ns + 1, 3) = nyr;
  }
  Mat<float> X() { return {x.data(), nyr, ns}; }
  Mat<int> Y() { return {yt.data(), ns + 1, 3}; }
  Mat<float> C() { return {chron.data(), nyr, 3}; }
  Mat<float> Win() { return {win.data(), nyr, 7}; }
  Mat<float> Yr() { return {year.data(), nyr, 5}; }
  // Series j holds v from year `first` on.
  void series(int j, int first, const std::vector<float>& v) {
    Y()(j, 1) = first;
    Y()(j, 2) = first + static_cast<int>(v.size()) - 1;
    Y()(j, 3) = static_cast<int>(v.size());
    for (std::size_t t = 0; t < v.size(); ++t) X()(first - ify + 1 + static_cast<int>(t), j) = v[t];
  }
  // Sample counts from the present cells, as the engine sets them.
  void counts() {
    for (int i = 1; i <= nyr; ++i) {
      int n = 0;
      for (int j = 1; j <= ns; ++j) n += X()(i, j) != -999.0f;
      Yr()(i, 1) = static_cast<float>(n);
    }
  }
  // Runs runbar with the console and the table captured.
  int run(int& window, int& overlap, int quiet, std::string& console, std::string& table) {
    std::istringstream in;
    std::ostringstream out;
    console_bind(in, out);
    std::FILE* f = std::tmpfile();
    int windows = -1;
    runbar(X(), C(), Y(), ns, Win(), Yr(), windows, window, overlap, f, quiet);
    console_flush();
    console = out.str();
    std::rewind(f);
    table.clear();
    for (int c; (c = std::fgetc(f)) != EOF;) table += static_cast<char>(c);
    std::fclose(f);
    return windows;
  }
  int run(int window) {
    std::string console, table;
    int overlap = window - 1;
    return run(window, overlap, 1, console, table);
  }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Five series over 1001-1012, two of them shorter, one running against
// the others (its correlations are negative and left out).
Case five_series() {
  Case c(5, 12, 1001);
  c.series(1, 1001, {1.20f, 0.90f, 1.30f, 0.60f, 1.10f, 1.50f, 0.80f, 1.00f, 1.30f, 0.70f, 1.20f, 0.90f});
  c.series(2, 1001, {1.10f, 0.95f, 1.25f, 0.70f, 1.00f, 1.40f, 0.85f, 1.05f, 1.20f, 0.75f, 1.10f, 1.00f});
  c.series(3, 1001, {1.30f, 0.80f, 1.20f, 0.65f, 1.15f, 1.45f, 0.90f, 0.95f, 1.25f, 0.80f});
  c.series(4, 1003, {1.35f, 0.55f, 1.05f, 1.60f, 0.75f, 1.10f, 1.35f, 0.65f, 1.25f, 0.85f});
  c.series(5, 1001, {0.90f, 1.20f, 0.80f, 1.30f, 1.00f, 0.70f, 1.10f, 1.00f, 0.80f, 1.20f, 0.90f, 1.10f});
  const float chron[] = {1.10f, 0.95f, 1.15f, 0.80f, 1.05f, 1.30f, 0.90f, 1.00f, 1.20f, 0.85f, 1.10f, 0.95f};
  for (int i = 1; i <= 12; ++i) c.C()(i, 1) = chron[i - 1];
  c.counts();
  return c;
}

// The computed windows of a run with a window of 5 are exactly `expect`:
// centre year, correlations, RBAR, sd, se, EPS, N.
void expect_windows(Case& c, const std::vector<std::array<double, 7>>& expect, const std::string& what) {
  ASSERT_EQ(c.run(5), static_cast<int>(expect.size())) << what;
  for (int m = 1; m <= static_cast<int>(expect.size()); ++m)
    for (int k = 1; k <= 7; ++k)
      EXPECT_NEAR(c.Win()(m, k), expect[m - 1][k - 1], 2e-6) << what << " window " << m << " col " << k;
}

// The windows of the five series (R, see the header).
const std::vector<std::array<double, 7>> FIVE_WINDOWS = {
    {1003, 3, 0.925878504, 0.060898629, 0.035159840, 0.982894365, 4.6},
    {1004, 3, 0.968445608, 0.025158030, 0.014524995, 0.993257743, 4.8},
    {1005, 6, 0.984343295, 0.013865196, 0.005660443, 0.996828940, 5.0},
    {1006, 6, 0.975743730, 0.020923723, 0.008542074, 0.995052744, 5.0},
    {1007, 6, 0.960740836, 0.033058934, 0.013496253, 0.991893566, 5.0},
    {1008, 6, 0.983628485, 0.014329801, 0.005850117, 0.996682244, 5.0},
    {1009, 3, 0.987396995, 0.006570360, 0.003793399, 0.997347913, 4.8},
    {1010, 3, 0.961860588, 0.020242440, 0.011686978, 0.991453733, 4.6},
};

TEST(Runbar, WindowTableMatchesR) {
  Case c = five_series();
  expect_windows(c, FIVE_WINDOWS, "");
}

TEST(Rrbar, OneWindowPairByPairMatchesR) {
  Case c = five_series();
  std::vector<float> list(10);
  for (const auto& w : FIVE_WINDOWS) {
    const int centre = static_cast<int>(w[0]);
    int n;
    float rbar, sd, se;
    rrbar(c.X(), {list.data(), 10}, c.Y(), 5, centre - 2, centre + 2, n, rbar, sd, se, 5);
    EXPECT_EQ(n, w[1]) << centre;
    EXPECT_NEAR(rbar, w[2], 2e-6) << centre;
    EXPECT_NEAR(sd, w[3], 2e-6) << centre;
    EXPECT_NEAR(se, w[4], 2e-6) << centre;
  }
}

TEST(Runbar, AValueThatIsNotFiniteChangesOnlyTheWindowsHoldingIt) {
  // Series 1 of year 1006 not a number (or infinite): the windows centred
  // on 1004 to 1008 correlate the other series only (R: the same pairs
  // without series 1 there; 1004 keeps two positive correlations and is
  // skipped), every other window is as before. The cell still counts in N.
  const std::vector<std::array<double, 7>> expect = {
      FIVE_WINDOWS[0],
      {1005, 3, 0.977879161, 0.017983177, 0.010382592, 0.995496129, 5.0},
      {1006, 3, 0.965458075, 0.027793278, 0.016046456, 0.992895287, 5.0},
      {1007, 3, 0.944476566, 0.043802035, 0.025289117, 0.988379129, 5.0},
      {1008, 3, 0.976410936, 0.018513328, 0.010688675, 0.995191444, 5.0},
      FIVE_WINDOWS[6],
      FIVE_WINDOWS[7],
  };
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Case c = five_series();
    c.X()(6, 1) = bad;
    expect_windows(c, expect, std::to_string(bad));
  }
}

TEST(Runbar, YearColumnsAndAdjustedChronologyMatchR) {
  // n, RBAR1, NEFF1, RBAR2, NEFF2, adjusted with RBAR1, with RBAR2 (R).
  const double expect[12][7] = {
      {4, 0.925878504, 1.058863405, 0.925878504, 1.058863405, 1.099301642, 1.099301642},
      {4, 0.925878504, 1.058863405, 0.925878504, 1.058863405, 0.950780518, 0.950780518},
      {5, 0.925878504, 1.063034996, 0.968504755, 1.025847453, 1.149044128, 1.149608963},
      {5, 0.968445608, 1.025897251, 0.968504755, 1.025847453, 0.800743053, 0.800741622},
      {5, 0.984343295, 1.012684239, 0.968504755, 1.025847453, 1.049966942, 1.049932580},
      {5, 0.975743730, 1.019789022, 0.968504755, 1.025847453, 1.299329228, 1.299123538},
      {5, 0.960740836, 1.032425737, 0.968504755, 1.025847453, 0.900524606, 0.900418005},
      {5, 0.983628485, 1.013271025, 0.968504755, 1.025847453, 1.000048424, 1.000094388},
      {5, 0.987396995, 1.010185094, 0.968504755, 1.025847453, 1.199782367, 1.199447155},
      {5, 0.961860588, 1.031471781, 0.968504755, 1.025847453, 0.850706229, 0.850579813},
      {4, 0.961860588, 1.029446874, 0.961860588, 1.029446874, 1.099651506, 1.099651506},
      {4, 0.961860588, 1.029446874, 0.961860588, 1.029446874, 0.950389493, 0.950389493},
  };
  Case c = five_series();
  c.run(5);
  for (int i = 1; i <= 12; ++i) {
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(c.Yr()(i, k), expect[i - 1][k - 1], 2e-6) << "row " << i << " col " << k;
    EXPECT_NEAR(c.C()(i, 2), expect[i - 1][5], 2e-6) << "row " << i;
    EXPECT_NEAR(c.C()(i, 3), expect[i - 1][6], 2e-6) << "row " << i;
  }
}

TEST(Runbar, TableLayout) {
  Case c = five_series();
  std::string console, table;
  int window = 5, overlap = 4;
  c.run(window, overlap, 1, console, table);
  EXPECT_EQ(console, "");  // quiet
  const std::vector<std::string> lines = lines_of(table);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], " YEAR     NC   RBAR1    EPS1   NEFF1   RBAR2    EPS2   NEFF2");
  EXPECT_EQ(table.back(), '\n');
  // Year 1003 (R): EPS1 0.984241251, EPS2 0.993538137.
  const std::string& l = lines[3];
  ASSERT_EQ(l.size(), 60u);
  EXPECT_EQ(l.substr(0, 5), " 1003");
  EXPECT_EQ(l.substr(5, 7), "      5");
  EXPECT_EQ(l.substr(12, 8), "   0.926");
  EXPECT_EQ(l.substr(20, 8), "   0.984");
  EXPECT_EQ(l.substr(28, 8), "   1.063");
  EXPECT_EQ(l.substr(36, 8), "   0.969");
  EXPECT_EQ(l.substr(44, 8), "   0.994");
  EXPECT_EQ(l.substr(52, 8), "   1.026");
  EXPECT_EQ(lines[12].substr(0, 12), " 1012      4");
}

TEST(Runbar, EvenWidthIsRaisedAndTheSummaryShowsIt) {
  Case c(3, 60, 1);
  std::string console, table;
  int window = 50, overlap = 49;
  const int windows = c.run(window, overlap, 0, console, table);
  EXPECT_EQ(window, 51);
  EXPECT_EQ(overlap, 50);
  EXPECT_EQ(windows, 0);  // no series at all
  // Each number ends in column 41.
  EXPECT_EQ(console,
            "\n"
            " Running RBAR window length:           51\n"
            " Running RBAR window overlap:          50\n"
            " Running RBAR segments calculated:      0\n");
  for (const std::string& l : lines_of(console))
    if (!l.empty()) { EXPECT_EQ(l.size(), 41u) << l; }
}

// Three series whose middle windows hold a negative correlation (so only
// one or two positive ones): those windows have no RBAR, and the years
// between the computed centres 1004 and 1009 are interpolated (R: the
// windows centred on 1003, 1004 and 1009 give 0.602805873, 0.435884680
// and 0.367338107).
TEST(Runbar, WindowsWithoutThreePositiveCorrelationsAreSkipped) {
  Case c(3, 11, 1001);
  c.series(1, 1001, {1.0f, 1.4f, 0.8f, 1.2f, 0.7f, 1.3f, 0.9f, 1.1f, 0.6f, 1.5f, 1.0f});
  c.series(2, 1001, {1.1f, 1.3f, 0.9f, 1.3f, 0.8f, 1.2f, 1.0f, 1.0f, 0.7f, 1.4f, 0.9f});
  c.series(3, 1001, {0.9f, 1.5f, 0.7f, 1.1f, 1.3f, 0.7f, 1.1f, 0.9f, 1.4f, 1.4f, 1.1f});
  for (int i = 1; i <= 11; ++i) c.C()(i, 1) = 1.0f;
  c.counts();
  ASSERT_EQ(c.run(5), 3);
  EXPECT_EQ(c.Win()(1, 1), 1003.0f);
  EXPECT_EQ(c.Win()(2, 1), 1004.0f);
  EXPECT_EQ(c.Win()(3, 1), 1009.0f);
  const double r3 = 0.602805873, r4 = 0.435884680, r9 = 0.367338107;
  const double expect[11] = {r3, r3, r3, r4, r4 + (r9 - r4) / 5, r4 + 2 * (r9 - r4) / 5, r4 + 3 * (r9 - r4) / 5,
                             r4 + 4 * (r9 - r4) / 5, r9, r9, r9};
  for (int i = 1; i <= 11; ++i) EXPECT_NEAR(c.Yr()(i, 2), expect[i - 1], 2e-6) << "row " << i;
  // A constant chronology stays as it is.
  for (int i = 1; i <= 11; ++i) EXPECT_FLOAT_EQ(c.C()(i, 2), 1.0f);
}

// Runs of equal sample counts share the mean RBAR1 as RBAR2; a year whose
// count differs from both neighbours keeps its own; one series gives
// NEFF 1 and EPS = RBAR.
TEST(Runbar, ConstantSampleRunsAndASingleSeriesYear) {
  Case c(3, 11, 1001);
  c.series(1, 1001, {1.0f, 1.4f, 0.8f, 1.2f, 0.7f, 1.3f, 0.9f, 1.1f, 0.6f, 1.5f, 1.0f});
  c.series(2, 1001, {1.1f, 1.3f, 0.9f, 1.3f, 0.8f, 1.2f, 1.0f, 1.0f, 0.7f, 1.4f, 0.9f});
  c.series(3, 1001, {0.9f, 1.5f, 0.7f, 1.1f, 1.3f, 0.7f, 1.1f, 0.9f, 1.4f, 1.4f, 1.1f});
  const int count[11] = {3, 3, 3, 3, 3, 1, 2, 2, 2, 2, 2};
  for (int i = 1; i <= 11; ++i) c.Yr()(i, 1) = static_cast<float>(count[i - 1]);
  std::string console, table;
  int window = 5, overlap = 4;
  c.run(window, overlap, 1, console, table);
  double first = 0.0, last = 0.0;
  for (int i = 1; i <= 5; ++i) first += c.Yr()(i, 2) / 5.0;
  for (int i = 7; i <= 11; ++i) last += c.Yr()(i, 2) / 5.0;
  for (int i = 1; i <= 11; ++i) {
    const double want = i <= 5 ? first : i == 6 ? c.Yr()(6, 2) : last;
    EXPECT_NEAR(c.Yr()(i, 4), want, 1e-6) << "row " << i;
  }
  EXPECT_FLOAT_EQ(c.Yr()(6, 3), 1.0f);
  EXPECT_FLOAT_EQ(c.Yr()(6, 5), 1.0f);
  const std::string l = lines_of(table)[6];
  EXPECT_EQ(l.substr(0, 12), " 1006      1");
  EXPECT_EQ(l.substr(20, 8), l.substr(12, 8));  // EPS1 = RBAR1
  EXPECT_EQ(l.substr(28, 8), "   1.000");
}

// With only two series no window has three correlations: markers in the
// year columns, the chronology unadjusted, and a table without NaN.
TEST(Runbar, TwoSeriesGiveNoWindows) {
  Case c(2, 8, 1901);
  c.series(1, 1901, {1.0f, 1.2f, 0.8f, 1.1f, 0.9f, 1.3f, 0.7f, 1.0f});
  c.series(2, 1901, {1.1f, 1.3f, 0.7f, 1.0f, 0.9f, 1.2f, 0.8f, 1.1f});
  for (int i = 1; i <= 8; ++i) c.C()(i, 1) = 0.5f + 0.1f * i;
  c.counts();
  std::string console, table;
  int window = 5, overlap = 4;
  EXPECT_EQ(c.run(window, overlap, 1, console, table), 0);
  for (int i = 1; i <= 8; ++i) {
    for (int k = 2; k <= 5; ++k) EXPECT_FLOAT_EQ(c.Yr()(i, k), RBAR_NONE);
    EXPECT_FLOAT_EQ(c.C()(i, 2), c.C()(i, 1));
    EXPECT_FLOAT_EQ(c.C()(i, 3), c.C()(i, 1));
  }
  const std::vector<std::string> lines = lines_of(table);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1], " 1901      2 -99.900 -99.900 -99.900 -99.900 -99.900 -99.900");
}

// A span shorter than the window: no window, the same markers.
TEST(Runbar, SpanShorterThanTheWindow) {
  Case c(4, 6, 1);
  for (int j = 1; j <= 4; ++j) c.series(j, 1, {1.0f, 1.1f * j, 0.9f, 1.2f, 0.8f, 1.0f});
  c.counts();
  EXPECT_EQ(c.run(7), 0);
  EXPECT_FLOAT_EQ(c.Yr()(3, 2), RBAR_NONE);
}

TEST(Pearsn, CorrelationAndLine) {
  // y = 2 + 3 x exactly: r = 1; and a vector without spread: r undefined.
  std::vector<float> x{1, 2, 3, 4, 5}, y{5, 8, 11, 14, 17}, k{2, 2, 2, 2, 2};
  float r, a, b;
  pearsn({x.data(), 5}, {y.data(), 5}, 5, r, a, b);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  EXPECT_NEAR(b, 3.0f, 1e-5f);
  EXPECT_NEAR(a, 2.0f, 1e-5f);
  // R: cor(c(1,2,3,4,5), c(2,1,4,3,5)) = 0.8; slope 0.8, intercept 0.6.
  std::vector<float> z{2, 1, 4, 3, 5};
  pearsn({x.data(), 5}, {z.data(), 5}, 5, r, a, b);
  EXPECT_NEAR(r, 0.8f, 1e-6f);
  EXPECT_NEAR(b, 0.8f, 1e-6f);
  EXPECT_NEAR(a, 0.6f, 1e-5f);
  pearsn({x.data(), 5}, {k.data(), 5}, 5, r, a, b);
  EXPECT_FALSE(r > 0.0f);
  EXPECT_TRUE(std::isnan(r));
}

// A real decadal ring-width file as runbar's index matrix (the measurements
// themselves, calendar rows).
Case from_rwl(const std::string& name) {
  const std::vector<RwlSeries> series = read_rwl(std::string(ORVALO_TESTDATA) + "/" + name);
  int first = 1 << 30, last = -(1 << 30);
  for (const RwlSeries& s : series) {
    first = std::min(first, s.firstyear);
    last = std::max(last, s.firstyear + static_cast<int>(s.values.size()) - 1);
  }
  Case c(static_cast<int>(series.size()), last - first + 1, first);
  for (std::size_t j = 0; j < series.size(); ++j) c.series(static_cast<int>(j) + 1, series[j].firstyear, series[j].values);
  c.counts();
  return c;
}

// R over all windows of 51 years: their number, the sums of their counts,
// RBARs, sds and ses, and some of them in full (number, centre, count,
// RBAR, sd, se): every 97th, the last, and in ca533 the three whose
// smallest |r| is below 1e-5.
struct RealFile {
  const char* name;
  int windows;
  double count, rbar, sd, se;
  std::vector<std::array<double, 6>> some;
};

const RealFile REAL_FILES[] = {
    {"ca533.rwl", 1218, 232091, 576.498523279, 219.046473159, 43.994365206,
     {{1, 735, 3, 0.412982347, 0.215705052, 0.124537370},     {98, 838, 3, 0.534982877, 0.095046724, 0.054875252},
      {195, 935, 3, 0.426775454, 0.307774406, 0.177693636},   {292, 1032, 25, 0.320582877, 0.198691558, 0.039738312},
      {347, 1087, 40, 0.288189422, 0.176888055, 0.027968457}, {389, 1129, 55, 0.541168843, 0.152146123, 0.020515379},
      {486, 1226, 102, 0.471300842, 0.187249956, 0.018540508}, {583, 1323, 165, 0.512643118, 0.223789671, 0.017422002},
      {585, 1325, 164, 0.529655467, 0.220992427, 0.017256609}, {680, 1420, 203, 0.423856383, 0.180139076, 0.012643285},
      {777, 1517, 297, 0.580427435, 0.165450782, 0.009600428}, {874, 1614, 318, 0.437423396, 0.170581701, 0.009565747},
      {969, 1709, 397, 0.496511416, 0.175807958, 0.008823548}, {971, 1711, 399, 0.484580643, 0.178784304, 0.008950410},
      {1068, 1808, 405, 0.372682256, 0.184648246, 0.009175245}, {1165, 1905, 420, 0.438020301, 0.182761205, 0.008917834},
      {1218, 1958, 209, 0.468329620, 0.167878302, 0.011612385}}},
    {"co021.rwl", 710, 247855, 546.161175929, 79.540912010, 7.727576925,
     {{1, 1229, 3, 0.691435521, 0.131895211, 0.076149736},   {98, 1326, 91, 0.744368984, 0.187456001, 0.019650728},
      {195, 1423, 153, 0.812342782, 0.071602892, 0.005788751}, {292, 1520, 378, 0.765064242, 0.108060462, 0.005558030},
      {389, 1617, 496, 0.785658111, 0.119511726, 0.005366235}, {486, 1714, 528, 0.752950591, 0.098386552, 0.004281725},
      {583, 1811, 528, 0.747173297, 0.114487508, 0.004982429}, {680, 1908, 528, 0.849604969, 0.057372206, 0.002496805},
      {710, 1938, 406, 0.824452773, 0.081693501, 0.004054380}}},
};

class RunbarRealFiles : public ::testing::TestWithParam<RealFile> {};

TEST_P(RunbarRealFiles, EveryWindowAgreesWithR) {
  const RealFile& f = GetParam();
  Case c = from_rwl(f.name);
  ASSERT_EQ(c.run(51), f.windows);
  double sums[4] = {0, 0, 0, 0};
  for (int m = 1; m <= f.windows; ++m)
    for (int k = 0; k < 4; ++k) sums[k] += c.Win()(m, k + 2);
  EXPECT_EQ(sums[0], f.count);
  EXPECT_NEAR(sums[1], f.rbar, 1e-5);
  EXPECT_NEAR(sums[2], f.sd, 1e-5);
  EXPECT_NEAR(sums[3], f.se, 1e-5);
  for (const auto& w : f.some) {
    const int m = static_cast<int>(w[0]);
    EXPECT_EQ(c.Win()(m, 1), w[1]) << "window " << m;
    EXPECT_EQ(c.Win()(m, 2), w[2]) << "window " << m;
    for (int k = 3; k <= 5; ++k) EXPECT_NEAR(c.Win()(m, k), w[k], 1e-6) << "window " << m << " col " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RunbarRealFiles, ::testing::ValuesIn(REAL_FILES),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 5); });

// Everything runbar writes, with the AVX2 tiles or the plain ones.
struct Outputs {
  int windows;
  std::vector<float> chron, win, year;
  std::string table;
};
Outputs run_tiles(Case c, int window, int overlap, bool vector) {
  runbar_vector_tiles(vector);
  std::string console, table;
  const int windows = c.run(window, overlap, 1, console, table);
  runbar_vector_tiles(true);
  return {windows, c.chron, c.win, c.year, table};
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Windows of several widths and steps, narrower and wider than the rows a
// tile slides over at once, with NaN-free and NaN-holding data.
TEST(Runbar, AvxAndPlainTilesGiveTheSameBits) {
  if (!runbar_vector_tiles(true)) GTEST_SKIP() << "the processor has no AVX2 and FMA";
  struct Windows {
    const char* file;  // nullptr: the five series
    int window, overlap;
  };
  const Windows table[] = {{nullptr, 5, 4}, {"ca533.rwl", 5, 4},  {"ca533.rwl", 51, 50},
                           {"ca533.rwl", 301, 300}, {"co021.rwl", 21, 20}, {"co021.rwl", 51, 40}};
  for (const Windows& w : table) {
    Case c = w.file ? from_rwl(w.file) : five_series();
    if (!w.file) c.X()(6, 1) = std::numeric_limits<float>::quiet_NaN();
    const Outputs avx = run_tiles(c, w.window, w.overlap, true), plain = run_tiles(c, w.window, w.overlap, false);
    const std::string what = std::string(w.file ? w.file : "five series") + " window " + std::to_string(w.window) +
                             " overlap " + std::to_string(w.overlap);
    ASSERT_GT(avx.windows, 0) << what;
    EXPECT_EQ(avx.windows, plain.windows) << what;
    EXPECT_TRUE(same_bits(avx.win, plain.win)) << what;
    EXPECT_TRUE(same_bits(avx.year, plain.year)) << what;
    EXPECT_TRUE(same_bits(avx.chron, plain.chron)) << what;
    EXPECT_EQ(avx.table, plain.table) << what;
  }
}

}  // namespace
