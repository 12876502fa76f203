// One panel per stored regional-curve fit: the initial fit and each
// iteration's.
#pragma once

#include "platform/matrix.h"

// `rchistory` holds the stored fits side by side: fit k's regional curve
// in column 2k - 1 and its fit in column 2k, by biological-age row (its
// rows are the leading dimension). Rows offset + 1 to offset + n are drawn
// where the regional curve has a value; `missing` marks values left out;
// rows and fits past the end of the view read as missing. With 1 to 15
// fits the screen draws, waits in the window and runs the plot options
// menu; with 16 or more it says that they are too many, waits for the
// return key and returns without drawing.
void plt4(Mat<float> rchistory, int n, int nfits, int offset, float missing);
