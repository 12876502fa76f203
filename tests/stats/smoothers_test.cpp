// Lowess, running medians and their heapsort. Reference values come from
// R: lowess(1:n, y, f, iter = 2, delta = 0) is this lowess (one plain
// pass and two robustness passes, every point fitted; R's default of three
// robustness iterations with interpolation between points is not what the
// program does; like R it stops weighting once the fit is exact up to
// rounding), and runmed(x, k, endrule = "constant") is one pass of
// msmoo, repeated in R until it stops changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "stats/lowess.h"
#include "stats/msmoor.h"
#include "stats/sort.h"
#include "tests/stats/views.h"

namespace {

// ---- lowess ----

struct LowessCase {
  const char* name;
  float f;
  std::vector<float> y, expected;
};

const std::vector<float> WITH_OUTLIER = {2.1f,  2.9f,  3.2f,  4.8f,  5.1f,  5.9f,  7.2f,  7.8f,  9.1f,  30.0f,
                                         10.8f, 12.1f, 12.9f, 14.2f, 14.8f, 16.1f, 17.0f, 18.2f, 18.9f, 20.1f};
const std::vector<float> WAVY = {3.1f, 1.2f, 4.4f, 1.5f, 5.9f, 2.6f, 5.3f, 5.8f, 9.7f, 9.3f, 2.3f, 8.4f, 6.2f, 6.4f, 3.3f};

std::vector<float> spike(int n, float level, int at, float value) {
  std::vector<float> y(n, level);
  y[at - 1] = value;
  return y;
}

const LowessCase LOWESS_CASES[] = {
    {"an outlier gets no weight in the robust passes", 0.5f, WITH_OUTLIER,
     {2.01776089f, 2.82080962f, 3.62840292f, 4.43934760f, 5.25812214f, 6.13797774f, 7.04945010f,
      7.99993879f, 8.98786744f, 9.99070042f, 10.99693180f, 12.00111274f, 12.99966694f, 14.00698373f,
      15.02393477f, 16.02976070f, 17.03485690f, 18.04294016f, 19.05196164f, 20.06000403f}},
    {"two thirds of the points in each fit", 2.0f / 3.0f, WAVY,
     {2.23500151f, 2.63732888f, 3.04965472f, 3.47927784f, 3.93660548f, 4.72798514f, 5.58397412f, 6.26401266f,
      6.70764828f, 7.03437629f, 7.11961320f, 6.57897044f, 5.99378112f, 5.38326244f, 4.73987024f}},
    // q = int(1.5) = 1 is raised to 2: the farther neighbour has weight 0
    {"f = 0.1 of 15 points keeps the data", 0.1f, WAVY, WAVY},
    {"a straight line is returned: rounding residuals start no weighting", 0.3f, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
    {"one point is returned", 0.5f, {4.25f}, {4.25f}},
    // more than half of the points fitted exactly in single precision: no
    // robustness passes, which would weight rounding residues
    {"a constant series with one spike", 0.5f, spike(20, 1.0f, 10, 10.0f),
     {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.18068627f, 1.74922777f, 2.27495021f, 2.51775159f, 2.55476831f,
      2.51775159f, 2.27495021f, 1.74922777f, 1.18068627f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {"a constant series with one spike near its start", 0.3f, spike(31, 2.5f, 7, 4.0f),
     {2.40277497f, 2.46125316f, 2.53315867f, 2.61833577f, 2.71684986f, 2.80875692f, 2.82369424f, 2.80875692f,
      2.71684986f, 2.56254610f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f,
      2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f}},
    // a fraction above 1 takes every point, as f = 1 does (R: f = 1)
    {"a fraction above 1 is the whole series", 1e30f, WAVY,
     {2.01939986f, 2.56219711f, 3.10510067f, 3.64463012f, 4.17504002f, 4.69381349f, 5.19969068f, 5.71119850f,
      5.84945157f, 5.92716844f, 5.99324886f, 6.03691635f, 6.05695822f, 6.04930965f, 6.00966754f}},
};

TEST(LowessTest, MatchesR) {
  for (const LowessCase& c : LOWESS_CASES) {
    std::vector<float> y = c.y, g(y.size(), -1.0f);
    lowess(view(y), view(y), view(g), static_cast<int>(y.size()), c.f);
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(g[i], c.expected[i], 2e-5f * std::max(1.0f, c.expected[i])) << c.name << ", point " << i + 1;
    EXPECT_EQ(y, c.y) << c.name << ": y is not changed";
  }
}

TEST(LowessTest, MoreValuesThanItsWorkArraysEndTheRun) {
  std::vector<float> y(LOWESS_MAXN + 1, 1.0f), g(LOWESS_MAXN + 1);
  EXPECT_EXIT(
      {
        console_to_stderr();
        lowess(view(y), view(y), view(g), LOWESS_MAXN + 1, 0.5f);
      },
      testing::ExitedWithCode(1), "lowess: more than 6000 values to smooth");
}

// The local fit by hand: x = 1..5 at x0 = 2 over L..R = 1..4, h = 2;
// tricube weights (1 - (d/2)^3)^3 are 0.669921875, 1, 0.669921875 and 0
// for point 4 (d = h); on a line the weighted fit is exact.
TEST(LowessTest, LocalFitByHand) {
  std::vector<float> x = {1, 2, 3, 4, 5}, y = {3, 5, 7, 9, 11}, w(5, -1.0f), rw(5, 1.0f);
  float ys = 0.0f;
  int ok = -1;
  lowest(view(x), view(y), 5, 2.0f, ys, 1, 4, view(w), 0, view(rw), ok);
  EXPECT_EQ(ok, 1);
  EXPECT_NEAR(ys, 5.0f, 1e-6);
  EXPECT_EQ(w[3], 0.0f) << "the scan stops at point 4, beyond x0 at distance h";
  EXPECT_EQ(w[4], -1.0f) << "point 5 is not reached";
  // robustness weights of 0 everywhere leave no positive weight
  std::vector<float> zero(5, 0.0f);
  lowest(view(x), view(y), 5, 2.0f, ys, 1, 4, view(w), 1, view(zero), ok);
  EXPECT_EQ(ok, 0);
  // a symmetric neighbourhood 1..5 around 3 (h = 2): weights 0.669921875,
  // 1, 0.669921875 on y = 0, 6, 3; the local line passes through the
  // weighted mean
  std::vector<float> yb = {0, 0, 6, 3, 0};
  lowest(view(x), view(yb), 5, 3.0f, ys, 1, 5, view(w), 0, view(rw), ok);
  const double wsum = 1.0 + 2 * 0.669921875;
  EXPECT_NEAR(ys, (6.0 + 0.669921875 * 3.0) / wsum, 1e-5);
}

// ---- running medians ----

struct MedianCase {
  const char* name;
  std::vector<float> x;
  int span;
  int span_after, npass, ierr;
  std::vector<float> y;  // empty: y untouched
};

const std::vector<float> SAWTOOTH = {5, 3, 8, 1, 9, 2, 7, 4, 6, 10, 0, 12, 3};
std::vector<float> alternating(int n) {
  std::vector<float> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<float>(1 + i % 2);
  return v;
}

const MedianCase MEDIAN_CASES[] = {
    {"the documented example converges in pass 3", {1, 9, 2, 8, 3, 7, 4}, 5, 5, 3, 0, {3, 3, 3, 4, 4, 4, 4}},
    {"R, span 5", SAWTOOTH, 5, 5, 3, 0, {5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6}},
    {"R, span 3", SAWTOOTH, 3, 3, 5, 0, {5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 3, 3}},
    {"span 4 smooths with 3", SAWTOOTH, 4, 3, 5, 0, {5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 3, 3}},
    {"a monotone series: only the ends move, once", {1, 2, 4, 7, 11, 16, 22}, 5, 5, 2, 0, {4, 4, 4, 7, 11, 11, 11}},
    {"span 1 copies", {3, 1, 2}, 1, 1, 1, 0, {3, 1, 2}},
    // R: ten runmed passes of k = 3 over 1, 2, 1, 2, ... (24 values)
    {"no convergence in ten passes", alternating(24), 3, 3, 11, 20,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    {"more span than values", {1, 2, 3}, 5, 5, 0, 1, {}},
    {"span 0", {1, 2, 3}, 0, -1, 0, 3, {}},
    {"negative span", {1, 2, 3}, -3, -3, 0, 3, {}},
    {"span above the capacity", std::vector<float>(40, 1.0f), 35, 35, 0, 2, {}},
};

TEST(MsmoorTest, RepeatedRunningMedians) {
  for (const MedianCase& c : MEDIAN_CASES) {
    CapturedConsole con;
    std::vector<float> x = c.x, y(x.size(), -7.0f), work(std::max(c.span, 1));
    int span = c.span, npass = 0, ierr = -1;
    msmoor(view(x), view(y), view(work), static_cast<int>(x.size()), span, npass, ierr, 30);
    EXPECT_EQ(span, c.span_after) << c.name;
    EXPECT_EQ(ierr, c.ierr) << c.name;
    if (c.y.empty()) {
      EXPECT_EQ(y, std::vector<float>(x.size(), -7.0f)) << c.name;
      EXPECT_NE(con.out.str().find("\n input error " + std::to_string(c.ierr) + " in msmoor.\n"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(npass, c.npass) << c.name;
      EXPECT_EQ(y, c.y) << c.name;
    }
    if (c.ierr == 20) {
      EXPECT_EQ(con.out.str(), "\n *** maximum iterations reached in msmoor ***\n");
    }
  }
}

TEST(MsmoorTest, OnePass) {
  CapturedConsole con;
  std::vector<float> x = {1, 9, 2, 8, 3, 7, 4}, y(7), work(5);
  int ierr = -1;
  msmoo(view(x), view(y), view(work), 7, 5, 1, ierr, 6000);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(y, (std::vector<float>{3, 3, 3, 7, 4, 4, 4}));
  // an even span is refused here, not adjusted
  std::vector<float> before = y;
  msmoo(view(x), view(y), view(work), 7, 4, 1, ierr, 6000);
  EXPECT_EQ(ierr, 3);
  EXPECT_EQ(y, before);
  EXPECT_EQ(con.out.str(), "\n input error 3 in msmoo.\n \n");
}

// ---- sort ----

TEST(SortTest, AscendingInPlace) {
  const std::vector<std::vector<float>> cases = {
      {3, 1, 2}, {5, 5, 1, 5, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {-1.5f, 2, -3, 0, 2, 7, -1.5f, 4}, {2, 1}, {4}, {}};
  for (const auto& c : cases) {
    std::vector<float> a = c, want = c;
    std::sort(want.begin(), want.end());
    sort(static_cast<int>(a.size()), view(a));
    EXPECT_EQ(a, want);
  }
}

}  // namespace
