// The style record's reset and its option prompts.
#include "plots/plotstyle.h"

#include <span>
#include <string>

#include "platform/console.h"
#include "platform/fields.h"
#include "plots/frame.h"

namespace {

const std::string INDENT(13, ' ');

// How the current value stands at the end of a "change" prompt.
enum class Shown { none, whole, integer, decimals };
// How the answer is read: free format, or the first four characters as an
// integer with blanks ignored (so an empty answer reads 0).
enum class Read { free, int4 };

struct Prompt {
  bool emptyfirst;
  const char* text;
  Shown shown;
  Read read;
};

// Options 1 to 21 (entry 0 unused).
constexpr Prompt PROMPTS[22] = {
    {false, "", Shown::none, Read::free},
    {true, "select new background color [0/1/2] : ", Shown::none, Read::free},
    {false, "select new frame color [0-15] : ", Shown::none, Read::free},
    {true, "select new text color: [0-15] : ", Shown::none, Read::free},
    {false, "select new line color: [0-15] : ", Shown::none, Read::int4},
    {false, "select new curve color: [0-15] : ", Shown::none, Read::int4},
    {true, "select new line style: [0-8] : ", Shown::none, Read::int4},
    {true, "select new curve width: [0-8]  : ", Shown::none, Read::int4},
    {true, "change x axis major tics from: ", Shown::whole, Read::free},
    {true, "change x axis minor tics from: ", Shown::integer, Read::free},
    {true, "change y axis major tics from: ", Shown::whole, Read::free},
    {true, "change y axis minor tics from: ", Shown::integer, Read::int4},
    {true, "change z axis major tics from: ", Shown::whole, Read::free},
    {true, "change z axis minor tics from: ", Shown::integer, Read::int4},
    {true, "change x axis max value from: ", Shown::decimals, Read::free},
    {true, "change x axis min value from: ", Shown::decimals, Read::free},
    {true, "change y axis max value from: ", Shown::decimals, Read::free},
    {true, "change y axis min value from: ", Shown::decimals, Read::free},
    {true, "change z axis max value from: ", Shown::decimals, Read::free},
    {true, "change z axis min value from: ", Shown::decimals, Read::free},
    {true, "change symbol [0-126, 32 = no symbol]: ", Shown::integer, Read::free},
    {true, "change symbol color from: ", Shown::integer, Read::free},
};

// The field an option sets: an integer or a real one.
struct Field {
  int* i = nullptr;
  float* f = nullptr;
};

Field field_of(PlotStyle& s, int option) {
  switch (option) {
    case 2: return {&s.framecolor};
    case 3: return {&s.textcolor};
    case 4: return {&s.colors[0]};
    case 5: return {&s.colors[1]};
    case 6: return {&s.widths[0]};
    case 7: return {&s.widths[1]};
    case 8: return {nullptr, &s.xmajor};
    case 9: return {&s.xminor};
    case 10: return {nullptr, &s.ymajor};
    case 11: return {&s.yminor};
    case 12: return {nullptr, &s.zmajor};
    case 13: return {&s.zminor};
    case 14: return {nullptr, &s.xmax};
    case 15: return {nullptr, &s.xmin};
    case 16: return {nullptr, &s.ymax};
    case 17: return {nullptr, &s.ymin};
    case 18: return {nullptr, &s.zmax};
    case 19: return {nullptr, &s.zmin};
    case 20: return {&s.symbol};
    case 21: return {&s.symbolcolor};
    default: return {};
  }
}

// The span of the axis whose major interval an option sets (8, 10, 12);
// 0 for limits still unset, such as the z axis of every screen but plt3,
// which is not drawn, so that any interval suits it.
float axis_span(const PlotStyle& s, int option) {
  float lo = option == 8 ? s.xmin : option == 10 ? s.ymin : s.zmin;
  float hi = option == 8 ? s.xmax : option == 10 ? s.ymax : s.zmax;
  return limits_unset(lo, hi) ? 0.0f : hi - lo;
}

void colour_table() {
  say_empty();
  say(INDENT + "color table ______________________________________________");
  say(INDENT + "white(0) red(1)  yellow(2)  green(3)  aquamarine(4) pink(5) ");
  say(INDENT + "wheat(6)  grey(7)  browm(8)  blue(9)  blueviolet(10)");
  say(INDENT + "cyan(11)  turquoise(12)  magenta(13)  salmon(14)  black(15)");
  say(INDENT + "___________________________________________________________");
  say_empty();
}

void background_table() {
  say_empty();
  say(INDENT + "color table (background only) ____________________________");
  say(INDENT + "black(0) white(1)  user defined (2)");
  say(INDENT + "___________________________________________________________");
  say_empty();
}

// A whole number followed by the decimal point, in 6 columns.
std::string whole(float v) {
  std::string s = fmt_f(v, 5, 0);
  return s[0] == '*' ? std::string(6, '*') : s + ".";
}

std::string shown(const Field& f, Shown how) {
  switch (how) {
    case Shown::whole: return whole(*f.f);
    case Shown::integer: return fmt_i(*f.i, 4);
    case Shown::decimals: return fmt_f(*f.f, 8, 3);
    default: return "";
  }
}

// A "select" prompt leaves the answer on its own line; a "change" prompt
// ends its line with the current value and asks on the next.
void show_prompt(const Prompt& p, const Field& f) {
  if (p.emptyfirst) say_empty();
  if (p.shown == Shown::none) {
    say_text(INDENT + p.text);
  } else {
    say(INDENT + p.text + shown(f, p.shown));
    say_text(INDENT + "to > ");
  }
}

bool read_int(Read how, int& v) {
  if (how == Read::free) return read_ints(std::span<int>(&v, 1));
  long long x;
  if (!read_int_field(read_answer(4), x)) return false;
  v = static_cast<int>(x);
  return true;
}

void background(PlotStyle& s) {
  int answer;
  if (!read_ints(std::span<int>(&answer, 1))) return;
  if (answer == 0) {
    s.bgflag = 1;
    s.bgred = s.bggreen = s.bgblue = 0;
  } else if (answer == 1) {
    s.bgflag = 0;
    s.bgred = s.bggreen = s.bgblue = 255;
  } else if (answer == 2) {
    const char* asks[3] = {"enter red value [0-255] > ", "enter green value [0-255] > ",
                           "enter blue value [0-255] > "};
    int* parts[3] = {&s.bgred, &s.bggreen, &s.bgblue};
    for (int k = 0; k < 3; ++k) {
      say_text(INDENT + asks[k]);
      read_ints(std::span<int>(parts[k], 1));
    }
    s.bgflag = 0;
  }
}

void reset(PlotStyle& s) {
  s.device = "xwin";
  s.bgred = s.bggreen = s.bgblue = 255;
  s.widths = {1, 2};
  s.colors = {15, 1, 9};
  s.textcolor = 15;
  s.framecolor = 15;
  s.symbol = 20;
  s.symbolcolor = 9;
  s.xmax = -99999.0f;
  s.xmin = 99999.0f;
  s.ymax = -99999.0f;
  s.ymin = 99999.0f;
  s.zmax = -99999.0f;
  s.zmin = 99999.0f;
  s.bgflag = 0;
}

// A major interval so small that its axis would hold too many ticks is
// refused and asked again: the plotting library would never finish it.
void major_interval(PlotStyle& s, const Prompt& p, const Field& f) {
  for (;;) {
    show_prompt(p, f);
    float v;
    if (!read_reals(std::span<float>(&v, 1))) return;
    if (usable_tick(axis_span(s, s.option), v)) {
      *f.f = v;
      return;
    }
    say_empty();
    say(INDENT + "That interval gives too many ticks for this axis: enter a larger one.");
  }
}

}  // namespace

void sfspltstyle(PlotStyle& style) {
  const int option = style.option;
  if (option == 99) {
    reset(style);
    return;
  }
  if (option < 1 || option > 21) return;
  if (option == 1) {
    background_table();
    show_prompt(PROMPTS[1], {});
    background(style);
    return;
  }
  if (option <= 5 || option == 21) colour_table();
  const Prompt& p = PROMPTS[option];
  Field f = field_of(style, option);
  if (option == 8 || option == 10 || option == 12) {
    major_interval(style, p, f);
  } else if (f.f) {
    show_prompt(p, f);
    read_reals(std::span<float>(f.f, 1));
  } else {
    show_prompt(p, f);
    int v;
    if (read_int(p.read, v)) *f.i = v;
  }
}
