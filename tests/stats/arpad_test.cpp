// Autoregressive end padding. Burg coefficients, mean power and predicted
// values come from R: ar.burg(x, aic = FALSE, order.max = 3, demean = TRUE)
// is the same maximum-entropy fit of the centred series (its var.pred is
// the mean power); the padding was then
// continued in R by the recursion y(t) = sum a(j) y(t - j) outwards. The
// other expected values are closed forms.
#include "stats/arpad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/stats/views.h"

namespace {

std::vector<float> series30() {
  const float s[] = {0.42f, -0.17f, 0.91f, 1.33f,  0.25f,  -0.61f, -1.12f, -0.38f, 0.57f,  1.21f,
                     0.88f, -0.04f, -0.95f, -1.40f, -0.52f, 0.36f,  1.05f,  0.97f,  0.12f,  -0.73f,
                     -1.21f, -0.66f, 0.31f, 1.12f,  1.02f,  0.20f,  -0.81f, -1.30f, -0.48f, 0.44f};
  std::vector<float> v;
  for (float x : s) v.push_back(x + 10.0f);
  return v;
}

TEST(ArpadTest, BurgCoefficientsMatchR) {
  std::vector<float> x = series30();
  double mean = 0.0;
  for (float v : x) mean += v;
  mean /= 30;
  std::vector<float> c;
  for (float v : x) c.push_back(static_cast<float>(v - mean));
  std::vector<double> d(3), wk1(30), wk2(30), wkm(3);
  double xms = 0.0;
  memcof(view(c), 30, 3, xms, Vec<double>{d.data(), 3}, Vec<double>{wk1.data(), 30}, Vec<double>{wk2.data(), 30},
         Vec<double>{wkm.data(), 3});
  const double expected[] = {0.8764821562, -0.6084453751, -0.2379525361};
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(d[j], expected[j], 1e-6) << "coefficient " << j + 1;
  EXPECT_NEAR(xms, 0.1050004969, 1e-7);
}

TEST(ArpadTest, PadsBothEndsAsR) {
  std::vector<float> x = series30(), y(36, -1.0f);
  int npad = 0, p = 3;
  arpad(view(x), 30, view(y), npad, p, 36);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(npad, 36);
  const float head[] = {9.803629053f, 10.055747360f, 10.280239221f};
  const float tail[] = {11.01226204f, 10.75894867f, 9.96981751f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(y[k], head[k], 1e-5) << "leading value " << k + 1;
    EXPECT_NEAR(y[33 + k], tail[k], 1e-5) << "trailing value " << k + 1;
  }
  for (int i = 0; i < 30; ++i) EXPECT_NEAR(y[3 + i], x[i], 2e-6) << "the centred series' mean is restored";
}

// A sinusoid (four whole cycles of 10 years) continues its cycle into the
// added values at both ends: to within 1 % of its amplitude (Burg's fit of
// a finite sinusoid is slightly biased), and exactly as R pads it.
TEST(ArpadTest, PeriodicSeriesContinuesItsCycle) {
  auto wave = [](int t) { return static_cast<float>(10.0 + std::sin(2.0 * M_PI * t / 10.0)); };
  std::vector<float> x(40), y(48);
  for (int t = 1; t <= 40; ++t) x[t - 1] = wave(t);
  int npad = 0, p = 4;
  arpad(view(x), 40, view(y), npad, p, 0);
  const float head[] = {9.043209131f, 9.044817982f, 9.410260071f, 9.999503809f};
  const float tail[] = {10.58810270f, 10.95212143f, 10.95278300f, 10.58901741f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(y[k], wave(k - 3), 0.01) << "year " << k - 3;
    EXPECT_NEAR(y[44 + k], wave(41 + k), 0.01) << "year " << 41 + k;
    EXPECT_NEAR(y[k], head[k], 1e-4) << "year " << k - 3;
    EXPECT_NEAR(y[44 + k], tail[k], 1e-4) << "year " << 41 + k;
  }
}

TEST(ArpadTest, PaddingIsCutToTwoThirdsOfTheSeries) {
  std::vector<float> x = series30(), y(80, 5.0f);
  int npad = 0, p = 50;
  arpad(view(x), 30, view(y), npad, p, 80);
  EXPECT_EQ(p, 20) << "int(0.67 x 30) = int(20.1)";
  EXPECT_EQ(npad, 70);
  for (int i = 70; i < 80; ++i) EXPECT_EQ(y[i], 0.0f) << "cleared beyond the padded series";
  for (int i = 0; i < 70; ++i) EXPECT_TRUE(std::isfinite(y[i]));
}

// A constant series leaves nothing to predict: Burg's reflections would be
// 0/0; the padding is the constant itself.
TEST(ArpadTest, ConstantSeriesPadsWithItsValue) {
  std::vector<float> x(12, 2.5f), y(20, -1.0f);
  int npad = 0, p = 4;
  arpad(view(x), 12, view(y), npad, p, 0);
  ASSERT_EQ(npad, 20);
  for (float v : y) EXPECT_EQ(v, 2.5f);
}

// No padding asked (or a request below 0): the series itself, no model fitted.
TEST(ArpadTest, NoPaddingReturnsTheSeries) {
  for (int ask : {0, -2}) {
    std::vector<float> x = {1.0f, 4.0f, 2.0f}, y(3, -1.0f);
    int npad = -1, p = ask;
    arpad(view(x), 3, view(y), npad, p, 0);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(npad, 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], x[i], 1e-6);
  }
}

TEST(ArpadTest, LongerSeriesThanItsWorkVectorsEndTheRun) {
  std::vector<float> x(ARPAD_MAXN + 1, 1.0f), y(ARPAD_MAXN + 21);
  EXPECT_EXIT(
      {
        console_to_stderr();
        int npad = 0;
        int p = 10;
        arpad(view(x), ARPAD_MAXN + 1, view(y), npad, p, 0);
      },
      testing::ExitedWithCode(1), "arpad: more than 6000 values to pad");
}

TEST(ArpadTest, ExtendOnOneSideLeavesTheOther) {
  // y(t) = 0.5 y(t - 1) after the end (4 -> 2 -> 1), y(t) = 0.5 y(t + 1)
  // before the beginning (8 -> 4 -> 2)
  std::vector<float> y = {-1, -1, 8, 4, -1, -1};
  std::vector<double> d = {0.5};
  extend(view(y), 2, 2, Vec<double>{d.data(), 1}, 1, 1);
  EXPECT_EQ(y, (std::vector<float>{-1, -1, 8, 4, 2, 1}));
  extend(view(y), 2, 2, Vec<double>{d.data(), 1}, 1, -1);
  EXPECT_EQ(y, (std::vector<float>{2, 4, 8, 4, 2, 1}));
}

}  // namespace
