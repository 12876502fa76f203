// plt2: every index series of the first detrending, and their yearly mean.
#include "plots/plt2.h"

#include <algorithm>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

struct Plt2Call {
  Mat<float> indexmatrix;
  int NS;
  Mat<int> yeartable;
  float missing;
};
Plt2Call call;
PlotStyle style;
// The first and last year of the mean: the x limits before the ticks.
int meanfirst, meanlast;

constexpr std::string_view LINES[] = {
    "| line color(top)    [4]  min. x          [15] |",
    "| line color(bottom) [5]  max. y          [16] |",
    "| line style         [-]  min. y          [17] |",
    "| curve width        [-]  max. z           [-] |",
};

int series() { return std::clamp(call.NS, 0, call.yeartable.rows); }
int firstyear(int s) { return call.yeartable(s, 1); }
int lastyear(int s) { return call.yeartable(s, 2); }

void setup(PlotScreen&) {
  reset_style(style);
  for (int s = 1; s <= series(); ++s) {
    Vec<float> col = column(call.indexmatrix, s);
    int n = std::min(span_rows(firstyear(s), lastyear(s)), col.n);
    for (int j = 1; j <= n; ++j)
      if (col(j) != call.missing) widen(col(j), style.ymin, style.ymax);
    style.xmin = std::min(style.xmin, static_cast<float>(firstyear(s)));
    style.xmax = std::max(style.xmax, static_cast<float>(lastyear(s)));
  }
  meanfirst = static_cast<int>(style.xmin);
  meanlast = static_cast<int>(style.xmax);
  ticit(style);
}

// The yearly mean of the series values present in each year, through the
// years in which at least one series has a value.
void mean_curve() {
  static double sum[MAXPOINTS];
  static int count[MAXPOINTS];
  const int years = span_rows(meanfirst, meanlast);
  std::fill_n(sum, years, 0.0);
  std::fill_n(count, years, 0);
  for (int s = 1; s <= series(); ++s) {
    Vec<float> col = column(call.indexmatrix, s);
    int n = span_rows(firstyear(s), lastyear(s));
    for (int j = 1; j <= n; ++j) {
      long long k = static_cast<long long>(firstyear(s)) + j - 1 - meanfirst;
      float v = value_at(col, j);
      if (k < 0 || k >= years || v == call.missing) continue;
      sum[k] += v;
      ++count[k];
    }
  }
  Points& p = curve_points();
  for (int k = 0; k < years; ++k)
    if (count[k] != 0) add_point(p, meanfirst + k, sum[k] / count[k]);
  draw_points(p);
}

void panels(PlotScreen&) {
  frame_panel(style);
  labels("Calendar Year", "Y", "First Detrending");
  pen(style.colors[0], 1);
  for (int s = 1; s <= series(); ++s)
    year_curve(column(call.indexmatrix, s), span_rows(firstyear(s), lastyear(s)), firstyear(s));
  pen(15, 1);
  frame_panel(style);
  labels("Calendar Year", "Y", "Average Indices");
  pen(style.colors[1], 1);
  mean_curve();
  pen(15, 1);
}

PlotScreen screen = [] {
  PlotScreen sc = screen_for(style, LINES, setup, panels);
  sc.nrows = 2;  // one column, two rows
  sc.extra = z2_options;
  return sc;
}();

}  // namespace

void plt2(Mat<float> indexmatrix, int NS, Mat<int> yeartable, float missing, std::string_view) {
  call = {indexmatrix, NS, yeartable, missing};
  plot_screen(screen);
}
