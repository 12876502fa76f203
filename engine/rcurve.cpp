// The regional curve: every ring averaged by biological age, the mean curve
// fitted from the youngest age that exists.
#include "engine/rcurve.h"

#include <algorithm>

#include "series/store.h"

namespace {

// Sums and counts by age, and the shifted mean curve as the fit sees it.
double sums[MAXYEARS];
int counts[MAXYEARS];
float shifted[MAXYEARS], bridged[MAXYEARS], fitted[MAXYEARS];

// The mean curve with its ages without rings filled by straight lines
// between the neighbouring means (the ends by the nearest mean), so that no
// fit reads the missing value as a measurement.
void bridge(Vec<float> mean, Vec<float> out, int n, float missing) {
  int last = 0;  // the last age with rings
  for (int b = 1; b <= n; ++b) {
    out(b) = mean(b);
    if (mean(b) == missing) continue;
    if (last == 0)
      for (int g = 1; g < b; ++g) out(g) = mean(b);
    else
      for (int g = last + 1; g < b; ++g)
        out(g) = mean(last) + (mean(b) - mean(last)) * static_cast<float>(g - last) / static_cast<float>(b - last);
    last = b;
  }
}

}  // namespace

void rcurve(RcurveArgs& a, int& code, float& alpha, int& rcswindow) {
  const int cap = std::min(a.RC.n, MAXYEARS);
  for (int b = 1; b <= a.RC.n; ++b) a.RC(b) = a.fRC(b) = a.missing;
  std::fill(sums, sums + cap, 0.0);
  std::fill(counts, counts + cap, 0);
  a.minpith = 0;
  if (a.pithflag != 0) {
    a.minpith = a.pithoffset(1);
    for (int i = 2; i <= a.NS; ++i) a.minpith = std::min(a.minpith, a.pithoffset(i));
  }
  a.nbio = 0;
  for (int i = 1; i <= a.NS; ++i) {
    const int n = a.yeartable(i, 2) - a.yeartable(i, 1) + 1;
    const int p = a.pithoffset(i);
    for (int j = 1; j <= n && p + j <= cap; ++j) {
      if (p + j < 1) continue;
      sums[p + j - 1] += a.widths(j, i);
      ++counts[p + j - 1];
      a.nbio = std::max(a.nbio, p + j);
    }
  }
  // The curve handed to the fit starts at the youngest age that exists.
  const int n = a.nbio - a.minpith;
  if (n < 1) return;
  Vec<float> mean{shifted, n}, y{bridged, n}, fit{fitted, n};
  for (int b = 1; b <= n; ++b) {
    const int age = a.minpith + b;
    mean(b) = counts[age - 1] > 0 ? static_cast<float>(sums[age - 1] / counts[age - 1]) : a.missing;
  }
  bridge(mean, y, n, a.missing);
  const int m = a.truncage >= 1 && a.truncage <= n ? a.truncage : n;
  detrend2(y, fit, n, m, a.coef, code, rcswindow, alpha, a.splinestart);
  for (int b = 1; b <= n; ++b) {
    a.RC(a.minpith + b) = mean(b);
    a.fRC(a.minpith + b) = b > m ? fit(m) : fit(b);
  }
}
