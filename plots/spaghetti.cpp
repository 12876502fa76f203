// spaghetti: the columns of a matrix as curves against calendar years.
#include "plots/spaghetti.h"

#include <plplot.h>

#include <algorithm>

#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

// Plots matrix columns as curves over calendar years, with an optional overlay beneath them. The
// entry function fills the file-level `call`, from which `setup` works out the limits in `style`
// and `panels` draws the curves.
struct SpaghettiCall {
  Mat<float> curves;
  Vec<float> overlay;
  int n, ncurves, firstyear, mode;
  // Points at the caller's object, which must outlive the drawing.
  const PlotTexts* texts;
};
SpaghettiCall call;
PlotStyle style;

int rows() { return std::min(call.n, MAXPOINTS); }
int curves() { return std::min(call.ncurves, call.curves.cols); }

void setup(PlotScreen&) {
  reset_style(style);
  for (int c = 1; c <= curves(); ++c) {
    Vec<float> col = call.curves.col(c);
    for (int i = 1; i <= rows(); ++i) {
      float v = value_at(col, i);
      if (v != PLOT_MISSING) widen(v, style.ymin, style.ymax);
    }
  }
  style.xmin = static_cast<float>(call.firstyear);
  // The last row's year: 100 rows from 1900 end at 1999.
  style.xmax = static_cast<float>(call.firstyear + rows() - 1);
  ticit(style);
  // Must follow `ticit`, whose rounding would raise 0.01 to 0.5; the tick interval still comes
  // from the data's own span.
  if (call.mode == 3) style.ymax = 0.01f;
  style.colors[0] = 15;
  style.colors[1] = 1;
}

void panels(PlotScreen&) {
  const PlotTexts& t = *call.texts;
  frame_panel(style);
  year_labels(t);
  if (value_at(call.overlay, 1) != NO_CURVE) {
    pen(15, 1);
    year_curve(call.overlay, rows(), call.firstyear);
  }
  const int last = curves();
  // A single column is both first and last; the first test wins, so it is blue.
  for (int c = 1; c <= last; ++c) {
    // the first curve blue, the last in curve colour 2, the others in colour 1
    int colour = c == 1 ? 9 : (c == last ? style.colors[1] : style.colors[0]);
    pen(colour, 1);
    year_curve(call.curves.col(c), rows(), call.firstyear);
  }
  year_notes(t, 0.2, 0.55);
}

PlotScreen screen = screen_for(style, CURVECOLOR_LINES, setup, panels);

}  // namespace

void spaghetti(Mat<float> curves, Vec<float> overlay, int n, int ncurves, int firstyear, const PlotTexts& texts,
               int mode) {
  call = {curves, overlay, n, ncurves, firstyear, mode, &texts};
  plot_screen(screen);
}
