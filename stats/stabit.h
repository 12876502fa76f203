// Variance stabilization of a chronology by a smoothing spline of its
// absolute deviations: each deviation from the mean is divided by its
// smoothed magnitude and the ratios are brought back to the chronology's
// own mean and standard deviation.
//
// Both routines OVERWRITE x with the absolute deviations they smoothed
// (stabit every year, stabit1 the years with depth above 0): pass a copy.
// All vectors hold n values, element 1 the first year; depth is the number
// of series of each year. A stabilized value that would be negative is 0.
// Where nothing can be divided by (a spline failure marker in the curve, a
// curve value of 0 or below in a year that is used, references or ratios
// without spread) the stabilized chronology is the chronology itself.
#pragma once

#include "platform/matrix.h"
#include "stats/robsum.h"

// The fixed recipe: reference level from the years with five or more
// series (all years when those are n/3 or fewer), the super smoother
// (alpha 3, cross-validated spans, or span 0.3 with fewer than 40 such
// years), an age-dependent spline from stiffness 20, the rising end held
// flat, and the age-dependent spline again: that is curve.
void stabit(Vec<float> x, Vec<float> curve, Vec<float> stable, Vec<int> depth, int n);

// One spline of stiffness stiffness(1) years through the deviations; a
// stiffness of -10 or below is a percent of n and is replaced in
// stiffness(1) by the years it stands for. Years with depth 0 keep their
// input value in x and get no stabilized value.
void stabit1(Vec<float> x, Vec<float> curve, Vec<float> stable, Vec<int> depth, int n, Vec<int> stiffness);

// moment of the values of the years with depth above 0, taken in order
// (so mean sensitivity and autocorrelation pair each such year with the
// next one); -99.0 for what cannot be formed, as moment gives it.
void moment1(Vec<float> x, Vec<int> depth, int n, Moments& m);
