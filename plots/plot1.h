// One or two year series with an optional reference curve.
#pragma once

#include "platform/matrix.h"
#include "plots/plottexts.h"

// Value i of `first`, `second` and `reference` belongs to year
// firstyear + i - 1, for i = 1 to n. A reference curve whose first element
// is -999.9 is left out; one whose first element is 0.85 is the EPS
// threshold line and ends the y axis at the round value above 1.0.
// `refwidth` is the reference curve's pen width; 0 also starts the y axis
// at 0. Values past the end of a view read as missing (-999.0).
// Draws, waits in the window, then runs the plot options menu.
void plot1(Vec<float> first, Vec<float> second, int n, int firstyear, const PlotTexts& texts,
           Vec<float> reference, int refwidth);
