// Adaptive power transformation.
#include "stats/slpt1.h"

#include <algorithm>
#include <cmath>
#include <vector>

void trend2(int n, Vec<float> x, Vec<float> y, float& slope, float& intercept) {
  if (n <= 0) {
    slope = intercept = 0.0f;
    return;
  }
  float sx = 0.0f, sy = 0.0f, sxx = 0.0f, sxy = 0.0f;
  for (int i = 1; i <= n; ++i) {
    sx += x(i);
    sy += y(i);
    sxx += x(i) * x(i);
    sxy += x(i) * y(i);
  }
  const float d = sxx - sx * sx / n;
  slope = d == 0.0f ? 0.0f : (sxy - sy * sx / n) / d;
  intercept = sy / n - slope * sx / n;
}

namespace {

// The logarithm of the width that stands for a width of 0 or below.
constexpr float LN_FLOOR = -2.9957323f;  // ln 0.05

// Work storage for one series, grown to the longest and kept.
struct Work {
  std::vector<float> level, spread, y;
};

Work& work(int n) {
  static Work w;
  if (static_cast<int>(w.y.size()) < n) {
    w.level.resize(n);
    w.spread.resize(n);
    w.y.resize(n);
  }
  return w;
}

// The power that removes the dependence of x's spread on its level: 1 - b,
// b the slope of log |x(i+1) - x(i)| on log x(i+1) over the pairs where
// both are above 0.
float power_of(Vec<float> x, int n) {
  Work& w = work(n);
  int np = 0;
  for (int i = 1; i < n; ++i) {
    const float level = x(i + 1), spread = std::fabs(x(i + 1) - x(i));
    if (level > 0.0f && spread > 0.0f) {
      w.level[np] = std::log(level);
      w.spread[np] = std::log(spread);
      ++np;
    }
  }
  float b, a;
  trend2(np, Vec<float>{w.level.data(), np}, Vec<float>{w.spread.data(), np}, b, a);
  const float p = 1.0f - b;
  return p < 0.05f ? 0.0f : std::min(p, 1.0f);
}

float transformed(float v, float p) {
  if (p == 0.0f) return v > 0.0f ? std::log(v) : LN_FLOOR;
  return std::pow(std::max(v, 0.01f), p);
}

}  // namespace

void slpt1(Mat<float> ringwidths, Mat<int> yeartable, int NS, float& meanpower) {
  meanpower = 0.0f;
  for (int j = 1; j <= NS; ++j) {
    const int n = yeartable(j, 2) - yeartable(j, 1) + 1;
    if (n < 1) continue;
    Vec<float> x = ringwidths.col(j);
    Work& w = work(n);
    const auto [lo, hi] = std::minmax_element(&x(1), &x(1) + n);
    const float xlo = *lo, range = *hi - *lo;
    const float p = power_of(x, n);
    meanpower += p;
    for (int i = 1; i <= n; ++i) w.y[i - 1] = transformed(x(i), p);
    const auto [ylo, yhi] = std::minmax_element(w.y.begin(), w.y.begin() + n);
    // Transformed values that are all equal leave nothing to rescale.
    if (!(*yhi > *ylo)) continue;
    const float base = *ylo, scale = range / (*yhi - *ylo);
    for (int i = 1; i <= n; ++i) x(i) = (w.y[i - 1] - base) * scale + xlo;
  }
  if (NS > 0) meanpower /= NS;
}
