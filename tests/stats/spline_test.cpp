// Smoothing splines. Reference curves: the same penalized least-squares
// system (Q'Q + p R) u = Q'y solved densely in R with solve(), for the
// test series y60 below; the rest are closed forms.
#include "stats/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/stats/views.h"

namespace {

// R: the dense solution with 20 years in every row.
const float spl20[] = {
    0.4976592f,  0.6058039f,  0.7106524f,  0.8084029f,  0.8931242f,  0.9587523f,  1.0009371f,  1.0155330f,
    1.0001726f,  0.9557264f,  0.8844485f,  0.7901711f,  0.6762638f,  0.5467201f,  0.4071745f,  0.2626543f,
    0.1185165f,  -0.0186222f, -0.1431539f, -0.2495002f, -0.3310860f, -0.3824703f, -0.3992805f, -0.3802475f,
    -0.3259896f, -0.2377600f, -0.1193662f, 0.0241683f,  0.1879909f,  0.3656452f,  0.5505600f,  0.7375823f,
    0.9213303f,  1.0967025f,  1.2572291f,  1.3966019f,  1.5101581f,  1.5930997f,  1.6418721f,  1.6554932f,
    1.6336228f,  1.5778027f,  1.4926578f,  1.3838454f,  1.2581023f,  1.1210939f,  0.9784188f,  0.8365647f,
    0.7006169f,  0.5751671f,  0.4652311f,  0.3739922f,  0.3038196f,  0.2573763f,  0.2356265f,  0.2381128f,
    0.2612319f,  0.2998777f,  0.3492656f,  0.4037436f};

// R: the dense solution with row i stiff 10 + i - 1 years (the age-dependent spline from 10).
const float age10[] = {
    0.3081085f,  0.5104817f,  0.6937846f,  0.8532406f,  0.9732879f,  1.0447802f,  1.0696824f,  1.0492085f,
    0.9883514f,  0.8972182f,  0.7852609f,  0.6618265f,  0.5338012f,  0.4073527f,  0.2887298f,  0.1825148f,
    0.0923801f,  0.0215255f,  -0.0283034f, -0.0562768f, -0.0620947f, -0.0464933f, -0.0109927f, 0.0419281f,
    0.1093111f,  0.1880852f,  0.2749292f,  0.3665781f,  0.4600530f,  0.5525364f,  0.6415528f,  0.7250971f,
    0.8015030f,  0.8694777f,  0.9279990f,  0.9763862f,  1.0143385f,  1.0418136f,  1.0590442f,  1.0665360f,
    1.0649503f,  1.0550974f,  1.0379220f,  1.0144035f,  0.9855266f,  0.9522076f,  0.9153002f,  0.8755991f,
    0.8337896f,  0.7904599f,  0.7461158f,  0.7011500f,  0.6558645f,  0.6104925f,  0.5651839f,  0.5200223f,
    0.4750209f,  0.4301534f,  0.3853816f,  0.3406547f};

TEST(SplineTest, MatchesTheDenseSolution) {
  std::vector<float> y = y60(), c(60);
  float p = 0.0f;
  spline(60, view(y), view(c), p, 20);
  EXPECT_NEAR(p, 0.004870387f, 1e-9);  // R: 6 (cos w - 1)^2 / (cos w + 2), w = 2 pi / 20
  for (int t = 0; t < 60; ++t) EXPECT_NEAR(c[t], spl20[t], 2e-6) << t + 1;
  std::vector<int> stiff(60);
  lsmake(60, 10, view(stiff));
  EXPECT_EQ(stiff[0], 10);
  EXPECT_EQ(stiff[59], 69);
  // A start typed near the integer limit saturates instead of overflowing.
  std::vector<int> huge(60);
  lsmake(60, 2147483600, view(huge));
  EXPECT_EQ(huge[0], 2147483600);
  EXPECT_EQ(huge[59], 2147483647);
  spline2(60, view(y), view(c), view(stiff));
  for (int t = 0; t < 60; ++t) EXPECT_NEAR(c[t], age10[t], 2e-6) << t + 1;
}

TEST(SplineTest, StraightLineIsKeptAtEveryStiffness) {
  std::vector<float> line(40), c(40);
  for (int t = 1; t <= 40; ++t) line[t - 1] = 3.0f - 0.125f * t;
  for (int S : {1, 2, 5, 20, 100, 5000}) {
    float p;
    spline(40, view(line), view(c), p, S);
    for (int t = 0; t < 40; ++t) EXPECT_NEAR(c[t], line[t], 1e-5) << "S " << S << " t " << t + 1;
  }
}

TEST(SplineTest, StiffnessOneIsTheLeastSquaresLine) {
  std::vector<float> y = y60(), c(60);
  // closed-form least-squares line through (t, y(t))
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int t = 1; t <= 60; ++t) {
    sx += t;
    sy += y[t - 1];
    sxx += t * t;
    sxy += t * y[t - 1];
  }
  const double b = (sxy - sx * sy / 60) / (sxx - sx * sx / 60), a = sy / 60 - b * sx / 60;
  // a stiffness below one year (a percentage of a short series) is one year
  for (int S : {1, 0, -3}) {
    float p = -1.0f;
    spline(60, view(y), view(c), p, S);
    EXPECT_EQ(p, 0.0f) << S;
    for (int t = 1; t <= 60; ++t) EXPECT_NEAR(c[t - 1], a + b * t, 2e-5) << "S " << S << " t " << t;
  }
}

