// The display settings every plot screen keeps between its drawings, and
// the one handler that resets them or changes one of them from the console.
#pragma once

#include <array>
#include <string>

// One screen's style record. The members keep the order of the handler's
// fields; `colors[0]` is colour 1 of the dialogue, `widths[0]` width 1.
// Colours are indices 0 to 15 of the plotting library's colour map 0.
// The screens keep their records static; option 99 gives them their values.
struct PlotStyle {
  std::string device;          // plotting device name, 8 characters
  int option;                  // the option to handle, set before the call
  int spare1;                  // no use
  int spare2;                  // no use (the screens pass 20)
  int bgred, bggreen, bgblue;  // background colour, 0-255 each
  std::array<int, 2> widths;   // pen width of curve 1 and curve 2
  std::array<int, 3> colors;   // colour of curve 1, 2 and 3
  int textcolor;
  int framecolor;
  int xminor, yminor, zminor;  // minor ticks per major interval
  int symbol;
  int symbolcolor;
  float xmajor, ymajor, zmajor;  // major tick intervals
  float xmax, xmin;
  float ymax, ymin;
  float zmax, zmin;
  int bgflag;  // 0: colour 15 (the foreground) black; 1: white, on black
};

// Option 99 resets the record (the tick fields stay: the screen chooses
// them again); options 1 to 21 show their prompt on the console, read the
// answer and store it. An answer that is not a number leaves the field as
// it was. A major tick interval too small for an axis that has limits (not
// still those of the reset) is refused and asked again. Other option
// numbers change nothing.
void sfspltstyle(PlotStyle& style);
