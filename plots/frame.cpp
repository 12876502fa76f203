// The frame of every plot screen: the draw cycle, the options menu, saving.
#include "plots/frame.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/console.h"
#include "platform/fields.h"
#include "platform/files.h"
#include "series/texthelpers.h"

namespace {

const std::string MENUINDENT(15, ' ');
const std::string MSGINDENT(13, ' ');

bool windowwait = true;

// More ticks than this on one axis are never wanted and can keep the
// plotting library busy without end.
constexpr float MAXTICKS = 1000.0f;
constexpr int MAXMINOR = 1000;

constexpr std::string_view BOXTOP[] = {
    "|************* plot options menu **************|",
    "| replot             [0]  minor ticks y   [11] |",
    "| background color   [1]  major ticks z    [-] |",
    "| frame color        [-]  minor ticks z    [-] |",
    "| text color         [-]  max. x          [14] |",
};
constexpr std::string_view BOXBOTTOM[] = {
    "| major ticks x      [8]  min. z           [-] |",
    "| minor ticks x      [9]  symbol type      [-] |",
    "| major ticks y     [10]  symbol color     [-] |",
    "|                                              |",
    "|              reset options  [99]             |",
    "|----------------------------------------------|",
    "|    [s]ave   <[c]ontinue>  [n]o more plots    |",
    "|______________________________________________|",
};

// Limits the library can draw: a pair with a bound that is not finite, or
// still at the reset values (nothing was found), becomes 0 to 1; equal
// bounds are moved one unit apart.
void sane_limits(float& lo, float& hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || limits_unset(lo, hi)) {
    lo = 0.0f;
    hi = 1.0f;
  } else if (lo == hi) {
    lo -= 1.0f;
    hi += 1.0f;
  }
}

// The world window of the panel being drawn, to keep far points in range.
double wxlo = 0, wxhi = 1, wylo = 0, wyhi = 1;

// A coordinate far outside the window is brought nearer: the library turns
// coordinates into integers and a huge one would wrap around. The visible
// part of a line does not change noticeably.
double near(double v, double lo, double hi) {
  double reach = 10000.0 * std::fabs(hi - lo);
  return std::clamp(v, std::min(lo, hi) - reach, std::max(lo, hi) + reach);
}

void draw_cycle(PlotScreen& sc, const char* device, const char* geometry, const std::string* file) {
  const PlotStyle& s = *sc.style;
  flush_all();  // the library may end the program
  plsdev(device);
  plsetopt("geometry", geometry);
  if (file) plsfnam(file->c_str());
  if (s.bgflag == 0) {
    plscol0(0, 255, 255, 255);
    plscol0(15, 0, 0, 0);
  } else {
    plscol0(15, 255, 255, 255);
    plscol0(0, 0, 0, 0);
  }
  plscolbg(s.bgred, s.bggreen, s.bgblue);
  plinit();
  if (!windowwait) plspause(0);
  plssub(sc.ncols, sc.nrows);
  pen(15, 1);
  sc.panels(sc);
  plend();
}

void draw_window(PlotScreen& sc) {
  draw_cycle(sc, plot_text(sc.style->device).c_str(), "1000x600", nullptr);
}

// Entry and option 99: reset, ranges and ticks, then limits that can be drawn.
void start(PlotScreen& sc) {
  sc.setup(sc);
  sane_limits(sc.style->xmin, sc.style->xmax);
  sane_limits(sc.style->ymin, sc.style->ymax);
  draw_window(sc);
}

void show_menu(const PlotScreen& sc) {
  say_empty();
  say_empty();
  auto lines = [](std::span<const std::string_view> part) {
    for (std::string_view line : part) say(MENUINDENT + std::string(line));
  };
  if (!sc.box.empty()) {
    lines(sc.box);
  } else {
    lines(BOXTOP);
    lines(sc.optionlines);
    lines(BOXBOTTOM);
  }
  say_empty();
  say_text(MENUINDENT + " enter option number > ");
}

void unknown_option() {
  say_empty();
  say(MSGINDENT + "unknown option re-enter a valid request");
}

// The save dialogue: a PostScript file under the name typed. A name that
// cannot be read, is blank, is "-" (the library would write onto the
// console) or cannot be created is refused and the menu comes back.
void save(PlotScreen& sc) {
  say_empty();
  say(MENUINDENT + "NOTE: The image file you are about to create is PostScript. ");
  say(MENUINDENT + "To make this readily apparent to your OS we recommend adding");
  say(MENUINDENT + "the extension .ps to the file name.");
  say_text(MENUINDENT + "Enter plot file name > ");
  std::string name = read_answer(70);
  lalign(name);
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  std::FILE* f = name.empty() || name == "-" ? nullptr : open_write(name);
  if (!f) {
    say_empty();
    say(MENUINDENT + "Error reading plot file name");
    say(MENUINDENT + "Try again and do not forget to append");
    say(MENUINDENT + "the extension .ps");
    return;
  }
  close_file(f);
  draw_cycle(sc, "psc", "600x1000", &name);
}

bool leaves(const std::string& a) {
  return a == "  " || (a[1] == ' ' && std::string_view("CcYyNn").find(a[0]) != std::string_view::npos);
}

}  // namespace

PlotScreen screen_for(PlotStyle& style, std::span<const std::string_view> optionlines,
                      void (*setup)(PlotScreen&), void (*panels)(PlotScreen&)) {
  PlotScreen sc;
  sc.style = &style;
  sc.optionlines = optionlines;
  sc.setup = setup;
  sc.panels = panels;
  return sc;
}

