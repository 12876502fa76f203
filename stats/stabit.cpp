// Variance stabilization by a spline of the absolute deviations.
//
// Both routines share the frame: a reference level, the signed absolute
// deviations from it, a smooth curve through them, the ratios of the
// deviations to the curve, and the ratios brought back to the reference
// mean and standard deviation. They differ in the years that set the
// references and in the curve.
//
// A curve that cannot divide (a spline's failure marker, a value of 0 or
// below, no spread left in the ratios) gives no stabilization: the
// stabilized chronology is then the chronology itself.
#include "stats/stabit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "stats/spline.h"
#include "stats/supsmu.h"

namespace {

// Work storage, grown to the longest chronology and kept between calls.
struct Work {
  std::vector<float> abscissa, weights, picked, smooth, first, ratio, scratch;
  std::vector<int> stiffness;
  std::vector<char> sign;  // '-' where the deviation is negative, else '+'
};

Work& work(int n) {
  static Work w;
  if (static_cast<int>(w.abscissa.size()) < n) {
    w.abscissa.resize(n);
    w.weights.resize(n);
    w.picked.resize(n);
    w.smooth.resize(n);
    w.first.resize(n);
    w.ratio.resize(n);
    w.scratch.resize(static_cast<std::size_t>(n) * 7);
    w.stiffness.resize(n);
    w.sign.resize(n);
  }
  return w;
}

Vec<float> vec(std::vector<float>& v, int n) { return {v.data(), n}; }

// Mean and standard deviation of the values of x in the chosen years
// (depth above `above`), or of every year when `above` is below 0.
void mean_sd_of(Vec<float> x, Vec<int> depth, int n, int above, float& mean, float& sd) {
  Work& w = work(n);
  int k = 0;
  for (int i = 1; i <= n; ++i)
    if (above < 0 || depth(i) > above) w.picked[k++] = x(i);
  mnsd(vec(w.picked, k), k, mean, sd);
}

// Signs and absolute deviations from m, in the years with depth above
// `above` (every year when it is below 0).
void deviations(Vec<float> x, Vec<int> depth, int n, int above, float m) {
  Work& w = work(n);
  for (int i = 1; i <= n; ++i) {
    if (above >= 0 && depth(i) <= above) continue;
    w.sign[i - 1] = x(i) - m < 0.0f ? '-' : '+';
    x(i) = std::fabs(x(i) - m);
  }
}

bool divides(Vec<float> curve, Vec<int> depth, int n, int above) {
  if (spline_failed(curve)) return false;
  for (int i = 1; i <= n; ++i)
    if ((above < 0 || depth(i) > above) && !(curve(i) > 0.0f)) return false;
  return true;
}

// The signed ratio of each deviation to the curve.
void ratios(Vec<float> x, Vec<float> curve, Vec<int> depth, int n, int above) {
  Work& w = work(n);
  for (int i = 1; i <= n; ++i) {
    if (above >= 0 && depth(i) <= above) continue;
    const float r = x(i) / curve(i);
    w.ratio[i - 1] = w.sign[i - 1] == '-' ? -r : r;
  }
}

// The ratios at the reference level: (r - mr) / sr * s + m, 0 for a
// negative result; or, when there is nothing to divide by, the
// chronology rebuilt from its deviations.
void rescale(Vec<float> x, Vec<float> stable, Vec<int> depth, int n, int above, float m, float s, float mr,
             float sr, bool ok) {
  Work& w = work(n);
  for (int i = 1; i <= n; ++i) {
    if (above >= 0 && depth(i) <= above) continue;
    if (!ok) {
      stable(i) = w.sign[i - 1] == '-' ? m - x(i) : m + x(i);
      continue;
    }
    const float v = (w.ratio[i - 1] - mr) / sr * s + m;
    stable(i) = v < 0.0f ? 0.0f : v;
  }
}

// The age-dependent spline from stiffness 20 through y.
void age_spline(Vec<float> y, Vec<float> curve, int n) {
  Work& w = work(n);
  Vec<int> stiffness{w.stiffness.data(), n};
  lsmake(n, 20, stiffness);
  spline2(n, y, curve, stiffness);
}

// Holds a rising end at its last level: every year after the last one at
// which the curve does not rise takes that year's value. A curve that
// rises all the way has no such year and stays as it is.
void flatten_end(Vec<float> c, int n) {
  for (int j = n; j >= 2; --j)
    if (c(j) <= c(j - 1)) {
      for (int i = j + 1; i <= n; ++i) c(i) = c(j);
      return;
    }
}

}  // namespace

void stabit(Vec<float> x, Vec<float> curve, Vec<float> stable, Vec<int> depth, int n) {
  Work& w = work(n);
  int deep = 0;  // years with five or more series
  for (int i = 1; i <= n; ++i) deep += depth(i) > 4;
  const int above = deep > n / 3 ? 4 : -1;
  float m, s;
  mean_sd_of(x, depth, n, above, m, s);
  deviations(x, depth, n, -1, m);
  for (int i = 1; i <= n; ++i) {
    w.abscissa[i - 1] = static_cast<float>(i);
    w.weights[i - 1] = 1.0f;
  }
  supsmu(n, vec(w.abscissa, n), x, vec(w.weights, n), 1, deep < 40 ? 0.3f : 0.0f, 3.0f, vec(w.smooth, n),
         Mat<float>{w.scratch.data(), n, 7});
  Vec<float> first = vec(w.first, n);
  age_spline(vec(w.smooth, n), first, n);
  const bool spline_ok = !spline_failed(first);
  if (spline_ok) {
    flatten_end(first, n);
    age_spline(first, curve, n);
  } else {
    curve(1) = first(1);
  }
  const bool ok = spline_ok && divides(curve, depth, n, -1);
  float mr = 0.0f, sr = 0.0f;
  if (ok) {
    ratios(x, curve, depth, n, -1);
    mean_sd_of(vec(w.ratio, n), depth, n, above, mr, sr);
  }
  rescale(x, stable, depth, n, -1, m, s, mr, sr, ok && sr > 0.0f);
}

void stabit1(Vec<float> x, Vec<float> curve, Vec<float> stable, Vec<int> depth, int n, Vec<int> stiffness) {
  Work& w = work(n);
  Moments level;
  moment1(x, depth, n, level);
  const float m = level.ave, s = level.sdev;
  deviations(x, depth, n, 0, m);
  // -10 and below: that percent of the chronology's length, in years; a
  // percentage too large for the years to fit an integer is the stiffest
  // spline there is.
  if (stiffness(1) <= -10) {
    const long long years = -static_cast<long long>(stiffness(1)) * n / 100;
    stiffness(1) = static_cast<int>(std::min<long long>(years, INT_MAX));
  }
  float p;
  spline(n, x, curve, p, stiffness(1));
  bool ok = divides(curve, depth, n, 0) && s > 0.0f;
  Moments spread;
  if (ok) {
    ratios(x, curve, depth, n, 0);
    moment1(vec(w.ratio, n), depth, n, spread);
    ok = spread.sdev > 0.0f;
  }
  rescale(x, stable, depth, n, 0, m, s, spread.ave, spread.sdev, ok);
}

void moment1(Vec<float> x, Vec<int> depth, int n, Moments& m) {
  Work& w = work(n);
  int k = 0;
  for (int i = 1; i <= n; ++i)
    if (depth(i) > 0) w.picked[k++] = x(i);
  moment(vec(w.picked, k), k, m);
}
