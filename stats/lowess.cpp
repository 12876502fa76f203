#include "stats/lowess.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "stats/sort.h"

namespace {

// Robustness weights from the residuals: bisquare of the residual over six
// times the median absolute residual (rw also serves as the sort buffer).
// False when more than half of the points are fitted exactly: the median
// absolute residual is negligible beside the mean one, or no larger than
// the single-precision rounding of a local fit (`rounding`). Weighting
// rounding residues would throw good points away: a straight line would
// lose its ends, a constant series with one spike would be bent to one side.
bool robustness_weights(Vec<float> res, Vec<float> rw, int n, double rounding) {
  double sc = 0.0;
  for (int i = 1; i <= n; ++i) {
    rw(i) = std::fabs(res(i));
    sc += rw(i);
  }
  sc /= n;
  sort(n, rw);
  const int m1 = n / 2 + 1, m2 = n - n / 2;
  const float cmad = 3.0f * (rw(m1) + rw(m2));
  if (cmad < 1.0e-7 * sc || cmad <= 6.0 * rounding) return false;
  const float c9 = 0.999f * cmad, c1 = 0.001f * cmad;
  for (int i = 1; i <= n; ++i) {
    const float r = std::fabs(res(i));
    if (r <= c1) {
      rw(i) = 1.0f;
    } else if (r <= c9) {
      const float u = res(i) / cmad;
      rw(i) = (1.0f - u * u) * (1.0f - u * u);
    } else {
      rw(i) = 0.0f;
    }
  }
  return true;
}

}  // namespace

void lowest(Vec<float> x, Vec<float> y, int n, float x0, float& ys, int L, int R, Vec<float> w, int userw,
            Vec<float> rw, int& ok) {
  const float range = x(n) - x(1);
  const float h = std::max(x0 - x(L), x(R) - x0);
  const float h9 = 0.999f * h, h1 = 0.001f * h;
  // tricube weights; the scan ends at the first point too far right
  float a = 0.0f;
  int j = L;
  while (j <= n) {
    w(j) = 0.0f;
    const float r = std::fabs(x(j) - x0);
    if (r <= h9) {
      if (r <= h1) {
        w(j) = 1.0f;
      } else {
        const float u = r / h;
        const float v = 1.0f - u * u * u;
        w(j) = v * v * v;
      }
      if (userw != 0) w(j) *= rw(j);
      a += w(j);
    } else if (x(j) > x0) {
      break;
    }
    ++j;
  }
  const int nrt = j - 1;
  if (a <= 0.0f) {
    ok = 0;
    return;
  }
  ok = 1;
  for (j = L; j <= nrt; ++j) w(j) /= a;
  if (h > 0.0f) {
    // weighted least squares: a straight line when the points spread enough
    a = 0.0f;
    for (j = L; j <= nrt; ++j) a += w(j) * x(j);
    float b = x0 - a;
    float c = 0.0f;
    for (j = L; j <= nrt; ++j) c += w(j) * (x(j) - a) * (x(j) - a);
    if (std::sqrt(c) > 0.001f * range) {
      b /= c;
      for (j = L; j <= nrt; ++j) w(j) *= b * (x(j) - a) + 1.0f;
    }
  }
  ys = 0.0f;
  for (j = L; j <= nrt; ++j) ys += w(j) * y(j);
}

void lowess(Vec<float> /*x*/, Vec<float> y, Vec<float> g, int n, float f) {
  static float xbuf[LOWESS_MAXN], resbuf[LOWESS_MAXN], rwbuf[LOWESS_MAXN], wbuf[LOWESS_MAXN];
  if (n > LOWESS_MAXN) {
    say_empty();
    say(" lowess: more than" + fmt_i(LOWESS_MAXN, 5) + " values to smooth.");
    end_run(1);
  }
  if (n < 2) {
    g(1) = y(1);
    return;
  }
  Vec<float> xs{xbuf, n}, res{resbuf, n}, rw{rwbuf, n}, w{wbuf, n};
  for (int i = 1; i <= n; ++i) xs(i) = static_cast<float>(i);
  // points in each local fit: int(f n), at most n, at least 2 (compared
  // before the conversion, so that no fraction is too large to convert)
  const float fn = f * static_cast<float>(n);
  const int q = !(fn >= 2.0f) ? 2 : fn >= static_cast<float>(n) ? n : static_cast<int>(fn);
  // The residual that rounding alone leaves in a local fit of q points
  // summed in single precision grows with the square root of q.
  double level = 0.0;
  for (int i = 1; i <= n; ++i) level += std::fabs(y(i));
  const double rounding = std::sqrt(static_cast<double>(q)) * FLT_EPSILON * level / n;
  // one plain pass, then two passes with robustness weights
  for (int pass = 1; pass <= 3; ++pass) {
    int L = 1, R = q;
    for (int i = 1; i <= n; ++i) {
      // move the neighbourhood right while that brings it closer to x(i)
      while (R < n && xs(i) - xs(L) > xs(R + 1) - xs(i)) {
        ++L;
        ++R;
      }
      int ok = 0;
      lowest(xs, y, n, xs(i), g(i), L, R, w, pass > 1 ? 1 : 0, rw, ok);
      if (ok == 0) g(i) = y(i);
    }
    if (pass == 3) break;
    for (int i = 1; i <= n; ++i) res(i) = y(i) - g(i);
    if (!robustness_weights(res, rw, n, rounding)) break;
  }
}
