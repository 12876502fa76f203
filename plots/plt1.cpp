// plt1: the regional curve and its fit by biological year.
#include "plots/plt1.h"

#include <algorithm>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

struct Plt1Call {
  Vec<float> RC, fRC;
  int i0, i1;
  float missing;
  std::string_view title;
  int offset;
};
Plt1Call call;
PlotStyle style;

constexpr std::string_view LINES[] = {
    "| line color         [4]  min. x          [15] |",
    "| curve  color       [5]  max. y          [16] |",
    "| line style         [-]  min. y          [17] |",
    "| curve width        [-]  max. z           [-] |",
};

// Row r of a curve; rows past its end are missing.
float row(Vec<float> v, long long r) { return r >= 1 && r <= v.n ? v(static_cast<int>(r)) : call.missing; }

// The last of the first n points i0, i0 + 1, ..., no further than i1.
long long last_row(long long n) { return std::min<long long>(call.i1, call.i0 + static_cast<long long>(n) - 1); }

void setup(PlotScreen&) {
  reset_style(style);
  style.xmin = 0.0f;
  style.xmax = static_cast<float>(static_cast<long long>(call.i1) + call.offset);
  style.ymin = 9999.0f;
  style.ymax = -9999.0f;
  for (Vec<float> v : {call.RC, call.fRC}) {
    for (int i = std::max(call.i0, 1); i <= std::min(call.i1, v.n); ++i)
      if (v(i) != call.missing) widen(v(i), style.ymin, style.ymax);
  }
  ticit(style);
}

// The number of points i0, i0 + 1, ... whose fit value is present.
int fitted_points() {
  int count = 0;
  for (long long i = call.i0; i <= last_row(MAXPOINTS); ++i)
    if (row(call.fRC, i + call.offset) != call.missing) ++count;
  return count;
}

// Points 1 to count of a curve: x = i + offset, the value of row i + offset.
void rc_curve(Vec<float> v, int count) {
  Points& p = curve_points();
  for (long long i = call.i0; i <= last_row(count); ++i) add_point(p, i + call.offset, row(v, i + call.offset));
  draw_points(p);
}

void panels(PlotScreen&) {
  frame_panel(style);
  labels("Biological Year", "Y", call.title.substr(0, 30));
  int count = fitted_points();
  pen(style.colors[0], 1);
  rc_curve(call.RC, count);
  pen(style.colors[1], 2);
  rc_curve(call.fRC, count);
  pen(15, 1);
}

PlotScreen screen = [] {
  PlotScreen sc = screen_for(style, LINES, setup, panels);
  sc.extra = z2_options;
  return sc;
}();

}  // namespace

void plt1(Vec<float> RC, Vec<float> fRC, int i0, int i1, float missing, std::string_view title, int offset) {
  call = {RC, fRC, i0, i1, missing, title, offset};
  plot_screen(screen);
}
