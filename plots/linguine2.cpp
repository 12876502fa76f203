// linguine2: two sets of series and a chronology against calendar years.
#include "plots/linguine2.h"

#include <plplot.h>

#include <algorithm>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

// Draws two sets of yearly series and an optional chronology in one panel. The entry function
// stores its arguments in `call` and hands `screen` to the frame, which runs setup for the axis
// limits and panels for the drawing. Both read `call` and share `style`, so `call` must be filled
// before the frame starts.
struct Linguine2Call {
  Mat<float> seta, setb;
  Vec<float> chron;
  int NS;
  Mat<int> yeartable;
  const PlotTexts* texts;
};
Linguine2Call call;
PlotStyle style;

// Series 1 to NS, as many as the year table has rows for besides the
// chronology's row NS+1.
int series() { return std::clamp(call.NS, 0, call.yeartable.rows - 1); }
int firstyear(int s) { return call.yeartable(s, 1); }
int lastyear(int s) { return call.yeartable(s, 2); }

// The smallest and largest value of a set that is not missing.
void set_range(Mat<float> set, float& lo, float& hi) {
  for (int s = 1; s <= series(); ++s) {
    Vec<float> col = column(set, s);
    // The year span can be longer than the column, so the smaller count keeps col(j) inside the
    // view.
    int n = std::min(span_rows(firstyear(s), lastyear(s)), col.n);
    for (int j = 1; j <= n; ++j)
      if (col(j) != PLOT_MISSING) widen(col(j), lo, hi);
  }
}

void setup(PlotScreen&) {
  reset_style(style);
  style.colors[0] = 15;
  style.colors[1] = 1;
  float xlo = 100000.0f, xhi = -100000.0f;
  for (int s = 1; s <= series(); ++s) {
    xlo = std::min(xlo, static_cast<float>(firstyear(s)));
    xhi = std::max(xhi, static_cast<float>(lastyear(s)));
  }
  float alo = 100000.0f, ahi = -100000.0f, blo = 100000.0f, bhi = -100000.0f;
  set_range(call.seta, alo, ahi);
  set_range(call.setb, blo, bhi);
  float lo = std::min(alo, blo), hi = std::max(ahi, bhi);
  // Values from 0.5 to 2.5 give a margin of 0.2 and limits 0.3 and 2.7; a lower limit below zero
  // becomes 0. Without values lo stays above hi, and the frame puts a sane range in their place.
  float margin = (hi - lo) / 10.0f;
  lo = std::max(lo - margin, 0.0f);
  hi += margin;
  style.xmin = xlo;
  style.xmax = xhi;
  style.ymin = lo;
  style.ymax = hi;
  ticit(style);
}

void draw_set(Mat<float> set) {
  for (int s = 1; s <= series(); ++s)
    year_curve(column(set, s), span_rows(firstyear(s), lastyear(s)), firstyear(s));
}

void panels(PlotScreen&) {
  const PlotTexts& t = *call.texts;
  frame_panel(style);
  year_labels(t);
  pen(9, 1);
  draw_set(call.seta);
  pen(1, 1);
  draw_set(call.setb);
  if (value_at(call.chron, 1) != NO_CURVE) {
    int c = series() + 1;
    pen(15, 2);
    year_curve(call.chron, span_rows(firstyear(c), lastyear(c)), firstyear(c));
  }
  // The chronology leaves the pen at width 2; the notes are written at width 1.
  plwidth(1);
  year_notes(t, 0.12, 0.65);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void linguine2(Mat<float> seta, Mat<float> setb, Vec<float> chron, int NS, Mat<int> yeartable,
               const PlotTexts& texts) {
  call = {seta, setb, chron, NS, yeartable, &texts};
  plot_screen(screen);
}
