// Index of one series from its measurements and curve.
#include "engine/pass.h"

void calind(Vec<float> measurements, Vec<float> curve, Vec<float> index, int n, int mode) {
  // ratios
  for (int j = 1; j <= n; ++j) index(j) = measurements(j) / curve(j);
  if (mode != 2) return;
  // residuals, given the ratios' mean and spread (only these two of the
  // series' moments are needed, summed in the same order as the others)
  float rmean, rsd, emean, esd;
  mean_sd(index, 1, n, rmean, rsd);
  for (int j = 1; j <= n; ++j) index(j) = index(j) * curve(j) - curve(j);
  mean_sd(index, 1, n, emean, esd);
  // Without a spread on either side there is no deviation to carry over:
  // every index is the ratios' mean.
  const bool spread = rsd > 0.0f && esd > 0.0f;
  for (int j = 1; j <= n; ++j) {
    index(j) = spread ? (index(j) - emean) / esd * rsd + rmean : rmean;
    if (index(j) < 0.0f) index(j) = 0.0f;
  }
}
