// Robust means and descriptive statistics: the year-by-year mean chronology
// of a matrix of series (robsum), the mean of one set of values (biwgt:
// arithmetic, Tukey biweight or an order statistic), and the small
// statistics the chronology code rests on.
//
// All vectors are 1-based single-precision views of at most MAXYEARS (6000)
// values. Side effects callers must know: mfs, mdian1 and qcksrt sort the
// vector they are given; xbiwt sorts it (through mdian1); biwgt sorts it
// whenever n > 1 and the option is not 1. robsum hands biwgt a copy, so the
// caller's matrix is never reordered. xmad and moment leave their input as
// it was.
#pragma once

#include "platform/matrix.h"

// The largest number of values any of these routines is given.
inline constexpr int ROBSUM_MAXNUM = 6000;

// Mean chronology of x (rows = years from the data set's first year,
// columns = series): for each year i = 1..nyears the values of row i over
// columns 1..ns that are not -999.0 go to biwgt with `option` (1 arithmetic,
// 2 biweight, -k an order statistic). Series j holds values only in the
// rows of its years, yeartable(j, 1) to yeartable(j, 2), row 1 being the
// year yeartable(ns + 1, 1): the cells outside them are not read.
// mean(i), spread(i) and efficiency(i) are biwgt's results, ssize(i) the
// number of present values. biwtable (>= nyears rows, 4 columns): for six
// or more values the minimum, lower hinge, median and upper hinge of the
// biweight weights; else 1.0 in all four. More than ROBSUM_MAXNUM series,
// or a year without any present value (through biwgt), ends the run with
// its message.
void robsum(Mat<float> x, Mat<int> yeartable, Mat<float> biwtable, int nyears, int ns, Vec<float> mean,
            Vec<float> spread, Vec<float> efficiency, Vec<int> ssize, int option);

// The mean of x(1..n). option 1: the arithmetic mean, spread = standard
// deviation, efficiency 1. option -k: the order statistic of level k (1 the
// smallest, 25/50/75 the hinges and median, 100 the largest, any other k the
// value at k percent). option 0 or above 1: Tukey's biweight mean (c = 7.5,
// four passes from the median), spread its scale, weights(j) each value's
// weight, efficiency the variance over the squared scale. work receives the
// sorted absolute deviations from the median. sterr: spread / sqrt(n).
// n <= 0 sets mean to -999.0 and ends the run after a pause.
void biwgt(Vec<float> x, Vec<float> work, int n, int option, float& mean, float& spread, float& sterr,
           Vec<float> weights, float& efficiency);

// Mean and standard deviation (divisor n - 1; 0 for a single value).
void mnsd(Vec<float> x, int n, float& mean, float& sd);

// Median of x(1..n); sorts x.
void mdian1(Vec<float> x, int n, float& median);

// Median absolute deviation of x(1..n) about `median`; x is not changed.
void xmad(Vec<float> x, int n, float median, float& mad);

// Biweight location and scale (location c = 6, scale c = 9): the first pass
// from the median gives loc1/scale1, ten more give loc/scale. Five values or
// fewer, or MAD <= 0.0001: the median and 1.5 MAD for all four. Sorts x.
void xbiwt(Vec<float> x, int n, float& loc, float& scale, float& loc1, float& scale1);

// Tukey's five-number summary of x(1..n), which it sorts: median, upper and
// lower hinges, hinge spread, minimum and maximum.
void mfs(Vec<float> x, int n, float& median, float& uhinge, float& lhinge, float& hspread, float& xmin,
         float& xmax);

// Sorts x(1..n) ascending in place. Note the count comes first. Where NaNs
// or zeros of both signs make the result depend on the method, a quicksort
// with a pseudo-random pivot (insertion for short ranges) places them;
// otherwise the ascending vector is unique and a faster sort gives it.
void qcksrt(int n, Vec<float> x);

// Descriptive statistics of a series; a statistic that cannot be formed is
// -99.0 (n = 0: all; n = 1: all but the mean; no variance: sdev, skew, curt
// and ar1).
struct Moments {
  float ave = 0.0f;    // mean
  float adev = 0.0f;   // average absolute deviation
  float sdev = 0.0f;   // standard deviation (divisor n - 1)
  float var = 0.0f;    // variance (divisor n - 1)
  float skew = 0.0f;   // skewness, small-sample corrected
  float curt = 0.0f;   // kurtosis, not reduced by 3
  float msens = 0.0f;  // mean sensitivity
  float ar1 = 0.0f;    // first-order autocorrelation
};
void moment(Vec<float> x, int n, Moments& m);
