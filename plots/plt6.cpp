// plt6: two power spectra on a logarithmic power axis.
#include "plots/plt6.h"

#include <algorithm>
#include <cmath>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

struct Plt6Call {
  Mat<float> spectra;
  int n;
  std::string_view label1, label2;
};
Plt6Call call;
PlotStyle style;

int rows() { return std::clamp(call.n, 0, call.spectra.rows); }

// log10 of a power, as the natural logarithm times log10(e); NaN for a
// power that has none (the curve then breaks there).
float log_power(float power) { return power > 0.0f ? std::log(power) * 0.4342945f : NAN; }

void setup(PlotScreen&) {
  reset_style(style);
  style.colors[0] = 9;  // blue
  style.colors[1] = 1;  // red
  for (int i = 1; i <= rows(); ++i) {
    widen(call.spectra(i, 1), style.xmin, style.xmax);
    for (int c = 2; c <= std::min(3, call.spectra.cols); ++c) {
      float y = log_power(call.spectra(i, c));
      if (std::isfinite(y)) widen(y, style.ymin, style.ymax);
    }
  }
  ticit(style.xmin, style.xmax, style.ymin, style.ymax, style.zmin, style.zmax, style.xminor, style.yminor,
        style.zminor, style.xmajor, style.ymajor, style.zmajor);
}

void spectrum_curve(int c) {
  Points& p = curve_points();
  for (int i = 1; i <= rows(); ++i) add_point(p, call.spectra(i, 1), log_power(call.spectra(i, c)));
  draw_points(p);
}

void panels(PlotScreen&) {
  frame_panel(style);
  labels("Frequency (cycles/yr.)", "log10 Power", "");
  // The two labels stand side by side above the top right of the plot.
  pen(style.colors[0], 1);
  mtext("rv", -43.25, 1.065, 0.0, call.label1);
  spectrum_curve(2);
  pen(style.colors[1], 1);
  mtext("rv", -43.25 + 24.0, 1.065, 0.0, call.label2);
  spectrum_curve(3);
  pen(15, 1);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void plt6(Mat<float> spectra, int n, std::string_view label1, std::string_view label2) {
  call = {spectra, n, label1, label2};
  plot_screen(screen);
}
