// The regional curve and its fit against biological year.
#pragma once

#include <string_view>

#include "platform/matrix.h"

// `RC` and `fRC` hold the regional curve and its fit by biological-age row.
// Rows i0 to i1 give the y range; point i (i from i0) stands at biological
// year i + offset with the values of row i + offset, and as many points are
// drawn as the fit has values there. `missing` marks values left out of the
// range; rows past the end of a view read as missing. The first 30
// characters of `title` are shown. Draws, waits in the window, then runs
// the plot options menu.
void plt1(Vec<float> RC, Vec<float> fRC, int i0, int i1, float missing, std::string_view title, int offset);
