// Every index series of the first detrending above, their yearly mean below.
#pragma once

#include <string_view>

#include "platform/matrix.h"

// Column s of `indexmatrix` holds series s from row 1, row j in year
// (first year of s) + j - 1; `yeartable` columns 1 and 2 hold each series'
// first and last year; `missing` marks values left out. `title` is not
// shown. Rows past the end of the matrix read as missing.
void plt2(Mat<float> indexmatrix, int NS, Mat<int> yeartable, float missing, std::string_view title);
