// The Hugershoff growth curve y = a * t^b * exp(c*t), fitted by least
// squares on logarithms with a bias factor that makes the curve's sum
// equal the data's.
#pragma once

#include "platform/matrix.h"

// Fits ln y = ln a + b ln t + c t over points 1..nfit with y not missing,
// y > 0 and t > 0; writes curve(1..nout) at t(1..nout) and coef = a, b, c
// (a with the bias factor over the non-missing values of 1..nout). Fewer
// than three usable points, or points that do not fix the three
// coefficients, give the constant curve of the mean logarithm (b = c = 0).
void hughdi(Vec<float> t, Vec<float> y, int nout, int nfit, Vec<float> curve, Vec<float> coef, float missing);
