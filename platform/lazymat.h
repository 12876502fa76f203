// Matrices at the program's limits that cost what is used of them.
//
// The storage is mapped once for the run and the system hands out each page,
// zeroed, only when it is first touched: a data set of 10 series x 100 years
// touches a few pages of a 6000 x 3000 matrix, not all 72 MB. A matrix that
// must read as filled with one value (the missing value) holds it only in
// the cells the run may read; a record per column says how far that holds
// and how far the current data set may have written, so that bringing the
// matrix back to "filled whole" resets only those cells. A write that no
// call below declares would outlive the reset: the bounds-checked build
// looks for one at every claim and reset and stops the run there.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/matrix.h"

// Zeroed storage of n values for the whole run, taking memory only where it
// is written.
float* untouched_floats(std::size_t n);
int* untouched_ints(std::size_t n);

struct LazyMat {
  Mat<float> m;
  float fill = 0.0f;
  std::vector<int> ready;  // per column: rows 1..ready hold `fill` or values written since the last reset
  std::vector<int> dirty;  // per column: rows 1..dirty may hold values other than `fill`
  int dirtycols = 0;       // the columns after it are all clean
};

// A rows x cols matrix that reads as `fill` wherever it is claimed, on the
// system's large pages where it has them (a claimed block is dense).
LazyMat lazy_mat(int rows, int cols, float fill);
// Rows 1..rows of column `col` hold values just written (the data).
void lazy_holds(LazyMat& a, int col, int rows);
// Rows 1..rows of columns 1..cols may hold values written where the matrix
// was not claimed: the next reset clears them.
void lazy_touched(LazyMat& a, int rows, int cols);
// Rows 1..rows of columns 1..cols read as `fill` wherever no value has been
// written (set before anything reads them).
void lazy_claim(LazyMat& a, int rows, int cols);
// Every cell back to `fill`, as a fill of the whole matrix would leave it:
// only the cells written or claimed since the last reset are set.
void lazy_reset(LazyMat& a);
// lazy_reset and lazy_claim in one, for a matrix that nothing writes
// between the two: a claim for a new data set that cannot miss its reset.
void lazy_renew(LazyMat& a, int rows, int cols);
