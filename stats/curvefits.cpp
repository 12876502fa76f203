#include "stats/curvefits.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "stats/spline.h"
#include "stats/supsmu.h"

namespace {

constexpr int MAXPOS = 6000;
constexpr float FAILED = -999.0f;

// Work storage of curvefits, sized for the longest series, per thread: the
// series' curves are fitted side by side.
struct Scratch {
  float positions[MAXPOS], unitweights[MAXPOS], extended[MAXPOS], flattened[MAXPOS];
  float smoscratch[MAXPOS * 7];
  int stiffness[MAXPOS];
  float record[7];
};
Scratch& scratch() { return per_thread<Scratch>(); }

Vec<float> view(float* p, int n) { return Vec<float>{p, n}; }

// xmean and xmean2 with nothing to average: the program cannot go on.
[[noreturn]] void no_values(std::string_view message) {
  say_empty();
  say(message);
  pause("");
  end_run(1);
}

// The least-squares exponential for one trial rate beta over y(1..nfit);
// e(t) is kept in the curve vector. False on overflow.
struct Trial {
  double a = 0.0, k = 0.0, ss = 0.0;
};
bool try_rate(double beta, int nfit, Vec<float> y, Vec<float> e, Trial& tr) {
  for (int t = 1; t <= nfit; ++t) {
    if (t * std::fabs(beta) > 112.8) return false;
    e(t) = static_cast<float>(std::exp(-beta * t));
  }
  double Se = 0.0, See = 0.0, Sy = 0.0, Sey = 0.0;
  for (int t = 1; t <= nfit; ++t) {
    Se += e(t);
    See += static_cast<double>(e(t)) * e(t);
    Sy += y(t);
    Sey += static_cast<double>(e(t)) * y(t);
  }
  const double n = nfit;
  if (Se > 1e15 || See > 1e15 || Se < 1e-15 || See < 1e-15) return false;
  tr.k = (See * Sy - Se * Sey) / (See * n - Se * Se);
  tr.a = (Sy - n * tr.k) / Se;
  tr.ss = 0.0;
  for (int t = 1; t <= nfit; ++t) {
    const double r = y(t) - tr.k - tr.a * e(t);
    tr.ss += r * r;
  }
  return true;
}

double mean_of(Vec<float> y, int from, int to) {
  double s = 0.0;
  for (int t = from; t <= to; ++t) s += y(t);
  return s / (to - from + 1);
}

// The search on b: returns the iteration of convergence, 0 when it fails.
int search_rate(int nfit, Vec<float> y, Vec<float> e, double& b, Trial& last) {
  constexpr double DINC = 5e-7;
  double h = 0.0005, ssc = 0.0;
  bool held = false;
  for (int iter = 1; iter <= 34; ++iter) {
    Trial centre, lower;
    if (iter == 1) {
      if (!try_rate(b, nfit, y, e, centre)) return 0;
      ssc = centre.ss;
    }
    const double blo = b - h, bhi = b + h;
    if (!try_rate(blo, nfit, y, e, lower) || !try_rate(bhi, nfit, y, e, last)) return 0;
    bool moved = false;
    if (lower.ss < ssc) {
      b = blo;
      ssc = lower.ss;
      moved = true;
    }
    if (last.ss < ssc) {
      b = bhi;
      ssc = last.ss;
      moved = true;
    }
    if (moved && !held) {
      h = 2.0 * h;
      continue;
    }
    if (!moved) held = true;
    h = h / 2.0;
    if (h <= DINC) return iter;
  }
  say(">> sbr curve: over 34 iterations");
  return 0;
}

void fail_curve(Vec<float> curv, Vec<float> params) {
  params(2) = FAILED;
  curv(1) = FAILED;
}

// Code 8: the age-dependent spline; with endflag 1 a final rise of the
// curve is flattened from where it starts and the flattened curve smoothed
// again.
void age_spline(Vec<float> y, Vec<float> curv, int nout, int splinestart, int endflag) {
  Vec<int> stiff{scratch().stiffness, nout};
  lsmake(nout, splinestart, stiff);
  spline2(nout, y, curv, stiff);
  if (endflag != 1 || spline_failed(curv)) return;
  int r = 0;
  while (nout - r >= 2 && curv(nout - r) > curv(nout - r - 1)) ++r;
  if (r == 0) return;
  Vec<float> flat = view(scratch().flattened, nout);
  for (int t = 1; t <= nout; ++t) flat(t) = curv(t);
  for (int t = nout - r + 1; t <= nout; ++t) flat(t) = curv(nout - r);
  lsmake(nout, splinestart, stiff);
  spline2(nout, flat, curv, stiff);
}

// Code -5: the super smoother over the first nfit values, extended over
// nout by repeating the last smoothed value.
void super_smoother(Vec<float> y, Vec<float> curv, int nout, int nfit, float alpha) {
  Vec<float> x = view(scratch().positions, nout), w = view(scratch().unitweights, nout);
  for (int t = 1; t <= nout; ++t) {
    x(t) = static_cast<float>(t);
    w(t) = 1.0f;
  }
  const float span = nfit < 40 ? 0.3f : 0.0f;
  Mat<float> sc{scratch().smoscratch, MAXPOS, 7};
  supsmu(nfit, x, y, w, 1, span, alpha, curv, sc);
  if (nout <= nfit) return;
  Vec<float> ext = view(scratch().extended, nout);
  for (int t = 1; t <= nfit; ++t) ext(t) = y(t);
  for (int t = nfit + 1; t <= nout; ++t) ext(t) = curv(nfit);
  supsmu(nout, x, ext, w, 1, span, alpha, curv, sc);
}

// The splines: the age-dependent one (code 8), one of `code` years (10 and
// above) or of |code| percent of the fitted length (-10 and below).
void fit_spline(Vec<float> y, Vec<float> curv, int nout, int nfit, int code, int splinestart, int endflag) {
  if (code == 8) {
    age_spline(y, curv, nout, splinestart, endflag);
  } else if (code >= 10) {
    spline1(nfit, y, curv, code);
  } else {
    // in single precision, truncated; years beyond an integer are the
    // stiffest spline there is
    const float years = static_cast<float>(-code) / 100.0f * static_cast<float>(nfit);
    spline1(nfit, y, curv, years < 2147483648.0f ? static_cast<int>(years) : INT_MAX);
  }
}

// The line, or the mean line when it rises by more than `limit`.
void line_or_mean(Vec<float> y, Vec<float> curv, int nout, int nfit, Vec<float> params, int& code, float limit) {
  trend(nout, nfit, y, curv, params(3), params(5));
  if (params(3) > limit) {
    code = 6;
    xmean(y, curv, nout, nfit);
  }
}

}  // namespace

