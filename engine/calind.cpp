// Index of one series from its measurements and curve.
#include "engine/pass.h"
#include "stats/robsum.h"

namespace {

Moments moments_of(Vec<float> v, int n) {
  Moments m;
  moment(v, n, m);
  return m;
}

}  // namespace

void calind(Vec<float> measurements, Vec<float> curve, Vec<float> index, int n, int mode) {
  // ratios
  for (int j = 1; j <= n; ++j) index(j) = measurements(j) / curve(j);
  if (mode != 2) return;
  // residuals, given the ratios' mean and spread
  Moments r = moments_of(index, n);
  for (int j = 1; j <= n; ++j) index(j) = index(j) * curve(j) - curve(j);
  Moments e = moments_of(index, n);
  // Without a spread on either side (moment marks it -99) there is no
  // deviation to carry over: every index is the ratios' mean.
  const bool spread = r.var > 0.0f && e.var > 0.0f;
  for (int j = 1; j <= n; ++j) {
    index(j) = spread ? (index(j) - e.ave) / e.sdev * r.sdev + r.ave : r.ave;
    if (index(j) < 0.0f) index(j) = 0.0f;
  }
}
