// Two power spectra as base-10 logarithms of the power against frequency.
#pragma once

#include <string_view>

#include "platform/matrix.h"

// Rows 1 to n of `spectra`: column 1 the frequency in cycles per year,
// columns 2 and 3 the power of the first and the second spectrum; the
// labels (18 characters) name them. A power of 0 or below has no logarithm
// and is left out of its curve.
void plt6(Mat<float> spectra, int n, std::string_view label1, std::string_view label2);
