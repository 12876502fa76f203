// The growth curve y = a * t * exp(-b*t) at positions t = 1, 2, ...,
// fitted by least squares on ln(y / t).
#pragma once

#include "platform/matrix.h"

// Fits over positions 1..nfit with y > 0 and not missing (their positions
// go to px, their ln(y/t) to pz), writes curve(1..nout) and coef = a, b.
// nfit below 1, or no usable point, stops the run. A single usable point
// gives b = 0.
void gexp(Vec<float> y, int nout, int nfit, Vec<float> curve, Vec<float> px, Vec<float> pz, Vec<float> coef,
          float missing);
