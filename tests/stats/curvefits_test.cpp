// Curve fits. Reference values: closed forms (exact exponential data, the
// least-squares line and mean), R's lm, R's supsmu and the spline system
// solved densely in R (see spline_test.cpp) for the test series y60.
#include "stats/curvefits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/spline.h"
#include "tests/stats/views.h"

namespace {

std::vector<float> exponential(int n, double a, double b, double k) {
  std::vector<float> y(n);
  for (int t = 1; t <= n; ++t) y[t - 1] = static_cast<float>(a * std::exp(-b * t) + k);
  return y;
}

std::vector<float> line(int n, float a, float b) {
  std::vector<float> y(n);
  for (int t = 1; t <= n; ++t) y[t - 1] = a + b * t;
  return y;
}

// Twelve values and R's lm(y ~ t): intercept 3.2106060606, slope -0.1888111888.
const std::vector<float> twelve{3.1f, 2.7f, 2.9f, 2.2f, 2.4f, 2.0f, 1.7f, 1.9f, 1.5f, 1.2f, 1.3f, 0.9f};

TEST(CurveTest, RecoversAnExactNegativeExponential) {
  std::vector<float> y = exponential(100, 2.0, 0.03, 0.5), c(110), params(7, 0.0f);
  curve(110, 100, view(y), view(c), view(params));
  EXPECT_NEAR(params[0], 2.0f, 2e-3);
  EXPECT_NEAR(params[1], 0.03f, 2e-5);
  EXPECT_NEAR(params[4], 0.5f, 2e-3);
  EXPECT_GE(params[5], 1.0f);
  EXPECT_LE(params[5], 34.0f);
  double sum = 0.0;
  for (float v : y) sum += v;
  EXPECT_NEAR(params[6], sum, 1e-3);
  for (int t = 1; t <= 110; ++t) EXPECT_NEAR(c[t - 1], 2.0 * std::exp(-0.03 * t) + 0.5, 1e-3) << t;
}

// The search itself on data that no exponential fits exactly: iterations,
// rate, amplitude, asymptote and curve as an R transcription of the search
// gives them (e(t) rounded to single precision, as the curve vector holds
// it; y the single-precision data).
TEST(CurveTest, SearchMatchesAnIndependentTranscription) {
  struct Case {
    int n, nout;
    double a, b, k, iter;
    std::vector<int> at;
    std::vector<double> c;
  } cases[] = {
      {80, 90, 1.5065807884, 0.0407636491, 0.6063914031, 22, {1, 40, 80, 90},
       {2.05279335, 0.90141402, 0.66416351, 0.64482260}},
      {40, 40, 1.9906351780, 0.1090276307, 0.2975917890, 24, {}, {}},
  };
  for (const Case& cs : cases) {
    std::vector<float> y(cs.n), c(cs.nout), params(7, 0.0f);
    for (int t = 1; t <= cs.n; ++t)
      y[t - 1] = static_cast<float>(cs.n == 80 ? 1.5 * std::exp(-0.04 * t) + 0.6 + 0.05 * std::sin(t * 1.3) +
                                                     0.03 * (((t * 17) % 7) - 3) / 3.0
                                               : 2.0 * std::exp(-0.11 * t) + 0.3 + 0.04 * std::cos(t * 2.1));
    curve(cs.nout, cs.n, view(y), view(c), view(params));
    EXPECT_EQ(params[5], cs.iter) << cs.n;
    EXPECT_NEAR(params[1], cs.b, 1e-8) << cs.n;
    EXPECT_NEAR(params[0], cs.a, 2e-6) << cs.n;
    EXPECT_NEAR(params[4], cs.k, 2e-6) << cs.n;
    for (std::size_t i = 0; i < cs.at.size(); ++i) EXPECT_NEAR(c[cs.at[i] - 1], cs.c[i], 2e-6) << cs.at[i];
  }
}

TEST(CurveTest, TooFewValuesFail) {
  CapturedConsole console;
  std::vector<float> y = exponential(19, 2.0, 0.03, 0.5), c(19, 5.0f), params(7, 3.0f);
  curve(19, 19, view(y), view(c), view(params));
  EXPECT_EQ(console.out.str(), ">> sbr curve:  only 19 values, no exponential curve fit\n");
  EXPECT_EQ(params[1], -999.0f);
  EXPECT_EQ(c[0], -999.0f);
  EXPECT_EQ(params[0], 3.0f);
}

TEST(TrendTest, LeastSquaresLineAndMean) {
  std::vector<float> y = twelve, c(15);
  float slope, intercept;
  trend(15, 12, view(y), view(c), slope, intercept);
  EXPECT_NEAR(slope, -0.1888111888f, 1e-6);
  EXPECT_NEAR(intercept, 3.2106060606f, 1e-6);
  for (int t = 1; t <= 15; ++t) EXPECT_NEAR(c[t - 1], 3.2106060606 - 0.1888111888 * t, 2e-6) << t;
  std::vector<float> one{4.0f}, c1(3);
  trend(3, 1, view(one), view(c1), slope, intercept);  // one value: a flat line
  EXPECT_EQ(slope, 0.0f);
  EXPECT_EQ(c1, (std::vector<float>{4, 4, 4}));
  std::vector<float> m(14);
  xmean(view(y), view(m), 14, 12);
  for (float v : m) EXPECT_NEAR(v, 1.9833333f, 1e-6);
  float mean;
  xmean2(view(y), 6, mean);
  EXPECT_NEAR(mean, 15.3f / 6.0f, 1e-6);
}

// The curve expected from a code: its values and the code written back.
struct CodeCase {
  const char* what;
  std::vector<float> y;
  int code, written;
  std::vector<float> expected;  // over 1..n
  float tol;
};

std::vector<float> constant(int n, float v) { return std::vector<float>(n, v); }

// A line with a wiggle, and its least-squares line.
std::vector<float> wiggly(int n) {
  std::vector<float> y(n);
  for (int t = 1; t <= n; ++t) y[t - 1] = 1.0f + 0.002f * t + 0.3f * std::sin(t / 9.0f);
  return y;
}
std::vector<float> fitted_line(const std::vector<float>& y) {
  const std::vector<double> line = least_squares_line(y);
  return std::vector<float>(line.begin(), line.end());
}

TEST(CurvefitsTest, CodesAndTheirFallBacks) {
  const float mean_rising19 = 1.0f + 0.01f * 10.0f;  // mean of 1 + 0.01 t, t = 1..19
  const CodeCase cases[] = {
      {"1: exponential", exponential(100, 2.0, 0.03, 0.5), 1, 1, exponential(100, 2.0, 0.03, 0.5), 1e-3f},
      {"1: 19 rings, the line", line(19, 1.0f, -0.01f), 1, 3, line(19, 1.0f, -0.01f), 1e-5f},
      {"1: a <= 0 sets b = 0, the line", exponential(60, -2.0, 0.05, 3.0), 1, 3, {}, 0.0f},
      {"2: exponential", exponential(100, 2.0, 0.03, 0.5), 2, 2, exponential(100, 2.0, 0.03, 0.5), 1e-3f},
      {"2: 19 rising rings, the mean", line(19, 1.0f, 0.01f), 2, 6, constant(19, mean_rising19), 1e-5f},
      {"2: 19 falling rings, the line", line(19, 1.0f, -0.01f), 2, 4, line(19, 1.0f, -0.01f), 1e-5f},
      {"3: rising line", line(30, 1.0f, 0.02f), 3, 3, line(30, 1.0f, 0.02f), 1e-5f},
      {"4: rising, the mean", line(30, 1.0f, 0.02f), 4, 6, constant(30, 1.0f + 0.02f * 15.5f), 1e-5f},
      {"4: slope 0 keeps the line", constant(30, 2.5f), 4, 4, constant(30, 2.5f), 0.0f},
      {"6: mean", twelve, 6, 6, constant(12, 1.9833333f), 1e-6f},
      {"5: no fit, the mean", twelve, 5, 6, constant(12, 1.9833333f), 1e-6f},
      {"7: no fit, the mean", twelve, 7, 6, constant(12, 1.9833333f), 1e-6f},
      {"9: no fit, the mean", twelve, 9, 6, constant(12, 1.9833333f), 1e-6f},
      {"0: no fit, the mean", twelve, 0, 6, constant(12, 1.9833333f), 1e-6f},
      {"-3: no fit, the mean", twelve, -3, 6, constant(12, 1.9833333f), 1e-6f},
      {"8 of 3 rings: no spline, the mean", {1.0f, 2.0f, 4.5f}, 8, 6, constant(3, 2.5f), 1e-6f},
      {"20 of 2 rings: no spline, the mean", {0.5f, 1.5f}, 20, 6, constant(2, 1.0f), 1e-6f},
      {"-50 of 1 ring: no spline, the mean", {0.7f}, -50, 6, constant(1, 0.7f), 0.0f},
      {"-10 of 5 values: 0 years is 1, the line", line(5, 2.0f, 0.5f), -10, -10, line(5, 2.0f, 0.5f), 1e-5f},
      {"-999999999 of 300 values: more years than an integer, the stiffest spline (the line)", wiggly(300),
       -999999999, -999999999, fitted_line(wiggly(300)), 1e-5f},
  };
  for (const CodeCase& c : cases) {
    CapturedConsole console;  // the exponential's messages
    std::vector<float> y = c.y, curv(y.size(), 99.0f);
    const int n = static_cast<int>(y.size());
    int code = c.code;
    curvefits(view(y), view(curv), n, n, code, 0.0f, 10, 0);
    EXPECT_EQ(code, c.written) << c.what;
    for (int t = 0; t < static_cast<int>(c.expected.size()); ++t)
      EXPECT_NEAR(curv[t], c.expected[t], c.tol) << c.what << " t " << t + 1;
    for (float v : curv) EXPECT_TRUE(std::isfinite(v) && v != 99.0f) << c.what;
  }
}

TEST(CurvefitsTest, CodeTwoFallsBackToTheMeanWhenTheLineRises) {
  // a saturating rise: the exponential has a < 0, b is set to 0, the line
  // rises, so the mean line is used
  std::vector<float> y = exponential(60, -2.0, 0.05, 3.0), c(60);
  int code = 2;
  curvefits(view(y), view(c), 60, 60, code, 0.0f, 10, 0);
  EXPECT_EQ(code, 6);
  double sum = 0.0;
  for (float v : y) sum += v;
  for (float v : c) EXPECT_NEAR(v, sum / 60, 1e-5);
}

// R: the dense spline system with rows 10 + i - 1, solved for -y60 with the
// final 20-step rise of its curve flattened (endflag 1).
const std::vector<float> flattened = {
    -0.4293428f, -0.5936639f, -0.7396147f, -0.8530947f, -0.9261303f, -0.9569249f, -0.9484369f, -0.9066806f,
    -0.8392741f, -0.7543124f, -0.6595599f, -0.5619424f, -0.4672788f, -0.3801837f, -0.3040794f, -0.2412750f,
    -0.1930863f, -0.1599776f, -0.1417109f, -0.1374941f, -0.1461218f, -0.1661031f, -0.1957755f, -0.2334023f,
    -0.2772538f, -0.3256718f, -0.3771173f, -0.4302050f, -0.4837242f, -0.5366483f, -0.5881366f, -0.6375280f,
    -0.6843298f, -0.7282027f, -0.7689436f, -0.8064664f, -0.8407835f, -0.8719863f, -0.9002274f, -0.9257038f,
    -0.9486410f, -0.9692797f, -0.9878641f, -1.0046337f, -1.0198179f, -1.0336318f, -1.0462747f, -1.0579284f,
    -1.0687569f, -1.0789070f, -1.0885081f, -1.0976732f, -1.1065000f, -1.1150715f, -1.1234572f, -1.1317140f,
    -1.1398870f, -1.1480109f, -1.1561104f, -1.1642011f};

TEST(CurvefitsTest, AgeDependentSplineAndItsEnd) {
  // the spline's own end falls: endflag 1 changes nothing (R: age10 of spline_test.cpp ends
  // 0.3853816, 0.3406547)
  std::vector<float> y = y60(), c0(60), c1(60);
  int code = 8;
  curvefits(view(y), view(c0), 60, 60, code, 0.0f, 10, 0);
  curvefits(view(y), view(c1), 60, 60, code, 0.0f, 10, 1);
  EXPECT_EQ(code, 8);
  EXPECT_NEAR(c0[59], 0.3406547f, 2e-6);
  EXPECT_EQ(c0, c1);
  // the curve of -y60 rises over its last 20 steps
  for (float& v : y) v = -v;
  curvefits(view(y), view(c1), 60, 60, code, 0.0f, 10, 1);
  for (int t = 0; t < 60; ++t) EXPECT_NEAR(c1[t], flattened[t], 2e-6) << t + 1;
  // a curve rising at every step is flattened to its first value
  std::vector<float> rising = line(50, 0.0f, 1.0f), c2(50);
  curvefits(view(rising), view(c2), 50, 50, code, 0.0f, 20, 1);
  for (float v : c2) EXPECT_NEAR(v, 1.0f, 1e-4);
}

TEST(CurvefitsTest, FixedAndPercentageSplines) {
  // R: the 20-year spline of y60, first and last values
  std::vector<float> y = y60(), c(60);
  int code = 20;
  curvefits(view(y), view(c), 60, 60, code, 0.0f, 10, 0);
  EXPECT_EQ(code, 20);
  EXPECT_NEAR(c[0], 0.4976592f, 2e-6);
  EXPECT_NEAR(c[59], 0.4037436f, 2e-6);
  // -10 of 85 values: 8 years, which the spline takes as 20 years
  std::vector<float> y85(85), c85(85), s20(85);
  for (int t = 1; t <= 85; ++t) y85[t - 1] = std::sin(t / 7.0f) + 0.01f * t;
  code = -10;
  curvefits(view(y85), view(c85), 85, 85, code, 0.0f, 10, 0);
  EXPECT_EQ(code, -10);
  float p;
  spline(85, view(y85), view(s20), p, 20);
  EXPECT_EQ(c85, s20);
}

// R: supsmu(1:40, c(y60[1:30], rep(f3[30], 10)), span = 0.3)$y, where f3 is
// the span-0.3 smooth of y60[1:30]; and the first values of supsmu(1:60, y60)$y.
const std::vector<float> extended = {
    0.5849928f,  0.6343046f,  0.6836164f,  0.7329282f,  0.7822400f,  0.8315517f,  0.8808635f,  0.8975034f,
    0.8845574f,  0.8935561f,  0.8248717f,  0.7322570f,  0.6704188f,  0.5425532f,  0.4047725f,  0.2628148f,
    0.1225849f,  0.0406879f,  -0.0788803f, -0.1803385f, -0.2086271f, -0.2618877f, -0.2869821f, -0.2318955f,
    -0.2153035f, -0.2056855f, -0.1541487f, -0.1137832f, -0.0364926f, 0.0240357f,  0.0647542f,  0.1333773f,
    0.1761950f,  0.1904981f,  0.1962449f,  0.2019916f,  0.2077384f,  0.2134852f,  0.2192320f,  0.2249787f};

TEST(CurvefitsTest, SuperSmootherSpanAndExtension) {
  std::vector<float> y = y60(), c(60);
  int code = -5;
  curvefits(view(y), view(c), 60, 60, code, 0.0f, 10, 0);  // 40 or more: cross-validated
  EXPECT_EQ(code, -5);
  EXPECT_NEAR(c[0], 0.2173688f, 2e-5);
  EXPECT_NEAR(c[39], 1.7245512f, 2e-5);
  // 30 fitted values (span 0.3), extended to 40 by the last smoothed value
  curvefits(view(y), view(c), 40, 30, code, 0.0f, 10, 0);
  for (int t = 0; t < 40; ++t) EXPECT_NEAR(c[t], extended[t], 2e-5) << t + 1;
}

TEST(CurvefitsDeathTest, MeanOfNothingEndsTheRun) {
  std::vector<float> y(1), c(1);
  EXPECT_EXIT((console_to_stderr(), xmean(view(y), view(c), 1, 0)), testing::ExitedWithCode(1),
              "\n Error in xmean: n=0\n");
  float mean;
  EXPECT_EXIT((console_to_stderr(), xmean2(view(y), 0, mean)), testing::ExitedWithCode(1),
              "\n error in xmean2: n=0\n");
}

}  // namespace
