// The fit of the regional curve under a regional-curve code.
#include <algorithm>
#include <cmath>

#include "engine/rcurve.h"
#include "series/store.h"
#include "stats/curvefits.h"
#include "stats/gamoeba.h"
#include "stats/gexp.h"
#include "stats/hughdi.h"
#include "stats/lowess.h"
#include "stats/msmoor.h"
#include "stats/spline.h"
#include "stats/supsmu.h"

namespace {

// Work storage, sized for the longest curve.
float positions[MAXYEARS], weights[MAXYEARS], copied[MAXYEARS], flattened[MAXYEARS], scratchx[MAXYEARS],
    scratchz[MAXYEARS];
float smoscratch[MAXYEARS * 7];
int stiffness[MAXYEARS];
float vertices[6 * 5], values[6], vertexwork[5];

Vec<float> view(float* p, int n) { return Vec<float>{p, n}; }

Vec<float> abscissa(int n) {
  Vec<float> t = view(positions, n);
  for (int i = 1; i <= n; ++i) t(i) = static_cast<float>(i);
  return t;
}

// fit(m+1..n) := fit(m): the methods that give no curve beyond their points.
void hold_last(Vec<float> fit, int n, int m) {
  for (int i = m + 1; i <= n; ++i) fit(i) = fit(m);
}

void mean_line(Vec<float> y, Vec<float> fit, int n, int m) {
  float mean;
  xmean2(y, m, mean);
  for (int i = 1; i <= n; ++i) fit(i) = mean;
}

// A smoothing spline of `years` over the first m points. Too few points for
// a spline (it marks its failure and writes nothing else) give the mean line.
void fixed_spline(Vec<float> y, Vec<float> fit, int n, int m, int years) {
  float p;
  spline(m, y, fit, p, years);
  if (spline_failed(fit))
    mean_line(y, fit, n, m);
  else
    hold_last(fit, n, m);
}

// The line through the first m points; with `rising` not 0 a line that
// rises becomes the mean line, reported as code `rising`.
void line_fit(Vec<float> y, Vec<float> fit, int n, int m, Vec<float> coef, int& code, int rising) {
  trend(n, m, y, fit, coef(3), coef(5));
  if (rising == 0 || !(coef(3) > 0.0f)) return;
  mean_line(y, fit, n, m);
  code = rising;
}

// Code -2: the age-dependent spline; a rise at the end of the fit is
// flattened from where it starts and the flattened fit smoothed again.
void age_spline(Vec<float> y, Vec<float> fit, int n, int m, int splinestart) {
  Vec<int> stiff{stiffness, m};
  lsmake(m, splinestart, stiff);
  spline2(m, y, fit, stiff);
  if (spline_failed(fit)) {
    mean_line(y, fit, n, m);
    return;
  }
  // (A fit that rises all the way is flattened from its first point.)
  int start = m;
  while (start >= 2 && fit(start) > fit(start - 1)) --start;
  if (start < m) {
    Vec<float> flat = view(flattened, m);
    for (int i = 1; i <= m; ++i) flat(i) = i > start ? fit(start) : fit(i);
    spline2(m, flat, fit, stiff);
  }
  hold_last(fit, n, m);
}

void super_smoother(Vec<float> y, Vec<float> fit, int n, int m, float alpha) {
  Vec<float> w = view(weights, m);
  for (int i = 1; i <= m; ++i) w(i) = 1.0f;
  supsmu(m, abscissa(m), y, w, 1, m < 40 ? 0.3f : 0.0f, alpha, fit, Mat<float>{smoscratch, MAXYEARS, 7});
  hold_last(fit, n, m);
}

// A window below 0 is a percentage of the curve's points (the form the
// regional-curve menu offers besides a fixed width).
bool percent_window(int rcswindow) { return rcswindow < 0; }

// Running medians of span rcswindow; an even span is lowered by 1 and
// written back. A percentage gives the span of this curve only, and leaves
// the percentage as it is.
void running_medians(Vec<float> y, Vec<float> fit, int n, int m, int& rcswindow) {
  int span = rcswindow;
  if (percent_window(rcswindow))
    span = std::max(1, static_cast<int>(static_cast<float>(-rcswindow) / 100.0f * static_cast<float>(m)));
  // msmoor overwrites what it smooths; a span it refuses leaves the curve
  // unsmoothed.
  Vec<float> x = view(copied, m);
  for (int i = 1; i <= m; ++i) fit(i) = x(i) = y(i);
  int npass = 0, ierr = 0;
  msmoor(x, fit, view(scratchx, MAXYEARS), m, span, npass, ierr, MAXYEARS);
  if (!percent_window(rcswindow)) rcswindow = span;
  hold_last(fit, n, m);
}

// The general growth curve by the downhill simplex from `start` (model 1:
// A, B, K; model 2: A, B, D, K; model 3: A, C, B, D, K).
void simplex_fit(Vec<float> y, Vec<float> fit, int n, int m, Vec<float> coef, int model, const float* start) {
  const int q = model + 2;
  Simplex s{Mat<float>{vertices, 6, 5}, view(values, 6), q, 0};
  for (int j = 1; j <= 5; ++j) s.p(1, j) = j <= q ? start[j - 1] : 0.0f;
  GrowthData data{model, MAXYEARS, m, abscissa(m), y};
  float ss;
  gamoeba(s, view(vertexwork, 5), data, n, fit, ss);
  for (int j = 1; j <= q; ++j) coef(j) = s.p(1, j);
  coef(7) = ss;
}

}  // namespace

