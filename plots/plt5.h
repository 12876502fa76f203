// Every stored regional curve in one panel.
#pragma once

#include "platform/matrix.h"

// `rchistory` as for plt4: fit k's regional curve in column 2k - 1 (its
// fit, in column 2k, is not drawn). Rows offset + 1 to offset + n are drawn
// where the curve has a value other than 0; `missing` marks values left
// out; rows and fits past the end of the view read as missing. The first
// fit is drawn in red, the last (also when it is the only one) in blue,
// the others in the foreground colour. Draws, waits in the window, then
// runs the plot options menu.
void plt5(Mat<float> rchistory, int n, int nfits, int offset, float missing);
