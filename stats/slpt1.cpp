// Adaptive power transformation.
#include "stats/slpt1.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/parallel.h"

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

// Work storage for one series, grown to the longest and kept, per thread:
// the series are transformed side by side.
struct Work {
  std::vector<float> level, spread, y;
};

Work& work(int n) {
  thread_local Work w;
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

// The rough steps of one ring: two logarithms and a power.
constexpr double STEPS_PER_RING = 60.0;

int rings_of(Mat<int> yeartable, int j) { return yeartable(j, 2) - yeartable(j, 1) + 1; }

// Series j transformed with its own power, which it returns.
float transform_series(Mat<float> ringwidths, int j, int n) {
  Vec<float> x = ringwidths.col(j);
  Work& w = work(n);
  const auto [lo, hi] = std::minmax_element(&x(1), &x(1) + n);
  const float xlo = *lo, range = *hi - *lo;
  const float p = power_of(x, n);
  for (int i = 1; i <= n; ++i) w.y[i - 1] = transformed(x(i), p);
  const auto [ylo, yhi] = std::minmax_element(w.y.begin(), w.y.begin() + n);
  // Transformed values that are all equal leave nothing to rescale.
  if (!(*yhi > *ylo)) return p;
  const float base = *ylo, scale = range / (*yhi - *ylo);
  for (int i = 1; i <= n; ++i) x(i) = (w.y[i - 1] - base) * scale + xlo;
  return p;
}

}  // namespace

void slpt1(Mat<float> ringwidths, Mat<int> yeartable, int NS, float& meanpower) {
  // The series side by side on the worker threads; their powers are
  // summed afterwards in series order.
  static std::vector<float> powers;
  if (static_cast<int>(powers.size()) < NS + 1) powers.resize(NS + 1);
  double rings = 0.0;
  for (int j = 1; j <= NS; ++j) rings += std::max(rings_of(yeartable, j), 0);
  parallel_for(NS, rings * STEPS_PER_RING, [&](int index) {
    const int j = index + 1, n = rings_of(yeartable, j);
    if (n >= 1) powers[j] = transform_series(ringwidths, j, n);
  });
  meanpower = 0.0f;
  for (int j = 1; j <= NS; ++j)
    if (rings_of(yeartable, j) >= 1) meanpower += powers[j];
  if (NS > 0) meanpower /= NS;
}
