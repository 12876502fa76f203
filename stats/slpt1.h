// Adaptive power transformation of ring-width series: per series, the
// slope b of log spread |x(i+1) - x(i)| on log level x(i+1) gives the
// power p = 1 - b (below 0.05: the logarithm; capped at 1) that removes
// the dependence of spread on level; the transformed series is rescaled to
// the series' own minimum and maximum.
#pragma once

#include "platform/matrix.h"

// Transforms rows 1..(last - first + 1) of every column 1..NS of
// ringwidths (ring-aligned) in place; meanpower = the mean of the powers.
// A series without any usable pair gets slope 0 (power 1); a series whose
// transformed values are all equal is left as it was.
void slpt1(Mat<float> ringwidths, Mat<int> yeartable, int NS, float& meanpower);

// Least-squares line y = intercept + slope x over n pairs, single
// precision; no spread in x gives slope 0 and the mean of y.
void trend2(int n, Vec<float> x, Vec<float> y, float& slope, float& intercept);
