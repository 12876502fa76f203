// scatplt: log spread against log level, as points with fitted lines.
#include "plots/scatplt.h"

#include <plplot.h>

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/fields.h"
#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

// Draws every series as a scatter of points with its own straight line through them, on one shared
// pair of axes. The entry function copies its arguments into the file-level `call` and starts the
// screen; `setup` then derives the axis limits in `style` from the same points that `panels`
// draws.
struct ScatCall {
  Mat<float> x, y;
  Vec<float> slope, intercept;
  Vec<int> npoints;
  int nseries;
  float rho, intercept0, slope0;
};
ScatCall call;
PlotStyle style;

// A count beyond the columns of x or y, or beyond the npoints entries, is cut to what they hold; a
// negative one gives 0.
int series() { return std::clamp(call.nseries, 0, std::min({call.x.cols, call.y.cols, call.npoints.n})); }
int points(int s) { return std::clamp(call.npoints(s), 0, std::min({call.x.rows, call.y.rows, MAXPOINTS})); }

std::string number(float v) {
  std::string s = fmt_f(v, 14, 5);
  return s.substr(s.find_first_not_of(' '));
}

void setup(PlotScreen&) {
  reset_style(style);
  style.colors[0] = 15;
  style.colors[1] = 1;
  for (int s = 1; s <= series(); ++s)
    for (int i = 1; i <= points(s); ++i) {
      widen(call.x(i, s), style.xmin, style.xmax);
      widen(call.y(i, s), style.ymin, style.ymax);
    }
  // Needs the finished limits, since ticks follow from the spans; it also raises the upper y
  // limit, for example 1.7 to 2.0.
  ticit(style.xmin, style.xmax, style.ymin, style.ymax, style.zmin, style.zmax, style.xminor, style.yminor,
        style.zminor, style.xmajor, style.ymajor, style.zmajor);
  say_empty();
  say(" from scatplt");
}

void panels(PlotScreen&) {
  frame_panel(style);
  const std::string title = fmt_a(
      "Y=" + number(call.intercept0) + " + " + number(call.slope0) + "(x)  Rho= " + number(call.rho), 55);
  labels("log(LEVEL)", "log(SPREAD)", title);
  for (int s = 1; s <= series(); ++s) {
    Points& p = curve_points();
    for (int i = 1; i <= points(s); ++i) add_point(p, call.x(i, s), call.y(i, s));
    pen(style.colors[0], 2);
    plpoin(p.n, p.x, p.y, 1);
    // Reuses the x values and overwrites y with the fitted line, so the symbols must be plotted
    // first. Slope 2 and intercept 1 turn x = 3 into y = 7.
    for (int i = 0; i < p.n; ++i) p.y[i] = call.slope(s) * p.x[i] + call.intercept(s);
    pen(style.colors[1], 2);
    draw_points(p);
  }
  pen(15, 1);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void scatplt(Mat<float> x, Mat<float> y, Vec<float> slope, Vec<float> intercept, Vec<int> npoints, int nseries,
             float rho, float intercept0, float slope0) {
  call = {x, y, slope, intercept, npoints, nseries, rho, intercept0, slope0};
  plot_screen(screen);
}