void detrend2(Vec<float> y, Vec<float> fit, int n, int m, Vec<float> coef, int& code, int& rcswindow, float& alpha,
              int splinestart) {
  for (int k = 1; k <= 7; ++k) coef(k) = 0.0f;
  const int c = code;
  if (c == -5) {
    super_smoother(y, fit, n, m, alpha);
  } else if (c == -4) {
    // (the percentage form gives the same fraction as its positive value)
    alpha = static_cast<float>(percent_window(rcswindow) ? -rcswindow : rcswindow) / 100.0f;
    lowess(abscissa(m), y, fit, m, alpha);
    hold_last(fit, n, m);
  } else if (c == -3) {
    running_medians(y, fit, n, m, rcswindow);
  } else if (c == -2) {
    age_spline(y, fit, n, m, splinestart);
  } else if (c == 1 || c == 2) {
    // negative exponential: kept when it decays to an asymptote of 0 or above
    curve(n, m, y, fit, coef);
    if (coef(2) > 0.0f && coef(5) >= 0.0f) return;
    for (int k = 1; k <= 7; ++k) coef(k) = 0.0f;
    code = c == 1 ? 4 : 5;
    line_fit(y, fit, n, m, coef, code, c == 1 ? 0 : 5);
  } else if (c == 3) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    simplex_fit(y, fit, n, m, coef, 1, zero);
    if (coef(2) < 0.0f) return;
    for (int k = 1; k <= 7; ++k) coef(k) = 0.0f;
    code = 4;
    line_fit(y, fit, n, m, coef, code, 0);
  } else if (c == 4 || c == 5) {
    line_fit(y, fit, n, m, coef, code, c == 5 ? 6 : 0);
  } else if (c == 6) {
    mean_line(y, fit, n, m);
  } else if (c == 7) {
    // Hugershoff start a t^b exp(c t): A = a, C = b, B = c
    hughdi(abscissa(n), y, n, m, fit, coef, MISSING);
    const float start[5] = {coef(1), coef(2), coef(3), 0.0f, 0.0f};
    simplex_fit(y, fit, n, m, coef, 3, start);
  } else if (c == 8) {
    // general exponential start a t exp(-b t): A = a, B = -b
    gexp(y, n, m, fit, view(scratchx, MAXYEARS), view(scratchz, MAXYEARS), coef, MISSING);
    const float start[4] = {coef(1), -coef(2), 0.0f, 0.0f};
    simplex_fit(y, fit, n, m, coef, 2, start);
  } else if (c >= 10) {
    fixed_spline(y, fit, n, m, c);
  } else if (c <= -10) {
    fixed_spline(y, fit, n, m, static_cast<int>(static_cast<float>(-c) / 100.0f * static_cast<float>(m)));
  } else {
    fixed_spline(y, fit, n, m, 0);
  }
}
