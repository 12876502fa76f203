// General growth curves: the general exponential (gexp), the Hugershoff
// curve (hughdi) and the general growth curve by downhill simplex
// (gamoeba). Expected values are closed forms: curves recovered from exact
// data, and sums worked out by hand from the curve formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/gamoeba.h"
#include "stats/gexp.h"
#include "stats/hughdi.h"
#include "tests/stats/views.h"

namespace {

// ---- gexp ----

TEST(GexpTest, RecoversTheCurveFromExactData) {
  const int n = 80;
  std::vector<float> y(n), curve(n), px(n), pz(n), coef(2);
  for (int i = 1; i <= n; ++i) y[i - 1] = static_cast<float>(2.0 * i * std::exp(-0.05 * i));
  gexp(view(y), n, n, view(curve), view(px), view(pz), view(coef), -999.0f);
  EXPECT_NEAR(coef[0], 2.0f, 1e-4);
  EXPECT_NEAR(coef[1], 0.05f, 1e-6);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(curve[i], y[i], 1e-4f * y[i]) << "position " << i + 1;
}

TEST(GexpTest, SkipsMissingAndNonPositiveValuesAndCurvesPastTheFit) {
  // y = 3 t exp(-0.1 t) with holes; the curve runs on to nout = 12.
  std::vector<float> y(12), curve(12), px(12, -1), pz(12), coef(2);
  for (int i = 1; i <= 12; ++i) y[i - 1] = static_cast<float>(3.0 * i * std::exp(-0.1 * i));
  y[1] = -999.0f;
  y[4] = 0.0f;
  y[6] = -2.0f;
  gexp(view(y), 12, 10, view(curve), view(px), view(pz), view(coef), -999.0f);
  EXPECT_NEAR(coef[0], 3.0f, 1e-4);
  EXPECT_NEAR(coef[1], 0.1f, 1e-5);
  const float used[] = {1, 3, 4, 6, 8, 9, 10};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(px[k], used[k]);
  EXPECT_EQ(px[7], -1.0f);
  EXPECT_NEAR(curve[11], 36.0 * std::exp(-1.2), 1e-4);
}

// With one usable point, or y proportional to position, the slope of
// ln(y/t) is 0 (the correlation form would be 0/0): a = y/t, b = 0.
TEST(GexpTest, FlatLogRatioGivesZeroRate) {
  struct {
    const char* name;
    std::vector<float> y;
    float a;
  } cases[] = {{"one point", {-999.0f, 0.0f, 4.5f, -999.0f}, 1.5f}, {"proportional", {0.5f, 1.0f, 1.5f, 2.0f}, 0.5f}};
  for (auto& c : cases) {
    std::vector<float> curve(4), px(4), pz(4), coef(2);
    gexp(view(c.y), 4, 4, view(curve), view(px), view(pz), view(coef), -999.0f);
    EXPECT_NEAR(coef[0], c.a, 1e-6) << c.name;
    EXPECT_EQ(coef[1], 0.0f) << c.name;
    EXPECT_NEAR(curve[3], 4.0f * c.a, 1e-5) << c.name;
  }
}

TEST(GexpTest, NothingToFitEndsTheRun) {
  std::vector<float> y = {-999.0f, 0.0f}, w(2), coef(2);
  EXPECT_EXIT(
      {
        CapturedConsole con;
        gexp(view(y), 2, 0, view(w), view(w), view(w), view(coef), -999.0f);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        console_to_stderr();
        gexp(view(y), 2, 2, view(w), view(w), view(w), view(coef), -999.0f);
      },
      testing::ExitedWithCode(1), "\\*\\*\\* n1 \\.le\\. 0 in sbr gexp \\*\\*\\*");
}

// ---- hughdi ----

double hugershoff(double a, double b, double c, double t) { return a * std::pow(t, b) * std::exp(c * t); }

TEST(HughdiTest, RecoversTheCurveFromExactData) {
  const int n = 150;
  std::vector<float> t(n), y(n), curve(n), coef(3);
  for (int i = 1; i <= n; ++i) {
    t[i - 1] = static_cast<float>(i);
    y[i - 1] = static_cast<float>(hugershoff(1.5, 0.8, -0.02, i));
  }
  hughdi(view(t), view(y), n, n, view(curve), view(coef), -999.0f);
  EXPECT_NEAR(coef[0], 1.5f, 1e-4);
  EXPECT_NEAR(coef[1], 0.8f, 1e-5);
  EXPECT_NEAR(coef[2], -0.02f, 1e-6);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(curve[i], y[i], 2e-5f * y[i]);
}

// Missing value 0: zeros take part in neither the fit nor the bias factor,
// a negative value in the bias factor only. The fit over the other points
// is exact, so the factor is (sum of the other values + v) / (sum of the
// curve over every non-missing point).
TEST(HughdiTest, BiasFactorCountsNegativesButNotMissingValues) {
  const int n = 40;
  std::vector<float> t(n), y(n), curve(n), coef(3);
  double others = 0.0, all = 0.0;
  for (int i = 1; i <= n; ++i) {
    t[i - 1] = static_cast<float>(i);
    y[i - 1] = static_cast<float>(hugershoff(2.0, 0.5, -0.05, i));
  }
  y[4] = 0.0f;
  y[9] = -0.6f;
  for (int i = 1; i <= n; ++i) {
    if (i == 5) continue;
    all += hugershoff(2.0, 0.5, -0.05, i);
    if (i != 10) others += y[i - 1];
  }
  const double f = (others - 0.6) / all;
  hughdi(view(t), view(y), n, n, view(curve), view(coef), 0.0f);
  EXPECT_NEAR(coef[0], 2.0 * f, 1e-4);
  EXPECT_NEAR(coef[1], 0.5f, 1e-5);
  EXPECT_NEAR(coef[2], -0.05f, 1e-6);
  EXPECT_NEAR(curve[4], f * hugershoff(2.0, 0.5, -0.05, 5), 1e-4) << "the curve runs through missing points";
}

// Fewer than three usable points cannot fix three coefficients (the normal
// equations are singular): the curve is the constant whose sum is the data's.
TEST(HughdiTest, TooFewPointsGiveTheMeanLevel) {
  std::vector<float> t = {1, 2, 3, 4}, y = {2.0f, -999.0f, 4.0f, -1.0f}, curve(4), coef(3);
  hughdi(view(t), view(y), 4, 4, view(curve), view(coef), -999.0f);
  EXPECT_NEAR(coef[0], 5.0f / 3.0f, 1e-6);
  EXPECT_EQ(coef[1], 0.0f);
  EXPECT_EQ(coef[2], 0.0f);
  for (float c : curve) EXPECT_NEAR(c, 5.0f / 3.0f, 1e-6);
}

// ---- gamoeba ----

// A simplex of 6 x 5 vertices over data t = 1..n, yobs = f(t).
struct Fit {
  std::vector<float> t, yobs;
  std::vector<float> pbuf = std::vector<float>(6 * 5, 0.0f), y = std::vector<float>(6), work = std::vector<float>(5);
  GrowthData data;
  Simplex s;
  Fit(int model, int n, double (*f)(double)) : t(n), yobs(n) {
    for (int i = 1; i <= n; ++i) {
      t[i - 1] = static_cast<float>(i);
      yobs[i - 1] = static_cast<float>(f(i));
    }
    data = GrowthData{model, n, n, view(t), view(yobs)};
    s = Simplex{Mat<float>{pbuf.data(), 6, 5}, view(y), model + 2, 0};
  }
};

double expdecay(double t) { return 3.0 * std::exp(-0.05 * t) + 0.5; }

TEST(GamoebaTest, ModelOneRecoversAnExponentialDecay) {
  CapturedConsole con;
  Fit fit(1, 100, expdecay);
  const float first[] = {2.0f, -0.03f, 0.3f};
  for (int j = 0; j < 3; ++j) fit.s.p(1, j + 1) = first[j];
  std::vector<float> curve(120);
  float ss = -1.0f;
  gamoeba(fit.s, view(fit.work), fit.data, 120, view(curve), ss);
  EXPECT_LT(ss, 1e-4f);
  EXPECT_NEAR(fit.s.p(1, 1), 3.0f, 0.02);
  EXPECT_NEAR(fit.s.p(1, 2), -0.05f, 0.001);
  EXPECT_NEAR(fit.s.p(1, 3), 0.5f, 0.02);
  EXPECT_NEAR(curve[119], expdecay(120), 0.01) << "the curve runs past the data";
  std::vector<float> best = {fit.s.p(1, 1), fit.s.p(1, 2), fit.s.p(1, 3)};
  EXPECT_FLOAT_EQ(ss, gamoff(view(best), fit.data)) << "the sum of squares of row 1";
}

// The simplex path on data no curve fits exactly, against an R transcription
// of the search that rounds every simplex operation to single precision:
// the same counted evaluations and the same fitted vertex.
TEST(GamoebaTest, SearchPathMatchesAnIndependentTranscription) {
  CapturedConsole con;
  struct Case {
    int model;
    double (*f)(double);
    std::vector<float> first;
    int iter;
    std::vector<double> vertex;
    double ss;
  } cases[] = {
      {2, [](double t) { return 3.0 * (t + 2) * std::exp(-0.08 * (t + 2)) + 0.4 + 0.05 * std::sin(t * 1.7); },
       {0, 0, 0, 0}, 307, {2.99824285507, -0.07994636893, 2.01056051254, 0.39659881592}, 0.0622019805},
      {1, [](double t) { return 2.0 * std::exp(-0.05 * t) + 0.5 + 0.03 * std::cos(t * 2.2); },
       {1, 0, 0}, 88, {2.63964295387, -0.02170228958, -0.38099011779}, 0.3583906591},
  };
  for (const Case& c : cases) {
    Fit fit(c.model, 50, c.f);
    for (std::size_t j = 0; j < c.first.size(); ++j) fit.s.p(1, static_cast<int>(j) + 1) = c.first[j];
    std::vector<float> curve(50);
    float ss = -1.0f;
    gamoeba(fit.s, view(fit.work), fit.data, 50, view(curve), ss);
    EXPECT_EQ(fit.s.iter, c.iter) << "model " << c.model;
    for (std::size_t j = 0; j < c.vertex.size(); ++j)
      EXPECT_NEAR(fit.s.p(1, static_cast<int>(j) + 1), c.vertex[j], 1e-7 * (1 + std::fabs(c.vertex[j])))
          << "model " << c.model << " parameter " << j + 1;
    EXPECT_NEAR(ss, c.ss, 1e-9) << "model " << c.model;
  }
}

// Without data points every vertex value is 0: the simplex counts as
// converged at once (its relative spread would be 0/0), no evaluation is
// counted, and the best vertex (ties go to the later one, the last) is
// exchanged with row 1. The rows show the start table.
TEST(GamoebaTest, StartSimplexComesFromTheTableAndAFlatSimplexHasConverged) {
  CapturedConsole con;
  const std::vector<std::vector<float>> table[3] = {
      {{1, 0, 0}, {0, -0.01f, 0}, {0, 0, 0.1f}},
      {{1, 0, 0, 0}, {0, -0.01f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0.1f}},
      {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, -0.01f, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0.1f}}};
  for (int model = 1; model <= 3; ++model) {
    Fit fit(model, 0, expdecay);
    const int q = model + 2;
    for (int j = 1; j <= 5; ++j) fit.s.p(1, j) = 7.0f;
    std::vector<float> curve(3);
    float ss = -1.0f;
    gamoeba(fit.s, view(fit.work), fit.data, 3, view(curve), ss);
    EXPECT_EQ(fit.s.iter, 0) << "model " << model;
    EXPECT_EQ(ss, 0.0f);
    for (int i = 2; i <= q + 1; ++i) {
      const std::vector<float>& want = i == q + 1 ? std::vector<float>(q, 7.0f) : table[model - 1][i - 2];
      for (int j = 1; j <= q; ++j) EXPECT_EQ(fit.s.p(i, j), want[j - 1]) << "model " << model << " row " << i;
    }
    for (int j = 1; j <= q; ++j) EXPECT_EQ(fit.s.p(1, j), table[model - 1][q - 1][j - 1]);
    EXPECT_FLOAT_EQ(curve[2], 0.1f) << "the curve of row 1: K alone";
  }
}