TEST(SplineTest, HalfAmplitudeAtTheStiffnessWavelength) {
  // In the middle of a long series the gain at wavelength S is exactly 0.5;
  // at twice the wavelength it is p R / (Q'Q + p R) of that frequency.
  const int n = 3000;
  for (int S : {20, 50, 200}) {
    for (double mult : {1.0, 2.0}) {
      std::vector<float> y(n), c(n);
      const double w = 2.0 * std::numbers::pi / (S * mult);
      for (int t = 1; t <= n; ++t) y[t - 1] = static_cast<float>(std::sin(w * t));
      float p;
      spline(n, view(y), view(c), p, S);
      const double cw = std::cos(w), r = p * (2.0 / 3.0) * (2.0 + cw), q = 4.0 * (1 - cw) * (1 - cw);
      const double gain = r / (q + r);
      if (mult == 1.0) {
        EXPECT_NEAR(gain, 0.5, 1e-6);
      }
      for (int t = n / 2 - 200; t <= n / 2 + 200; ++t) EXPECT_NEAR(c[t - 1], gain * y[t - 1], 2e-4) << S << " " << t;
    }
  }
}

TEST(SplineTest, SmoothingParameterOfTwoYears) {
  std::vector<float> y = y60(), c(60);
  float p;
  spline(60, view(y), view(c), p, 2);
  EXPECT_FLOAT_EQ(p, 24.0f);
}

TEST(SplineTest, ReservedStiffnessesOfSpline1) {
  std::vector<float> y = y60(), c1(60), c2(60);
  // 8 means 20 years
  spline1(60, view(y), view(c1), 8);
  for (int t = 0; t < 60; ++t) EXPECT_NEAR(c1[t], spl20[t], 2e-6) << t + 1;
  // 9 on 12 values: rows 9, 10, 11, 12, 12, ... (capped at n)
  std::vector<float> y12(y.begin(), y.begin() + 12);
  std::vector<int> stiff{9, 10, 11, 12, 12, 12, 12, 12, 12, 12};
  spline1(12, view(y12), view(c1), 9);
  spline2(12, view(y12), view(c2), view(stiff));
  for (int t = 0; t < 12; ++t) EXPECT_EQ(c1[t], c2[t]) << t + 1;
}

TEST(SplineTest, ShortAndNonFiniteSeriesGiveMarkers) {
  std::vector<float> y{1.0f, 2.0f, 4.0f}, c(4, 7.0f);
  float p = 5.0f;
  spline(3, view(y), view(c), p, 10);
  EXPECT_EQ(c[0], SPLINE_SHORT);
  EXPECT_EQ(c[1], 7.0f);
  EXPECT_EQ(p, 5.0f);
  EXPECT_TRUE(spline_failed(view(c)));
  std::vector<float> y4{1.0f, 2.0f, 4.0f, 3.0f};
  spline1(4, view(y4), view(c), 10);
  EXPECT_FALSE(spline_failed(view(c)));
  for (float v : c) EXPECT_TRUE(std::isfinite(v));
  // a value that is not a number fails the fit without writing the rest
  std::vector<float> bad = y60(), cb(60, 7.0f);
  bad[30] = std::nanf("");
  spline(60, view(bad), view(cb), p, 20);
  EXPECT_EQ(cb[0], SPLINE_FAILED);
  EXPECT_EQ(cb[1], 7.0f);
}

void too_long(int which) {
  console_to_stderr();
  std::vector<float> y(6001, 1.0f), c(6001);
  float p;
  if (which == 0) spline(6001, view(y), view(c), p, 20);
  std::vector<int> s(6001, 20);
  if (which == 1) spline2(6001, view(y), view(c), view(s));
}

TEST(SplineDeathTest, TooLongSeriesEndsTheRun) {
  EXPECT_EXIT(too_long(0), testing::ExitedWithCode(1),
              "\n \\*\\*\\* Series too long for spline subroutine \\*\\*\\*\n"
              "  \\*\\*\\* enlarge mxy parameter in subroutine \\*\\*\\*\n\n");
  EXPECT_EXIT(too_long(1), testing::ExitedWithCode(1), "  \\*\\*\\* Enlarge mxy parameter in subroutine \\*\\*\\*\n\n");
}

}  // namespace
