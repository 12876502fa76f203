// The series store: the measurements of one data set and what describes
// them. The arrays are allocated once for the whole run at the program's
// limits; every routine works on views of them.
#pragma once

#include <string>
#include <vector>

#include "platform/lazymat.h"
#include "platform/matrix.h"

inline constexpr int MAXYEARS = 6000;   // rows of every per-year array
inline constexpr int MAXSERIES = 3000;  // columns of every per-series array
inline constexpr float MISSING = -999.0f;

struct SeriesSet {
  Mat<float> ringwidths;     // MAXYEARS x MAXSERIES, one series a column, missing -999.0
  Mat<int> yeartable;        // MAXSERIES x 3: first year, last year, years; row NS+1 the totals
  Vec<std::string> seriesid;  // MAXSERIES identifiers of 8 characters
  Vec<std::string> titles;    // 3 title lines of 100 characters
  int NS = 0;
  // The readers' ring widths lie in rows 1..loadedrows of columns
  // 1..loadedcols (a failed read's unfinished series included), until the
  // driver takes note of them.
  int loadedrows = 0, loadedcols = 0;
};

// Ring `row` of the series in column `col`, as a reader stores it.
inline void put_width(SeriesSet& s, int row, int col, float value) {
  s.ringwidths(row, col) = value;
  if (row > s.loadedrows) s.loadedrows = row;
  if (col > s.loadedcols) s.loadedcols = col;
}

// Owns the arrays behind one SeriesSet.
struct SeriesStorage {
  LazyMat widths;  // the ring widths, missing wherever claimed
  std::vector<int> years;
  std::vector<std::string> ids;
  std::vector<std::string> titlelines;
};

// Allocates the storage (once, at the given limits: tests use small ones)
// and returns the views over it, ids and titles blank, every ring width
// missing.
SeriesSet series_store(SeriesStorage& storage, int maxyears = MAXYEARS, int maxseries = MAXSERIES);
// The same with no ring width claimed yet: the driver claims what each data
// set may read (lazy_claim on storage.widths).
SeriesSet series_store_unclaimed(SeriesStorage& storage, int maxyears = MAXYEARS, int maxseries = MAXSERIES);