// Model 3 started from Hugershoff coefficients (A = a, C = b, B = c,
// D = K = 0) reproduces the Hugershoff curve at its first vertex.
TEST(GamoebaTest, ModelThreeFromHugershoffCoefficients) {
  CapturedConsole con;
  Fit fit(3, 120, [](double t) { return hugershoff(1.5, 0.8, -0.02, t); });
  const float first[] = {1.5f, 0.8f, -0.02f, 0.0f, 0.0f};
  for (int j = 0; j < 5; ++j) fit.s.p(1, j + 1) = first[j];
  std::vector<float> v(first, first + 5);
  EXPECT_LT(gamoff(view(v), fit.data), 1e-6f);
  std::vector<float> curve(120);
  float ss = -1.0f;
  gamoeba(fit.s, view(fit.work), fit.data, 120, view(curve), ss);
  EXPECT_LT(ss, 1e-5f);
  for (int i = 0; i < 120; i += 10) EXPECT_NEAR(curve[i], fit.yobs[i], 1e-3) << "position " << i + 1;
}

// With a tolerance of 0 the search never converges: it stops at the
// evaluation limit with its pause.
TEST(GamoebaTest, EvaluationLimitEndsTheSearchWithAPause) {
  CapturedConsole con;
  Fit fit(1, 50, expdecay);
  const float v[4][3] = {{2, -0.03f, 0.3f}, {1, 0, 0}, {0, -0.01f, 0}, {0, 0, 0.1f}};
  for (int i = 1; i <= 4; ++i) {
    std::vector<float> vi(v[i - 1], v[i - 1] + 3);
    for (int j = 1; j <= 3; ++j) fit.s.p(i, j) = vi[j - 1];
    fit.s.y(i) = gamoff(view(vi), fit.data);
  }
  amoeba(fit.s, 0.0f, fit.data);
  EXPECT_GE(fit.s.iter, 2000);
  EXPECT_LT(fit.s.iter, 2000 + 2 + 3);
  EXPECT_EQ(con.out.str(), " itmax exceeded in amoeba\n");
}

