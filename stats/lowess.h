// Cleveland's lowess: locally weighted straight lines with robustness
// iterations, over equally spaced values.
#pragma once

#include "platform/matrix.h"

// The most points lowess smooths (the size of its own work arrays).
inline constexpr int LOWESS_MAXN = 6000;

// Smooths y(1..n) into g(1..n) at positions 1..n (x is ignored), each
// local fit taking the fraction f of the points; one plain pass and two
// robustness passes, every point fitted. The robustness passes are left
// out once the fit is exact up to rounding (six times the median absolute
// residual below 1e-7 of the mean absolute residual, or the median
// absolute residual no larger than the single-precision rounding of a
// local fit: sqrt(points in a fit) x FLT_EPSILON x the mean |y|). More
// than LOWESS_MAXN points stop the run.
void lowess(Vec<float> x, Vec<float> y, Vec<float> g, int n, float f);

// The local fit at x0 over the neighbourhood L..R of the positions x:
// tricube weights (times the robustness weights rw when userw is not 0)
// into w, a weighted straight line when the positions spread enough, else
// a weighted mean. ok = 0 when no point has positive weight.
void lowest(Vec<float> x, Vec<float> y, int n, float x0, float& ys, int L, int R, Vec<float> w, int userw,
            Vec<float> rw, int& ok);
