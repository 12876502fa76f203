// Loading one data set into the series store, and the input-format menu.
#pragma once

#include <climits>

#include "platform/files.h"
#include "series/store.h"

// Reads the open data file into the store (ringwidths ring-aligned from row
// 1, yeartable with the totals in row NS+1, seriesid, titles, NS). The
// input-format menu is shown on data set 1 only and leaves its choice in
// `inputfmt` (1 decadal ring widths, 2 decadal indices, 3 single column, 4
// multiple columns) for the later data sets. `loaderr` becomes 1 after a
// failed read, a read that reached the limits of the store included.
void loaddat(SeriesSet& s, TextFile* unit, int& loaderr, int& inputfmt, int datasetno);

// The bookkeeping every reader shares: the span of the series stored so far.
// It starts from values no year reaches, so that the first series sets both
// ends whatever its years (data sets may lie wholly before the year -9999).
struct YearSpan {
  int first = INT_MAX;  // smallest first year
  int last = INT_MIN;   // largest last year
};

// Enters series k (n values from `firstyear`) in the year table and widens
// the span. False when the data set would then span more years than the
// store holds.
bool enter_series(SeriesSet& s, int k, int firstyear, int n, YearSpan& span);
// Sets NS and writes the totals row NS+1: smallest first year, largest last
// year, their span; all 0 when no series was stored.
void enter_totals(SeriesSet& s, int NS, const YearSpan& span);