// A trial of model 2 with a negative shift is evaluated with D = 0.
TEST(GamoebaTest, TrialShiftIsKeptAtZeroOrAbove) {
  Fit fit(2, 30, [](double t) { return 2.0 * t * std::exp(-0.1 * t); });
  // vertices (A, B, D, K): four around (2, -0.1, 0.5, 0.05) and vertex 5,
  // whose reflection through their centre is (2, -0.1, -1, 0): the exact
  // curve but for a negative shift.
  const float v[5][4] = {{2.1f, -0.1f, 0.5f, 0.05f},
                         {1.9f, -0.1f, 0.5f, 0.05f},
                         {2, -0.09f, 0.5f, 0.05f},
                         {2, -0.11f, 0.5f, 0.05f},
                         {2, -0.1f, 2, 0.1f}};
  std::vector<float> psum(4, 0.0f);
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 4; ++j) {
      fit.s.p(i, j) = v[i - 1][j - 1];
      psum[j - 1] += v[i - 1][j - 1];
    }
    std::vector<float> vi(v[i - 1], v[i - 1] + 4);
    fit.s.y(i) = gamoff(view(vi), fit.data);
  }
  // the reflection: psum * 2/4 - p(5) * (2/4 + 1)
  std::vector<float> trial(4);
  for (int j = 0; j < 4; ++j) trial[j] = psum[j] * 0.5f - v[4][j] * 1.5f;
  const float worst = fit.s.y(5);
  const float ytry = ametry(fit.s, view(psum), 5, -1.0f, fit.data);
  EXPECT_LT(trial[2], 0.0f);
  trial[2] = 0.0f;
  EXPECT_FLOAT_EQ(ytry, gamoff(view(trial), fit.data));
  EXPECT_LT(ytry, 1e-6f) << "the exact curve";
  ASSERT_LT(ytry, worst);
  EXPECT_EQ(fit.s.p(5, 3), 0.0f) << "the worst vertex is replaced by the trial";
  EXPECT_FLOAT_EQ(fit.s.y(5), ytry);
}

TEST(GamoebaTest, ObjectiveStopsTheRunOnImpossibleInput) {
  Fit fit(2, 10, [](double t) { return t; });
  std::vector<float> negshift = {1, 0, -5, 0};
  EXPECT_EXIT(
      {
        console_to_stderr();
        gamoff(view(negshift), fit.data);
      },
      testing::ExitedWithCode(1), " in gamoff tmd \u2264 0 at xd\\.-0\\.4000000000D\\+01 0\\.1000000000D\\+01");
  GrowthData toolong = fit.data;
  toolong.ne = 11;
  std::vector<float> ok = {1, 0, 0, 0};
  EXPECT_EXIT(
      {
        console_to_stderr();
        gamoff(view(ok), toolong);
      },
      testing::ExitedWithCode(1), " in gamoff ne > nemax:         11        10");
}

// A curve that overflows counts as the worst possible fit, not as NaN.
TEST(GamoebaTest, OverflowingCurveIsTheWorstValue) {
  Fit fit(1, 10, [](double t) { return t; });
  std::vector<float> huge = {0.0f, 1000.0f, 0.0f};
  EXPECT_EQ(gamoff(view(huge), fit.data), 3.40282347e38f);
}

}  // namespace
