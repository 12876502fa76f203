// The series store: the measurements of one data set and what describes
// them. The arrays are allocated once for the whole run at the program's
// limits; every routine works on views of them.
#pragma once

#include <string>
#include <vector>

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
};

// Owns the arrays behind one SeriesSet.
struct SeriesStorage {
  std::vector<float> widths;
  std::vector<int> years;
  std::vector<std::string> ids;
  std::vector<std::string> titlelines;
};

// Allocates the storage (once, at the given limits: tests use small ones)
// and returns the views over it, ids and titles blank.
SeriesSet series_store(SeriesStorage& storage, int maxyears = MAXYEARS, int maxseries = MAXSERIES);
