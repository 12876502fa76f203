// The growth curve of one series under a general curve-fit code, and the
// simple curves the dispatcher and the regional curve use directly: the
// negative exponential (curve), the least-squares line (trend), the mean
// line (xmean) and the mean of a vector (xmean2).
//
// Position t of a series is its t-th ring (t = 1, 2, ...). nout is the number
// of curve values wanted, nfit (<= nout) the number of leading values fitted.
#pragma once

#include "platform/matrix.h"

// Fits y under `code` into curv(1..nout) and writes back the code of the fit
// actually used:
//   1 / 2   negative exponential; a failed or flat one falls back to the
//           line (code 3 / 4); after code 2 a line rising by more than 1e-6
//           becomes the mean line (code 6)
//   3       line of any slope;  4  line, the mean line (6) if it rises
//   6       mean line;  -5  super smoother with bass control alpha
//   8       age-dependent spline starting at splinestart years; endflag 1
//           flattens a final rise of the curve
//   >= 10   spline of `code` years over the first nfit values
//   <= -10  spline of |code| percent of nfit years over the first nfit
//   any other code has no fit of its own: the mean line, code 6.
// A spline that cannot be fitted (fewer than four values, or no solution)
// gives the mean line too, and code 6.
// Not thread-safe: the work storage is static, sized for 6000 positions.
void curvefits(Vec<float> y, Vec<float> curv, int nout, int nfit, int& code, float alpha, int splinestart,
               int endflag);

// True for the codes fitted by a spline (8, 10 and above, -10 and below).
bool spline_code(int code);

// Negative exponential y = a exp(-b t) + k fitted to y(1..nfit), evaluated
// over 1..nout. params (7 values): (1) a, (2) b, (5) k, (6) the search
// iterations, (7) the sum of y(1..nfit); (3) and (4) untouched. On failure
// (fewer than 20 values, no convergence in 34 iterations, overflow, a
// non-finite fit) params(2) and curv(1) become -999.0 and nothing else is
// written. A fit with k > 9999, a <= 0 or b < 0 returns b = 0.
void curve(int nout, int nfit, Vec<float> y, Vec<float> curv, Vec<float> params);

// Least-squares line through y(1..nfit) over t = 1..nfit, evaluated over
// 1..nout. With fewer than 2 values the slope is 0 and the line is the mean.
void trend(int nout, int nfit, Vec<float> y, Vec<float> curv, float& slope, float& intercept);

// The mean of y(1..nfit) written to curv(1..nout). nfit < 1 ends the run.
void xmean(Vec<float> y, Vec<float> curv, int nout, int nfit);

// The mean of y(1..n), summed in single precision. n < 1 ends the run.
void xmean2(Vec<float> y, int n, float& mean);