void plot_screen(PlotScreen& sc) {
  start(sc);
  for (;;) {
    show_menu(sc);
    std::string a = read_answer(2);
    if ((a[0] == 'S' || a[0] == 's') && a[1] == ' ') {
      save(sc);
      continue;
    }
    if (leaves(a)) {
      if ((a[0] == 'N' || a[0] == 'n') && sc.nomore) sc.nomore(sc);
      return;
    }
    long long option;
    if (!read_int_field(a, option)) {
      unknown_option();
    } else if (option >= 1 && option <= 21) {
      sc.style->option = static_cast<int>(option);
      sfspltstyle(*sc.style);
    } else if (option == 0) {
      sc.style->device = "xwin";
      draw_window(sc);
    } else if (option == 99) {
      start(sc);
    } else if (!sc.extra || !sc.extra(sc, static_cast<int>(option))) {
      unknown_option();
    }
  }
}

bool z2_options(PlotScreen& sc, int option) {
  if (option != 22 && option != 23) return false;
  float& value = option == 22 ? sc.z2max : sc.z2min;
  say_empty();
  say(MENUINDENT + (option == 22 ? "change z2 axis max value from: " : "change z2 axis min. value from: ") +
      fmt_f(value, 8, 3));
  say_text(MSGINDENT + "to > ");
  read_reals(std::span<float>(&value, 1));
  return true;
}

void reset_style(PlotStyle& style) {
  style.option = 99;
  sfspltstyle(style);
}

void plot_window_wait(bool wait) { windowwait = wait; }

bool limits_unset(float lo, float hi) { return lo > hi && std::max(std::fabs(lo), std::fabs(hi)) >= 9999.0f; }

bool usable_tick(float span, float major) {
  if (major == 0.0f) return true;
  return std::isfinite(major) && std::fabs(span / major) <= MAXTICKS;
}

Axes style_axes(const PlotStyle& s) {
  return {s.xmin, s.xmax, s.ymin, s.ymax, s.xmajor, s.xminor, s.ymajor, s.yminor};
}

void panel(const Viewport& vp, const Axes& axes) {
  Axes a = axes;
  sane_limits(a.xlo, a.xhi);
  sane_limits(a.ylo, a.yhi);
  // Ticks the axes cannot carry are left to the library to choose.
  if (!usable_tick(a.xhi - a.xlo, a.xmajor)) a.xmajor = 0.0f;
  if (!usable_tick(a.yhi - a.ylo, a.ymajor)) a.ymajor = 0.0f;
  if (a.xminor < 0 || a.xminor > MAXMINOR) a.xminor = 0;
  if (a.yminor < 0 || a.yminor > MAXMINOR) a.yminor = 0;
  wxlo = a.xlo;
  wxhi = a.xhi;
  wylo = a.ylo;
  wyhi = a.yhi;
  pladv(0);
  plvpor(vp.left, vp.right, vp.bottom, vp.top);
  plwind(a.xlo, a.xhi, a.ylo, a.yhi);
  plaxes(a.xlo, a.ylo, "abitnr", a.xmajor, a.xminor, "abinstv", a.ymajor, a.yminor);
}

void frame_panel(const PlotStyle& style) { panel(FRAME_VIEWPORT, style_axes(style)); }

void pen(int colour, int width) {
  plcol0(colour);
  plwidth(width);
}

std::string plot_text(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return " ";
  // '#' starts the library's escape sequences; doubled it shows as itself.
  std::string shown;
  for (char c : text.substr(0, end + 1)) {
    if (c == '#') shown += '#';
    shown += c;
  }
  return shown;
}

void labels(std::string_view x, std::string_view y, std::string_view top) {
  pllab(plot_text(x).c_str(), plot_text(y).c_str(), plot_text(top).c_str());
}

void mtext(const char* side, double disp, double pos, double just, std::string_view text) {
  plmtex(side, disp, pos, just, plot_text(text).c_str());
}

Points& curve_points() {
  static Points points;
  points.n = 0;
  return points;
}

void add_point(Points& p, double x, double y) {
  if (p.n < MAXPOINTS) {
    p.x[p.n] = x;
    p.y[p.n] = y;
    ++p.n;
  }
}

void draw_points(const Points& p) {
  static Points part;
  int i = 0;
  while (i < p.n) {
    part.n = 0;
    for (; i < p.n && std::isfinite(p.x[i]) && std::isfinite(p.y[i]); ++i)
      add_point(part, near(p.x[i], wxlo, wxhi), near(p.y[i], wylo, wyhi));
    if (part.n > 0) plline(part.n, part.x, part.y);
    ++i;  // past the value that broke the line
  }
}

void year_curve(Vec<float> v, int n, int firstyear) {
  Points& p = curve_points();
  for (int i = 1; i <= n; ++i) add_point(p, firstyear + i - 1, value_at(v, i));
  draw_points(p);
}

void widen(float v, float& lo, float& hi) {
  if (v < lo) lo = v;
  if (v > hi) hi = v;
}

float value_at(Vec<float> v, int i) { return i >= 1 && i <= v.n ? v(i) : PLOT_MISSING; }

Vec<float> column(Mat<float> m, int j) { return j >= 1 && j <= m.cols ? m.col(j) : Vec<float>{}; }

int span_rows(int first, int last) {
  long long n = static_cast<long long>(last) - first + 1;
  return static_cast<int>(std::clamp<long long>(n, 0, MAXPOINTS));
}
