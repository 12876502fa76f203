/*
 * Sizes the storage arrays, fills them with empty values and returns views that point into them,
 * so the storage must outlive the set and keep its size.
 */
#include "series/store.h"

SeriesSet series_store(SeriesStorage& s, int maxyears, int maxseries) {
  // The cast makes the product size_t, not int.
  s.widths.assign(static_cast<std::size_t>(maxyears) * maxseries, MISSING);
  s.years.assign(static_cast<std::size_t>(maxseries) * 3, 0);
  s.ids.assign(static_cast<std::size_t>(maxseries), std::string(8, ' '));
  s.titlelines.assign(3, std::string(100, ' '));
  SeriesSet set;
  set.ringwidths = Mat<float>{s.widths.data(), maxyears, maxseries};
  set.yeartable = Mat<int>{s.years.data(), maxseries, 3};
  set.seriesid = Vec<std::string>{s.ids.data(), maxseries};
  set.titles = Vec<std::string>{s.titlelines.data(), 3};
  return set;
}
