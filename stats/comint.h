// The optimum common interval of a set of series: the interval of years
// that a subset of the series covers completely and that holds the most
// values (years times series), reported in a box on the console.
#pragma once

#include <string>

#include "platform/matrix.h"

// The most series comint takes (the size of its own working storage).
inline constexpr int COMINT_MAXN = 6000;

// Series k starts in ifirst(k) and runs lengths(k) years; ids only order
// series that share their years. n is at most nmax, the capacity of the
// caller's vectors. Writes the report; more than COMINT_MAXN series end the
// run. No series, no report.
void comint(int nmax, Vec<int> ifirst, Vec<std::string> ids, Vec<int> lengths, int n);

// The smallest and the largest of x(1..n) (0 for no values).
int minimum(Vec<int> x, int n);
int maximum(Vec<int> x, int n);
