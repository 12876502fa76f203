// Cubic smoothing splines through equally spaced values, with the stiffness
// given as a wavelength S in years: a sinusoid of period S keeps half its
// amplitude. The smoothing parameter of S is p = 6 (cos w - 1)^2 / (cos w + 2)
// with w = 2 pi / S; S = 1 gives p = 0, the least-squares straight line. A
// stiffness below 1 is taken as 1.
//
// n from 4 to SPLINE_MXY. Failure markers in curve(1), the rest of curve not
// written: -9998.0 for n < 4, -9999.0 when the band matrix is not positive
// definite or the result is not finite. More than SPLINE_MXY values ends the
// run with its message.
#pragma once

#include "platform/matrix.h"

inline constexpr int SPLINE_MXY = 6000;
inline constexpr float SPLINE_SHORT = -9998.0f;
inline constexpr float SPLINE_FAILED = -9999.0f;

// True when a spline's curve holds one of the failure markers.
bool spline_failed(Vec<float> curve);

// One stiffness S for every row; p returns the smoothing parameter used
// (single precision; not written for n < 4).
void spline(int n, Vec<float> y, Vec<float> curve, float& p, int S);

// One stiffness S, with two reserved values: S = 8 means 20 years for every
// row, S = 9 means 9 + (i - 1) years in row i, capped at n.
void spline1(int n, Vec<float> y, Vec<float> curve, int S);

// A stiffness per row: stiffness(1..n-2), e.g. from lsmake.
void spline2(int n, Vec<float> y, Vec<float> curve, Vec<int> stiffness);

// stiffness(1) = start, stiffness(i) = stiffness(i-1) + 1 for i = 2..n: the
// age-dependent spline's stiffness vector.
void lsmake(int n, int start, Vec<int> stiffness);
