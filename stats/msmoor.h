// Running medians of odd span, repeated until the result stops changing.
#pragma once

#include "platform/matrix.h"

// Smooths x(1..n) into y(1..n) by passes of msmoo until a pass moves the
// values by less than 1e-6 in all (sum of absolute changes), at most 10
// passes; x is
// overwritten by the passes. An even span is made odd (one less, written
// back). npass: the last pass run (11 after ten without convergence). ierr:
// 0; 1 n below span or above nmax; 2 span below 1 or above nmax; 3 no odd
// span of 1 or more (y untouched); 11-13 a pass refused; 20 no convergence
// (y holds the tenth pass). work holds at least span values.
void msmoor(Vec<float> x, Vec<float> y, Vec<float> work, int n, int& span, int& npass, int& ierr, int nmax);

// One running-median pass: y(i) = median of x(i-m..i+m) for span = 2m + 1,
// each end taking the nearest full-window median. ierr as msmoor's 1-3
// (any even span is 3), y then untouched; npass is ignored.
void msmoo(Vec<float> x, Vec<float> y, Vec<float> work, int n, int span, int npass, int& ierr, int nmax);
