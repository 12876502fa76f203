// The frame every plot screen follows (its drawing in the window or into a
// colour PostScript file, the plot options menu, saving) and the drawing
// helpers the screens share. Only this folder calls the plotting library.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/matrix.h"
#include "plots/plotstyle.h"

// Markers in the arrays the screens are given.
inline constexpr float PLOT_MISSING = -999.0f;  // a missing value
inline constexpr float NO_CURVE = -999.9f;      // first element of an optional curve that is absent

// What the frame needs of a screen. Each screen keeps one of these static,
// with its style record, and fills in what sets it apart.
struct PlotScreen {
  PlotStyle* style = nullptr;
  // Lines 6 to 9 of the narrow options box (the lines of options 4 to 7).
  std::span<const std::string_view> optionlines;
  // A whole box of the screen's own instead of the narrow one.
  std::span<const std::string_view> box;
  int ncols = 1, nrows = 1;  // panels per page
  // Reset, ranges and ticks: at entry and at option 99.
  void (*setup)(PlotScreen&) = nullptr;
  // Everything drawn between the start and the end of one drawing.
  void (*panels)(PlotScreen&) = nullptr;
  // Menu numbers above 21 that the screen offers: true when it handled the
  // number, false for the unknown-option message. None when null.
  bool (*extra)(PlotScreen&, int option) = nullptr;
  // Runs before the screen leaves on "N" or "n"; when null "n" is "c".
  void (*nomore)(PlotScreen&) = nullptr;
  float z2max = 0.0f, z2min = 0.0f;  // options 22 and 23 of `z2_options`
};

// The lines of options 4 to 7 of most screens' boxes.
inline constexpr std::string_view CURVECOLOR_LINES[] = {
    "| line color         [4]  min. x          [15] |",
    "| curve color        [5]  max. y          [16] |",
    "| line style         [-]  min. y          [17] |",
    "| curve width        [-]  max. z           [-] |",
};

// A screen with one panel and the narrow box; the caller sets the rest.
PlotScreen screen_for(PlotStyle& style, std::span<const std::string_view> optionlines,
                      void (*setup)(PlotScreen&), void (*panels)(PlotScreen&));

// One call of a screen: setup, the drawing in the window (which waits for
// the return key in it), then the options menu until the user leaves it.
// Axis limits that cannot be drawn (no data, not finite) are replaced by a
// sane range first, so the plotting library never stops the program.
void plot_screen(PlotScreen& screen);

// Options 22 and 23 of the screens that offer them: a z2 axis maximum and
// minimum, stored and used by nothing.
bool z2_options(PlotScreen& screen, int option);

// The reset of a style record (option 99), the first step of every setup.
void reset_style(PlotStyle& style);

// Tests only: false makes every window close at once instead of waiting for
// the return key. The program itself never calls this.
void plot_window_wait(bool wait);

// True for axis limits still as the reset left them (below the minimum
// lies the maximum, both far out), or as the ticks then moved them: the
// screen found nothing for that axis, or does not draw it.
bool limits_unset(float lo, float hi);

// A major tick interval that the axis span can carry (0 lets the plotting
// library choose); a smaller one would ask for too many ticks.
bool usable_tick(float span, float major);

// --- drawing helpers for the screens' panels ---

struct Viewport {
  double left, right, bottom, top;  // normalised page coordinates
};
inline constexpr Viewport FRAME_VIEWPORT{0.125, 0.92, 0.15, 0.85};

// The world window of a panel and the axes drawn through its lower left.
struct Axes {
  float xlo, xhi, ylo, yhi;
  float xmajor;
  int xminor;
  float ymajor;
  int yminor;
};
// The x and y limits and ticks of a style record.
Axes style_axes(const PlotStyle& style);
// Next panel, viewport, window and axes ("abitnr" on x: no minor ticks;
// "abinstv" on y). Limits and ticks that cannot be drawn are made sane.
void panel(const Viewport& vp, const Axes& axes);
// The frame's panel for a style record.
void frame_panel(const PlotStyle& style);

// Pen colour (colour map 0) and integer width.
void pen(int colour, int width);
// Labels of the panel: x, y and the top title.
void labels(std::string_view x, std::string_view y, std::string_view top);
// Text placed relative to the viewport.
void mtext(const char* side, double disp, double pos, double just, std::string_view text);
// A text as the library gets it: without trailing blanks, all blank as one
// blank, and every '#' doubled so that it shows instead of starting an escape.
std::string plot_text(std::string_view text);

inline constexpr int MAXPOINTS = 9000;  // points per curve
// The points of one curve in the plotting library's precision.
struct Points {
  double x[MAXPOINTS];
  double y[MAXPOINTS];
  int n = 0;
};
// The one work buffer of every curve, emptied.
Points& curve_points();
// Appends a point; points beyond MAXPOINTS are dropped.
void add_point(Points& p, double x, double y);
// The polyline through the points; a value that is not finite breaks it.
void draw_points(const Points& p);
// Values 1 to n of v against the years firstyear to firstyear + n - 1.
void year_curve(Vec<float> v, int n, int firstyear);

// Widens the range lo to hi to hold v (a value that is not a number is
// passed over).
void widen(float v, float& lo, float& hi);
// Element i of a view; missing (-999.0) past its end.
float value_at(Vec<float> v, int i);
// Column j of a matrix view; an empty view (all missing) past its last column.
Vec<float> column(Mat<float> m, int j);
// The number of values from year `first` to year `last`, 0 to MAXPOINTS.
int span_rows(int first, int last);
