// Loading one data set into the series store, and the input-format menu.
#pragma once

#include <cstdio>

#include "series/store.h"

// Reads the open data file into the store (ringwidths ring-aligned from row
// 1, yeartable with the totals in row NS+1, seriesid, titles, NS). The
// input-format menu is shown on data set 1 only and leaves its choice in
// `inputfmt` (1 decadal ring widths, 2 decadal indices, 3 single column, 4
// multiple columns) for the later data sets. `loaderr` becomes 1 after a
// failed read, a read that reached the limits of the store included.
void loaddat(SeriesSet& s, std::FILE* unit, int& loaderr, int& inputfmt, int datasetno);

// The bookkeeping every reader shares: the span of the series stored so far.
struct YearSpan {
  int first = 9999;   // smallest first year
  int last = -9999;   // largest last year
};

// Enters series k (n values from `firstyear`) in the year table and widens
// the span. False when the data set would then span more years than the
// store holds.
bool enter_series(SeriesSet& s, int k, int firstyear, int n, YearSpan& span);
// Sets NS and writes the totals row NS+1: smallest first year, largest last
// year, their span.
void enter_totals(SeriesSet& s, int NS, const YearSpan& span);
