// plt5: all stored regional curves in one panel.
#include "plots/plt5.h"

#include <algorithm>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

struct Plt5Call {
  Mat<float> rchistory;
  int n, nfits, offset;
  float missing;
};
Plt5Call call;
PlotStyle style;

// Fits past the end of the history have no columns.
int fits() { return std::clamp(call.nfits, 0, call.rchistory.cols / 2); }
float value(Vec<float> v, long long r) { return r >= 1 && r <= v.n ? v(static_cast<int>(r)) : call.missing; }
// A regional-curve value drawn and counted in the lower limit: present and not 0.
bool shown(float v) { return v != call.missing && v != 0.0f; }

void setup(PlotScreen&) {
  reset_style(style);
  style.colors[0] = 1;  // red
  style.colors[1] = 9;  // blue
  style.xmin = 0.0f;
  style.xmax = static_cast<float>(call.n);
  // Both columns of every fit: the largest value, and the smallest but 0.
  for (int j = 1; j <= 2 * fits(); ++j) {
    Vec<float> v = call.rchistory.col(j);
    for (int r = 1; r <= v.n; ++r) {
      if (v(r) == call.missing) continue;
      style.ymax = std::max(style.ymax, v(r));
      if (v(r) != 0.0f) style.ymin = std::min(style.ymin, v(r));
    }
  }
  ticit(style);
}

void regional_curve(int k) {
  Vec<float> rc = call.rchistory.col(2 * k - 1);
  Points& p = curve_points();
  for (long long i = 1; i <= std::min(call.n, MAXPOINTS); ++i) {
    float v = value(rc, call.offset + i);
    if (shown(v)) add_point(p, call.offset + i, v);
  }
  draw_points(p);
}

void panels(PlotScreen&) {
  Axes axes = style_axes(style);
  axes.xhi += 10.0f;  // ten biological years beyond the data
  panel(FRAME_VIEWPORT, axes);
  labels("Biological Year", "Y", "Regional Curves");
  pen(style.colors[0], 1);
  mtext("b", -26.5, 0.41, 0.0, "Initial");
  pen(style.colors[1], 1);
  mtext("b", -26.5, 0.49, 0.0, "/Final");
  for (int k = 1; k <= fits(); ++k) {
    pen(k == fits() ? style.colors[1] : k == 1 ? style.colors[0] : 15, 1);
    regional_curve(k);
  }
  pen(15, 1);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void plt5(Mat<float> rchistory, int n, int nfits, int offset, float missing) {
  call = {rchistory, n, nfits, offset, missing};
  plot_screen(screen);
}
