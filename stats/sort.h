// Ascending heapsort in place: the sort of the robust smoothers (the
// absolute residuals of lowess, the median windows of msmoo).
#pragma once

#include "platform/matrix.h"

// Sorts a(1..n) ascending; fewer than two values are left as they are.
void sort(int n, Vec<float> a);
