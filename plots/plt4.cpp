// plt4: every stored regional-curve fit in a panel of its own.
#include "plots/plt4.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/fields.h"
#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

struct Plt4Call {
  Mat<float> rchistory;
  int n, nfits, offset;
  float missing;
};
Plt4Call call;
PlotStyle style;

constexpr int MAXPANELS = 15;
constexpr Viewport PANEL_VIEWPORT{0.125, 0.85, 0.2, 0.7};

// Column c (1 the regional curve, 2 its fit) of stored fit k.
Vec<float> fit_column(int k, int c) { return column(call.rchistory, 2 * (k - 1) + c); }
float value(Vec<float> v, long long r) { return r >= 1 && r <= v.n ? v(static_cast<int>(r)) : call.missing; }
int fits() { return std::clamp(call.nfits, 0, MAXPANELS); }

// Columns by rows of panels for the number of fits.
void layout(PlotScreen& sc) {
  const int k = fits();
  sc.ncols = k <= 10 ? 2 : 3;
  sc.nrows = k <= 4 ? 2 : k <= 8 ? 4 : 5;
}

void setup(PlotScreen& sc) {
  reset_style(style);
  style.xmin = 0.0f;
  style.xmax = static_cast<float>(call.n);
  style.ymin = 0.0f;
  for (int k = 1; k <= fits(); ++k)
    for (int c = 1; c <= 2; ++c) {
      Vec<float> v = fit_column(k, c);
      for (int r = 1; r <= v.n; ++r)
        if (v(r) != call.missing) style.ymax = std::max(style.ymax, v(r));
    }
  ticit(style);
  layout(sc);
}

// Column c of fit k in the rows offset + 1 to offset + n where the fit's
// regional curve has a value.
void fit_curve(int k, int c) {
  Vec<float> rc = fit_column(k, 1), v = fit_column(k, c);
  Points& p = curve_points();
  for (long long i = 1; i <= std::min(call.n, MAXPOINTS); ++i) {
    long long r = call.offset + i;
    if (value(rc, r) != call.missing) add_point(p, r, value(v, r));
  }
  draw_points(p);
}

// "Initial RC and Fit", then "Iteration #" with the iteration in columns 14 to 16.
std::string panel_title(int k) { return k == 1 ? "Initial RC and Fit" : "Iteration #  " + fmt_i(k - 1, 3); }

void panels(PlotScreen&) {
  for (int k = 1; k <= fits(); ++k) {
    pen(15, 1);
    panel(PANEL_VIEWPORT, style_axes(style));
    labels("Biological Year", "Y", panel_title(k));
    pen(style.colors[0], 1);
    fit_curve(k, 1);
    pen(style.colors[1], 1);
    fit_curve(k, 2);
  }
  pen(15, 1);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void plt4(Mat<float> rchistory, int n, int nfits, int offset, float missing) {
  if (nfits > MAXPANELS) {
    say_empty();
    say(" Too many Regional curves to plot. Try ");
    say(" plotting them outside this program.");
    pause("Hit RETURN to Continue");
    return;
  }
  call = {rchistory, n, nfits, offset, missing};
  plot_screen(screen);
}
