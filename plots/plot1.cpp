// plot1: one or two year series with an optional reference curve.
#include "plots/plot1.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

constexpr float EPS_LINE = 0.85f;  // first element of the EPS threshold line

struct Plot1Call {
  Vec<float> first, second, reference;
  int n, firstyear, refwidth;
  const PlotTexts* texts;
};
Plot1Call call;
PlotStyle style;

constexpr std::string_view LINES[] = {
    "| line color         [4]  min. x          [15] |",
    "| curve  color       [5]  max. y          [16] |",
    "| line  width        [6]  min. y          [17] |",
    "| curve width        [7]  max. z           [-] |",
};

void setup(PlotScreen&) {
  reset_style(style);
  style.colors[0] = 1;  // red
  style.colors[1] = 9;  // blue
  const int n = std::min(call.n, MAXPOINTS);
  // every value counts, missing ones too; the reference curve does not
  float lo = 100000.0f, hi = -100000.0f;
  for (int i = 1; i <= n; ++i) {
    widen(value_at(call.first, i), lo, hi);
    widen(value_at(call.second, i), lo, hi);
  }
  if (value_at(call.reference, 1) == EPS_LINE) hi = 1.0f;
  // a tenth of the span, both in whole numbers, on either side
  float margin = std::trunc(std::trunc(hi - lo) / 10.0f);
  lo -= margin;
  hi += margin;
  int fault;
  scale(static_cast<float>(call.firstyear), static_cast<float>(call.firstyear + n - 1), 10, style.xmin,
        style.xmajor, style.xmax, fault);
  style.xminor = 5;
  if (call.refwidth == 0) lo = 0.0f;
  scale(lo, hi, 10, style.ymin, style.ymajor, style.ymax, fault);
  style.yminor = 5;
}

// A note is written when its first five characters are not all blank.
bool written(std::string_view note) {
  return note.substr(0, 5).find_first_not_of(' ') != std::string_view::npos;
}

// A curve in its colour and width, then its note in the same colour at
// `pos` along the top.
void curve_and_note(Vec<float> curve, int colour, int width, std::string_view note, double pos) {
  pen(colour, width);
  year_curve(curve, std::min(call.n, MAXPOINTS), call.firstyear);
  plwidth(1);
  if (written(note)) mtext("b", -28.0, pos, 0.0, note);
}

void panels(PlotScreen&) {
  const PlotTexts& t = *call.texts;
  const int n = std::min(call.n, MAXPOINTS);
  frame_panel(style);
  float ref1 = value_at(call.reference, 1);
  if (ref1 != NO_CURVE) {
    plwidth(call.refwidth);
    if (ref1 == EPS_LINE) pllsty(style.widths[0]);
    plcol0(15);
    year_curve(call.reference, n, call.firstyear);
  }
  plwidth(1);
  year_labels(t);
  curve_and_note(call.first, style.colors[0], style.widths[0], t.note1, 0.06);
  curve_and_note(call.second, style.colors[1], style.widths[1], t.note2, 0.55);
}

PlotScreen screen = [] {
  PlotScreen sc = screen_for(style, LINES, setup, panels);
  sc.extra = z2_options;
  return sc;
}();

}  // namespace

void plot1(Vec<float> first, Vec<float> second, int n, int firstyear, const PlotTexts& texts,
           Vec<float> reference, int refwidth) {
  call = {first, second, reference, n, firstyear, refwidth, &texts};
  plot_screen(screen);
}
