// Log spread against log level, series by series, with each series' line.
#pragma once

#include "platform/matrix.h"

// Points 1 to npoints(s) of columns s = 1 to nseries of x (log level) and
// y (log spread), each series with its line slope(s) x + intercept(s);
// the title states one line (rho, intercept, slope) and its correlation.
void scatplt(Mat<float> x, Mat<float> y, Vec<float> slope, Vec<float> intercept, Vec<int> npoints, int nseries,
             float rho, float intercept0, float slope0);