bool spline_code(int code) { return code == 8 || code >= 10 || code <= -10; }

void curvefits(Vec<float> y, Vec<float> curv, int nout, int nfit, int& code, float alpha, int splinestart,
               int endflag) {
  Vec<float> params = view(scratch().record, 7);
  for (int k = 1; k <= 7; ++k) params(k) = 0.0f;
  const int c = code;
  if (c == 1 || c == 2) {
    curve(nout, nfit, y, curv, params);
    if (params(2) > 1e-6f && params(5) >= 1e-6f) return;
    for (int k = 1; k <= 7; ++k) params(k) = 0.0f;
    code = c == 1 ? 3 : 4;
    if (c == 1)
      trend(nout, nfit, y, curv, params(3), params(5));
    else
      line_or_mean(y, curv, nout, nfit, params, code, 1e-6f);
  } else if (c == 3) {
    trend(nout, nfit, y, curv, params(3), params(5));
  } else if (c == 4) {
    line_or_mean(y, curv, nout, nfit, params, code, 0.0f);
  } else if (c == -5) {
    super_smoother(y, curv, nout, nfit, alpha);
  } else if (spline_code(c)) {
    fit_spline(y, curv, nout, nfit, c, splinestart, endflag);
    // A spline that cannot be fitted (a series of fewer than four rings)
    // leaves only its marker: the series takes its mean line instead of
    // whatever curve the vector held before.
    if (!spline_failed(curv)) return;
    code = 6;
    xmean(y, curv, nout, nfit);
  } else {
    // 6, and every code without a fit of its own: never keep an old curve
    code = 6;
    xmean(y, curv, nout, nfit);
  }
}

void curve(int nout, int nfit, Vec<float> y, Vec<float> curv, Vec<float> params) {
  if (nfit < 20) {
    say(">> sbr curve:  only" + fmt_i(nfit, 3) + " values, no exponential curve fit");
    fail_curve(curv, params);
    return;
  }
  double b = (std::log(mean_of(y, 1, 10)) - std::log(mean_of(y, nfit - 9, nfit))) / (nfit - 10);
  if (!(b > 0.0)) b = 1e-8;  // also when a mean is not positive
  Trial last;
  const int iter = search_rate(nfit, y, curv, b, last);
  if (iter == 0 || !std::isfinite(last.a) || !std::isfinite(last.k)) {
    fail_curve(curv, params);
    return;
  }
  if (last.k > 9999.0 || last.a <= 0.0 || b < 0.0) b = 0.0;
  double Sy = 0.0;
  for (int t = 1; t <= nfit; ++t) Sy += y(t);
  params(1) = static_cast<float>(last.a);
  params(2) = static_cast<float>(b);
  params(5) = static_cast<float>(last.k);
  params(6) = static_cast<float>(iter);
  params(7) = static_cast<float>(Sy);
  for (int t = 1; t <= nout; ++t) curv(t) = static_cast<float>(last.a * std::exp(-t * b) + last.k);
}

void trend(int nout, int nfit, Vec<float> y, Vec<float> curv, float& slope, float& intercept) {
  double Sx = 0.0, Sxx = 0.0, Sy = 0.0, Sxy = 0.0;
  for (int t = 1; t <= nfit; ++t) {
    Sx += t;
    Sxx += static_cast<double>(t) * t;
    Sy += y(t);
    Sxy += static_cast<double>(t) * y(t);
  }
  const double n = nfit;
  // one value has no slope: its line is flat
  const double b = nfit >= 2 ? (Sxy - Sy * Sx / n) / (Sxx - Sx * Sx / n) : 0.0;
  slope = static_cast<float>(b);
  intercept = static_cast<float>(Sy / n - b * Sx / n);
  for (int t = 1; t <= nout; ++t) curv(t) = static_cast<float>(t) * slope + intercept;
}

void xmean(Vec<float> y, Vec<float> curv, int nout, int nfit) {
  if (nfit < 1) no_values(" Error in xmean: n=0");
  float sum = 0.0f;
  for (int t = 1; t <= nfit; ++t) sum += y(t);
  const float mean = sum / static_cast<float>(nfit);
  for (int t = 1; t <= nout; ++t) curv(t) = mean;
}

void xmean2(Vec<float> y, int n, float& mean) {
  if (n < 1) no_values(" error in xmean2: n=0");
  mean = 0.0f;
  for (int i = 1; i <= n; ++i) mean += y(i);
  mean /= static_cast<float>(n);
}
