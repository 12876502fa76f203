// plt3: a series' measurements with the regional curve by biological
// year, and a series by calendar year.
#include "plots/plt3.h"

#include <algorithm>
#include <span>

#include "platform/console.h"
#include "platform/fields.h"
#include "plots/frame.h"
#include "plots/ticit.h"

namespace {

Plt3Series call;
int* flag = nullptr;
PlotStyle style;
// The lower panel's x limits and ticks, the screen's own (its y axis is
// the style record's z axis).
float lowxmin, lowxmax, lowxmajor;
int lowxminor;

constexpr std::string_view BOX[] = {
    "|******************** plot options menu *******************|",
    "| replot                 [0]  minor ticks y (top)     [11] |",
    "| background color       [1]  major ticks z (y bottom)[12] |",
    "| frame color            [-]  minor ticks z (y bottom)[13] |",
    "| text color             [-]  max. x (top)            [14] |",
    "| line color (top)       [4]  min. x (top)            [15] |",
    "| line color (bottom)    [5]  max. y (top)            [16] |",
    "| line style             [-]  min. y (top)            [17] |",
    "| curve width            [-]  max. z (Y bottom)       [18] |",
    "| major ticks x(top)     [8]  min. z (Y bottom)       [19] |",
    "| minor ticks x(top)     [9]  symbol type              [-] |",
    "| major ticks y(top)     [10] symbol color             [-] |",
    "| max. x (bottom)        [22] min. x (bottom)         [23] |",
    "| major ticks x (bottom) [24] minor ticks x (bottom)  [25] |",
    "|                                                          |",
    "|                   reset options  [99]                    |",
    "|----------------------------------------------------------|",
    "|           [s]ave   <[c]ontinue>  [n]o more plots         |",
    "|__________________________________________________________|",
};

const std::string MENUINDENT(15, ' ');
const std::string MSGINDENT(13, ' ');

// Element i of a view; missing past its end.
float value(Vec<float> v, long long i) { return i >= 1 && i <= v.n ? v(static_cast<int>(i)) : call.missing; }

bool in_table(int s) { return s >= 1 && s <= call.yeartable.rows && call.yeartable.cols >= 2; }
int firstyear() { return in_table(call.s) ? call.yeartable(call.s, 1) : 0; }
int lastyear() { return in_table(call.s) ? call.yeartable(call.s, 2) : 0; }
int pith() { return call.s >= 1 && call.s <= call.pithoffset.n ? call.pithoffset(call.s) : 0; }
std::string_view identifier() {
  return call.s >= 1 && call.s <= call.seriesid.n ? std::string_view(call.seriesid(call.s)) : " ";
}
// Values 1 to n of the series, no more than a curve holds.
int rings() { return std::clamp(call.n, 0, MAXPOINTS); }

// The upper panel: 0 to ntop + offset by 0 up to the largest measurement
// or regional-curve value of rows 1 to ntop.
void upper_range() {
  style.xmin = 0.0f;
  style.ymin = 0.0f;
  style.xmax = static_cast<float>(static_cast<long long>(call.ntop) + call.offset);
  int rows = std::min(call.ntop, std::max(call.measurements.n, call.fRC.n));
  for (int i = 1; i <= rows; ++i)
    for (float v : {value(call.measurements, i), value(call.fRC, i)})
      if (v != call.missing) style.ymax = std::max(style.ymax, v);
}

// The lower panel: the series' years by the range of its values.
void lower_range(float zmin, float zmax) {
  style.zmin = zmin;
  style.zmax = zmax;
  for (int i = 1; i <= std::min(rings(), call.values.n); ++i)
    if (call.values(i) != call.missing) widen(call.values(i), style.zmin, style.zmax);
  lowxmin = static_cast<float>(firstyear());
  lowxmax = static_cast<float>(lastyear());
  // ticit's y axis is not this panel's: its results are dropped.
  float ylo = 0.0f, yhi = 100.0f, ymajor = style.ymajor;
  int yminor = style.yminor;
  ticit(lowxmin, lowxmax, ylo, yhi, style.zmin, style.zmax, lowxminor, yminor, style.zminor, lowxmajor, ymajor,
        style.zmajor);
}

void setup(PlotScreen&) {
  reset_style(style);
  const float zmin = style.zmin, zmax = style.zmax;
  upper_range();
  ticit(style);
  lower_range(zmin, zmax);
}

// The regional curve's points 1 to count, count being the number of its
// values in rows offset + 1 to offset + ntop.
void regional_curve() {
  const long long top = std::min(call.ntop, MAXPOINTS);
  int count = 0;
  for (long long i = 1; i <= top; ++i)
    if (value(call.fRC, call.offset + i) != call.missing) ++count;
  Points& p = curve_points();
  for (long long i = 1; i <= count; ++i) add_point(p, call.offset + i, value(call.fRC, call.offset + i));
  draw_points(p);
}

void panels(PlotScreen&) {
  frame_panel(style);
  labels("Biological Year", "Y", call.title.substr(0, 30));
  pen(1, 1);  // red
  Points& p = curve_points();
  for (int i = 1; i <= rings(); ++i) add_point(p, static_cast<long long>(pith()) + i, value(call.measurements, i));
  draw_points(p);
  pen(9, 2);  // blue
  regional_curve();
  pen(15, 1);
  panel(FRAME_VIEWPORT, {lowxmin, lowxmax, style.zmin, style.zmax, lowxmajor, lowxminor, style.zmajor, style.zminor});
  labels("Calendar Year", "Y", identifier());
  pen(1, 1);
  year_curve(call.values, rings(), firstyear());
  pen(15, 1);
}

// Options 22 to 25: the lower panel's x limits and ticks.
bool lower_options(PlotScreen&, int option) {
  static constexpr std::string_view TEXTS[] = {
      "change Z(bottom) axis max value from: ", "change Z(bottom) axis min. value from: ",
      "change X(bottom) axis max tick value from: ", "change X(bottom) axis min tick value from: "};
  if (option < 22 || option > 25) return false;
  std::string text = MENUINDENT + std::string(TEXTS[option - 22]);
  say_empty();
  if (option == 25) {
    say(text + fmt_i(lowxminor, 4));
    say_text(MSGINDENT + "to > ");
    read_ints(std::span<int>(&lowxminor, 1));
    return true;
  }
  float& field = option == 22 ? lowxmax : option == 23 ? lowxmin : lowxmajor;
  say(text + fmt_f(field, 8, 3));
  say_text(MSGINDENT + "to > ");
  read_reals(std::span<float>(&field, 1));
  return true;
}

// "n": the caller shows no further series.
void no_more(PlotScreen&) { *flag = 0; }

PlotScreen screen = [] {
  PlotScreen sc = screen_for(style, {}, setup, panels);
  sc.box = BOX;
  sc.nrows = 2;  // one column, two rows
  sc.extra = lower_options;
  sc.nomore = no_more;
  return sc;
}();

}  // namespace

void plt3(const Plt3Series& series, int& caller_flag) {
  call = series;
  flag = &caller_flag;
  plot_screen(screen);
}
