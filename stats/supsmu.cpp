#include "stats/supsmu.h"

#include <algorithm>
#include <cmath>

namespace {

// The tweeter, midrange and woofer spans, and the constants big, small and
// the scale fraction of the variance floor.
constexpr float spans[3] = {0.05f, 0.2f, 0.5f};
constexpr float big = 1.0e20f, sml = 1.0e-7f, eps = 1.0e-3f;

// The running weighted sums of one window: weight W, means xm and ym,
// Sxx (var) and Sxy (cvar).
struct Window {
  double W = 0.0, xm = 0.0, ym = 0.0, var = 0.0, cvar = 0.0;

  void add(double x, double y, double w) {
    const double fbo = W;
    W += w;
    if (W > 0.0) {
      xm = (fbo * xm + w * x) / W;
      ym = (fbo * ym + w * y) / W;
    }
    const double tmp = fbo > 0.0 ? W * w * (x - xm) / fbo : 0.0;
    var += tmp * (x - xm);
    cvar += tmp * (y - ym);
  }
  void remove(double x, double y, double w) {
    const double fbo = W;
    W -= w;
    const double tmp = W > 0.0 ? fbo * w * (x - xm) / W : 0.0;
    var -= tmp * (x - xm);
    cvar -= tmp * (y - ym);
    if (W > 0.0) {
      xm = (fbo * xm - w * x) / W;
      ym = (fbo * ym - w * y) / W;
    }
  }
};

// Each run of equal positions gets the weighted mean of its smoothed values.
void tied_means(int n, Vec<float> x, Vec<float> w, Vec<float> g) {
  int j = 1;
  while (j <= n) {
    const int j0 = j;
    double sy = static_cast<double>(g(j)) * w(j), fbw = w(j);
    while (j < n && x(j + 1) <= x(j)) {
      ++j;
      sy += static_cast<double>(w(j)) * g(j);
      fbw += w(j);
    }
    if (j > j0) {
      const float a = fbw > 0.0 ? static_cast<float>(sy / fbw) : 0.0f;
      for (int i = j0; i <= j; ++i) g(i) = a;
    }
    ++j;
  }
}

}  // namespace

void smooth(int n, Vec<float> x, Vec<float> y, Vec<float> w, float span, int iper, float vsmlsq, Vec<float> g,
            Vec<float> acvr) {
  int ibw = static_cast<int>(0.5f * span * static_cast<float>(n) + 0.5f);
  if (ibw < 2) ibw = 2;
  // a window wider than the series is the whole series
  const int it = std::min(2 * ibw + 1, n);
  Window s;
  for (int i = 1; i <= it; ++i) s.add(x(i), y(i), w(i));
  for (int j = 1; j <= n; ++j) {
    // the window moves while it is inside the series
    const int out = j - ibw - 1, in = j + ibw;
    if (out >= 1 && in <= n) {
      s.remove(x(out), y(out), w(out));
      s.add(x(in), y(in), w(in));
    }
    const double a = s.var > vsmlsq ? s.cvar / s.var : 0.0;
    g(j) = static_cast<float>(a * (x(j) - s.xm) + s.ym);
    if (iper <= 0) continue;
    // cross-validation residual: the point's own leverage removed
    double h = s.W > 0.0 ? 1.0 / s.W : 0.0;
    if (s.var > vsmlsq) h += (x(j) - s.xm) * (x(j) - s.xm) / s.var;
    const double d = 1.0 - w(j) * h;
    if (d > 0.0)
      acvr(j) = static_cast<float>(std::fabs(y(j) - g(j)) / d);
    else
      acvr(j) = j > 1 ? acvr(j - 1) : 0.0f;
  }
  tied_means(n, x, w, g);
}

void supsmu(int n, Vec<float> x, Vec<float> y, Vec<float> w, int iper, float span, float alpha, Vec<float> g,
            Mat<float> sc) {
  (void)iper;  // only the non-periodic smoother is provided
  if (n < 1) return;
  if (x(n) <= x(1)) {
    // all positions equal: the weighted mean
    float sy = 0.0f, sw = 0.0f;
    for (int j = 1; j <= n; ++j) {
      sy += w(j) * y(j);
      sw += w(j);
    }
    const float a = sw > 0.0f ? sy / sw : 0.0f;
    for (int j = 1; j <= n; ++j) g(j) = a;
    return;
  }
  Mat<float> s{sc.p, n, 7};  // n rows per column
  Vec<float> none{};
  if (n < 5) {
    // too short for the scale and the smallest window: one line through all
    const float scale = x(n) - x(1);
    smooth(n, x, y, w, 1.0f, -1, (eps * scale) * (eps * scale), g, none);
    return;
  }
  int i = n / 4, j = 3 * i;
  float scale = x(j) - x(i);
  while (scale <= 0.0f) {
    if (j < n) ++j;
    if (i > 1) --i;
    scale = x(j) - x(i);
  }
  const float vsmlsq = (eps * scale) * (eps * scale);
  if (span > 0.0f) {
    smooth(n, x, y, w, span, 1, vsmlsq, g, s.col(1));
    return;
  }
  // the three spans' smooths and their smoothed cross-validation residuals
  for (int k = 1; k <= 3; ++k) {
    smooth(n, x, y, w, spans[k - 1], 1, vsmlsq, s.col(2 * k - 1), s.col(7));
    smooth(n, x, s.col(7), w, spans[1], -1, vsmlsq, s.col(2 * k), none);
  }
  // the best span per point, pulled toward the woofer by the bass control
  for (int t = 1; t <= n; ++t) {
    float resmin = big;
    for (int k = 1; k <= 3; ++k) {
      if (s(t, 2 * k) < resmin) {
        resmin = s(t, 2 * k);
        s(t, 7) = spans[k - 1];
      }
    }
    if (alpha > 0.0f && alpha <= 10.0f && resmin < s(t, 6) && resmin > 0.0f)
      s(t, 7) += (spans[2] - s(t, 7)) * std::pow(std::max(sml, resmin / s(t, 6)), 10.0f - alpha);
  }
  smooth(n, x, s.col(7), w, spans[1], -1, vsmlsq, s.col(2), none);
  // interpolate between the smooths of the two nearest spans
  for (int t = 1; t <= n; ++t) {
    s(t, 2) = std::clamp(s(t, 2), spans[0], spans[2]);
    float f = s(t, 2) - spans[1];
    if (f >= 0.0f) {
      f = f / (spans[2] - spans[1]);
      s(t, 4) = (1.0f - f) * s(t, 3) + f * s(t, 5);
    } else {
      f = -f / (spans[1] - spans[0]);
      s(t, 4) = (1.0f - f) * s(t, 3) + f * s(t, 1);
    }
  }
  smooth(n, x, s.col(4), w, spans[0], -1, vsmlsq, g, none);
}
