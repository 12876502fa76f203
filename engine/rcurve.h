// The regional curve: the mean of every series' rings by biological age
// (pith offset plus ring number) and its fit under a regional-curve code.
#pragma once

#include "platform/matrix.h"

// One regional fit: what it is fitted to and what it gives back.
struct RcurveArgs {
  // in
  int NS = 0;
  Mat<float> widths;    // ring-aligned: row j of column i = ring j of series i
  Mat<int> yeartable;   // per series first and last year
  Vec<int> pithoffset;  // per series, rings missing to the pith
  float missing = -999.0f;
  int pithflag = 0;     // not 0: the curve starts at the smallest pith offset
  int truncage = 0;     // 0, or the number of points of the shifted curve the fit is estimated from
  int splinestart = 0;  // start stiffness of the age-dependent spline (code -2)
  // out, by biological age (missing outside minpith + 1 .. nbio)
  Vec<float> RC;    // mean measurement of every age
  Vec<float> fRC;   // its fit
  Vec<float> coef;  // 7 fitted coefficients
  int nbio = 0;     // the last biological age
  int minpith = 0;  // the smallest pith offset (0 without pithflag)
};

// Averages the rings by biological age and fits the curve from the age
// minpith + 1 on with `code`, which returns the code of the fit used.
// Ages past the capacity of RC take no rings. Ages without rings inside
// the curve stay missing in RC; the fit bridges them with a straight line
// between their neighbours.
void rcurve(RcurveArgs& a, int& code, float& alpha, int& rcswindow);

// Fits y(1..m) under a regional-curve code into fit(1..n); fit(m+1..n) is
// the fitted curve continued where the method has one, else held at fit(m).
//   -5 super smoother   -4 robust lowess of rcswindow percent (into alpha)
//   -3 running medians of span rcswindow   -2 age-dependent spline
//   (a window below 0 is a percentage of m for both)
//    1 / 2 negative exponential, else a line (4), and for 2 the mean line
//      when the line rises (5)   3 A exp(B t) + K by the simplex, else a line (4)
//    4 line   5 line, the mean line (6) when it rises   6 mean line
//    7 Hugershoff   8 general exponential, both refined by the simplex
//   >= 10 spline of that many years   <= -10 spline of that percent of m
//   any other code: the spline of 0 years, the least-squares line.
void detrend2(Vec<float> y, Vec<float> fit, int n, int m, Vec<float> coef, int& code, int& rcswindow, float& alpha,
              int splinestart);
