// One series under regional-curve detrending: its measurements with the
// regional curve by biological year above, a series by calendar year below.
#pragma once

#include <string>
#include <string_view>

#include "platform/matrix.h"

struct Plt3Series {
  Vec<float> values;          // the lower panel: value i in year (first year of s) + i - 1
  Vec<float> measurements;    // the series' measurements, value i = ring i
  Vec<float> fRC;             // fitted regional curve by biological-age row
  Mat<int> yeartable;         // row s: first and last year of the series
  float missing;              // marks values left out
  int ntop;                   // biological-age rows of the upper panel (the last biological age)
  int s;                      // the series number
  int n;                      // the number of values of the series
  Vec<std::string> seriesid;  // entry s titles the lower panel
  std::string_view title;     // of the upper panel; its first 30 characters are shown
  Vec<int> pithoffset;        // per series, rings missing to the pith
  int offset;                 // the smallest pith offset
};

// Measurement i stands at biological year (pith offset of s) + i; the
// regional curve's point i at offset + i with the value of row offset + i.
// Rows past the end of a view read as missing. Draws, waits in the window,
// then runs the plot options menu (with the lower panel's own x limits and
// ticks, options 22 to 25). The answer "n" sets `flag` to 0 before the
// screen returns; every other way out leaves it alone.
void plt3(const Plt3Series& series, int& flag);
