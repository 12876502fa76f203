// Running inter-series correlation (RBAR) and the expressed population
// signal (EPS) over moving windows of years, the effective number of series
// per year, and the chronology adjusted for its changing sample depth.
//
// runbar computes every window at once from sliding sums (one pass of each
// pair of series over the years they share); rrbar is the one-window form,
// pair by pair with pearsn, and gives the same values to single-precision
// rounding.
#pragma once

#include <cstdio>

#include "platform/matrix.h"

// The RBAR (and its spread and error) of a window without three positive
// correlations.
inline constexpr float RBAR_NONE = -99.9f;

// Pearson correlation r of x(1..n) and y(1..n), and the least-squares line
// y = intercept + slope x (slope = r sy / sx). When either vector has no
// spread r is not a number (0 / 0), which every test "r > 0" refuses.
void pearsn(Vec<float> x, Vec<float> y, int n, float& r, float& intercept, float& slope);

// RBAR of the window of years ys..ye (width W = ye - ys + 1) of x (calendar
// rows, row 1 = the first year in yeartable row NS + 1): the mean of the
// positive correlations of every pair of series that both cover the whole
// window according to yeartable (columns 1 and 2: first and last year).
// The positive correlations go to list(1..ncorr), which needs room for
// NS (NS - 1) / 2 values. With three or more: rbar, sd (divisor ncorr - 1)
// and se = sd / sqrt(ncorr); otherwise all three are RBAR_NONE.
void rrbar(Mat<float> x, Vec<float> list, Mat<int> yeartable, int NS, int ys, int ye, int& ncorr, float& rbar,
           float& sd, float& se, int W);

// Running RBAR of the index matrix x (calendar rows, missing -999.0) over
// windows of `window` years moving by window - overlap years, from the
// data set's first year (yeartable row NS + 1: first year, last year).
// Series i is read only in the rows of its years, yeartable(i, 1) to
// yeartable(i, 2).
//   window, overlap: an even window is raised by 1 and the overlap becomes
//     the old window; both are written back.
//   rbarchron: column 1 the chronology (in); column 2 out: adjusted with
//     the running RBAR, column 3: adjusted with the constant-sample RBAR.
//   rbarwin: one row per computed window: centre year, number of
//     correlations, RBAR, its standard deviation and standard error, EPS
//     of the window, mean number of series in the window.
//   rbaryear: column 1 the sample count of each year (in); columns 2 to 5
//     out: RBAR1 (running), NEFF1, RBAR2 (constant sample), NEFF2.
//   nwindows: the number of rbarwin rows written.
//   table: the open file that receives the year-by-year RBAR table.
//   quiet: 0 writes the window summary to the console.
// Years between computed centres take RBAR1 by linear interpolation, the
// years before the first and after the last the nearest computed value.
// Without any computed window the per-year RBAR and NEFF columns hold
// RBAR_NONE and both adjusted chronologies equal the chronology.
// Work storage is static, sized once at the program's limits.
void runbar(Mat<float> x, Mat<float> rbarchron, Mat<int> yeartable, int NS, Mat<float> rbarwin,
            Mat<float> rbaryear, int& nwindows, int& window, int& overlap, std::FILE* table, int quiet);

// Whether runbar moves its tiles with the AVX2 and FMA instructions where
// the processor has them (on: the default) or with the plain ones anyway;
// the two give the same bits. Returns whether the AVX2 form is now used.
bool runbar_vector_tiles(bool on);
