// The columns of a matrix as curves against calendar years.
#pragma once

#include "platform/matrix.h"
#include "plots/plottexts.h"

// Row i of every column 1 to ncurves belongs to year firstyear + i - 1,
// i = 1 to n; -999.0 is missing (left out of the y range). `overlay` holds
// n values, first element -999.9 for none. mode 3 ends the y axis at 0.01.
// Rows or columns past the end of the matrix read as missing.
void spaghetti(Mat<float> curves, Vec<float> overlay, int n, int ncurves, int firstyear,
               const PlotTexts& texts, int mode);
