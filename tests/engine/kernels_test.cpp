// The engine's own small kernels: the index of one series and the
// convergence statistics of one iteration.
#include <gtest/gtest.h>

#include <vector>

#include "engine/pass.h"

TEST(Calind, RatiosAndResidualsRescaledToTheRatios) {
  std::vector<float> m = {2, 4, 6, 8}, c = {2, 2, 4, 4.5f}, w(4);
  Vec<float> M{m.data(), 4}, C{c.data(), 4}, W{w.data(), 4};
  // Expected values from R: r <- m/c; e <- r*c - c; (e-mean(e))/sd(e)*sd(r)+mean(r)
  struct Case {
    int mode;
    std::vector<float> expected;
  } cases[] = {{1, {1.0f, 2.0f, 1.5f, 1.77777778f}},
               {7, {1.0f, 2.0f, 1.5f, 1.77777778f}},
               {2, {1.00644196f, 1.60697794f, 1.60697794f, 2.05737993f}}};
  for (const Case& k : cases) {
    calind(M, C, W, 4, k.mode);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(w[j], k.expected[j], 1e-5) << "mode " << k.mode << " value " << j;
  }
}

TEST(Calind, ResidualsWithoutSpreadTakeTheRatiosMean) {
  // The measurements equal the curve plus a constant: the residuals have no
  // spread, which would divide by zero; every index is the ratios' mean.
  std::vector<float> m = {3, 4, 5, 6}, c = {2, 3, 4, 5}, w(4);
  calind(Vec<float>{m.data(), 4}, Vec<float>{c.data(), 4}, Vec<float>{w.data(), 4}, 4, 2);
  const float mean = (1.5f + 4.0f / 3 + 1.25f + 1.2f) / 4;
  for (float v : w) EXPECT_NEAR(v, mean, 1e-6);
}

TEST(Sftest, MeansAndMediansOfTheYearsWithDepth) {
  // The year of depth 0 is left out; the weights are sqrt(depth / 9).
  std::vector<float> d = {0.1f, 0.4f, 0.2f, 0.3f}, work(4);
  std::vector<int> depth = {1, 4, 0, 9};
  float um, umd, wm, wmd;
  sftest(Vec<float>{d.data(), 4}, Vec<float>{work.data(), 4}, Vec<int>{depth.data(), 4}, 4, um, umd, wm, wmd);
  EXPECT_NEAR(um, (0.1f + 0.4f + 0.3f) / 3, 1e-6);
  EXPECT_NEAR(umd, 0.3f, 1e-6);
  EXPECT_NEAR(wm, (0.1f / 3 + 0.8f / 3 + 0.3f) / 3, 1e-6);
  EXPECT_NEAR(wmd, 0.8f / 3, 1e-6);
}
