// The series selection of a data set: the series processing menu (data set
// 1; later data sets are asked only the value of the kept choice), the
// selections of the series store, the driver's own truncation of series
// before a start year or after an end year, the censored-data file, and the
// copy of the store into `savedwidths` from which every engine pass starts.
#pragma once

#include "driver/run.h"

// Runs the selection dialogue and everything after it for the data set in
// the store; leaves `IFY`, `ILY` and `NYR` up to date.
void select_series(Storage& storage, RunState& run);

// Truncation of every series that starts before Y (that ends after Y for
// truncate_after) to Y, the totals row following. A series left with fewer
// than 20 values ends the run with a message. Returns the number of series
// (all are kept), or 0 when no series has a year on the kept side of Y (it
// ends before Y, or for truncate_after starts after it): nothing is cut.
int truncate_before(SeriesSet& s, int Y);
int truncate_after(SeriesSet& s, int Y);
