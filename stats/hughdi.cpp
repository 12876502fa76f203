/*
 * Logarithms make the growth curve linear in three coefficients, so one sweep accumulates sums,
 * Cramer's rule solves the 3 by 3 system, and the curve is evaluated from the result. A final
 * rescaling acts on the curve and on a alone, leaving b and c as fitted.
 */
#include "stats/hughdi.h"

#include <cmath>

namespace {

double det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Cramer's rule: column k of the matrix replaced by the right-hand side.
double cramer(const double m[3][3], const double r[3], int k, double det) {
  double mk[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mk[i][j] = j == k ? r[i] : m[i][j];
  return det3(mk) / det;
}

}  // namespace

void hughdi(Vec<float> t, Vec<float> y, int nout, int nfit, Vec<float> curve, Vec<float> coef, float missing) {
  // normal equations of ln y = alpha + b ln t + c t
  double n = 0, st = 0, st2 = 0, sl = 0, sl2 = 0, stl = 0, sy = 0, sty = 0, sly = 0;
  for (int i = 1; i <= nfit; ++i) {
    if (y(i) == missing || y(i) <= 0.0f || t(i) <= 0.0f) continue;
    const double ti = t(i), lt = std::log(ti), ly = std::log(static_cast<double>(y(i)));
    n += 1;
    st += ti;
    st2 += ti * ti;
    sl += lt;
    sl2 += lt * lt;
    stl += ti * lt;
    sy += ly;
    sty += ti * ly;
    sly += lt * ly;
  }
  // Rows and columns run in the order alpha, b, c, and r follows the same order; the column index
  // given to cramer depends on it.
  const double m[3][3] = {{n, sl, st}, {sl, sl2, stl}, {st, stl, st2}};
  const double r[3] = {sy, sly, sty};
  const double det = det3(m);
  double alpha = 0, b = 0, c = 0;
  // When the system is not solved, b and c stay 0 and alpha is the mean log; with no usable point
  // alpha stays 0, a constant curve of 1 before rescaling.
  if (n >= 3 && det != 0.0 && std::isfinite(det)) {
    alpha = cramer(m, r, 0, det);
    b = cramer(m, r, 1, det);
    c = cramer(m, r, 2, det);
  } else if (n > 0) {
    alpha = sy / n;
  }
  const double a0 = std::exp(alpha);
  for (int i = 1; i <= nout; ++i) curve(i) = static_cast<float>(a0 * std::pow(t(i), b) * std::exp(c * t(i)));
  // bias factor: the curve's sum brought to the data's
  double sdev = 0, scurve = 0;
  for (int i = 1; i <= nout; ++i) {
    if (y(i) == missing) continue;
    sdev += y(i) - curve(i);
    scurve += curve(i);
  }
  double a = a0;
  // This equals data sum over curve sum: sums of 55 and 50 give 1 + 5/50 = 1.1. Values at or below
  // 0 count here although the fit skipped them.
  const double f = scurve != 0.0 ? 1.0 + sdev / scurve : 1.0;
  if (f != 0.0) {
    a = a0 * f;
    for (int i = 1; i <= nout; ++i) curve(i) = static_cast<float>(curve(i) * f);
  }
  coef(1) = static_cast<float>(a);
  coef(2) = static_cast<float>(b);
  coef(3) = static_cast<float>(c);
}
