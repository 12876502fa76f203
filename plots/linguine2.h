// Two sets of series and a chronology against calendar years.
#pragma once

#include "platform/matrix.h"
#include "plots/plottexts.h"

// Column s of `seta` and `setb` holds series s from row 1, row j in year
// (first year of s) + j - 1, -999.0 missing; `yeartable` rows 1 to NS give
// each series' first and last year (columns 1 and 2), row NS+1 those of
// `chron`, whose first element -999.9 means there is none. Rows past the
// end of a matrix read as missing.
void linguine2(Mat<float> seta, Mat<float> setb, Vec<float> chron, int NS, Mat<int> yeartable,
               const PlotTexts& texts);
