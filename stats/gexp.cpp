/*
 * Dividing y by position and taking logs turns the curve into a straight line. One pass gathers
 * the usable points into px and pz, a regression about their means gives slope and intercept, and
 * the curve is then written for positions 1..nout, including those the fit skipped.
 */
#include "stats/gexp.h"

#include <cmath>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"

namespace {

[[noreturn]] void gexp_stop(std::string_view message) {
  say_empty();
  say(message);
  say_empty();
  pause("");
  end_run(1);
}

}  // namespace

void gexp(Vec<float> y, int nout, int nfit, Vec<float> curve, Vec<float> px, Vec<float> pz, Vec<float> coef,
          float missing) {
  if (nfit < 1) gexp_stop(" *** n .le. 0 in sbr gexp ***");
  int m = 0;
  for (int i = 1; i <= nfit; ++i) {
    if (y(i) <= 0.0f || y(i) == missing) continue;
    ++m;
    px(m) = static_cast<float>(i);
    pz(m) = std::log(y(i)) - std::log(static_cast<float>(i));
  }
  if (m == 0) gexp_stop(" *** n1 .le. 0 in sbr gexp ***");
  double xbar = 0, zbar = 0;
  for (int k = 1; k <= m; ++k) {
    xbar += px(k);
    zbar += pz(k);
  }
  xbar /= m;
  zbar /= m;
  double sxx = 0, sxz = 0;
  for (int k = 1; k <= m; ++k) {
    sxx += (px(k) - xbar) * (px(k) - xbar);
    sxz += (px(k) - xbar) * (pz(k) - zbar);
  }
  // least-squares slope of z on position (r*sz/sx, without its 0/0 when z
  // is constant); one point fixes no slope
  const double slope = sxx > 0.0 ? sxz / sxx : 0.0;
  const double a = std::exp(zbar - slope * xbar);
  for (int i = 1; i <= nout; ++i) curve(i) = static_cast<float>(i * a * std::exp(slope * i));
  coef(1) = static_cast<float>(a);
  // The regression slope is the exponent's own sign, while b is defined with a minus: a slope of
  // -0.02 is returned as b = 0.02.
  coef(2) = static_cast<float>(-slope);
}
